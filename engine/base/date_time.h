// Dates and times of the show: the server's ISO stamps, the device's general
// date text (English, United States) and custom patterns for labels, with the
// wall clock and the time zone replaceable so tests run on a test clock in a
// chosen zone.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
// How ParseIso8601 reads a text that carries no zone.
enum class ZonelessMeans { Utc, Local };

// A point in time, to the microsecond, tagged with how it is meant to be
// shown. A plain value: copy freely; safe to use from any thread, except
// that the wall clock and the time zone are process-wide and may be replaced
// only on the main thread while no other thread reads them.
//
// Utc and Local values hold an instant: their components are that instant's
// UTC or local calendar fields, and comparisons and differences are between
// instants, so two Local readings an hour apart across a clock change still
// differ by an hour. An Unspecified value holds calendar fields with no zone;
// ToLocalTime reads it as UTC and ToUniversalTime as local time.
// Years 1 to 9999 are the range texts are parsed and printed in.
class DateTime {
 public:
  // 1970-01-01 00:00:00 UTC.
  DateTime() = default;

  // The wall clock now, as a Utc or Local value.
  static DateTime UtcNow();
  static DateTime Now();
  // Replaces the clock UtcNow and Now read; an empty function restores the
  // system clock. Main thread only.
  static void SetWallClock(std::function<std::chrono::system_clock::time_point()> clock);

  // From microseconds since 1970-01-01 00:00:00 UTC. For Unspecified the
  // number counts calendar time as if it were UTC.
  static DateTime FromUnixMicros(int64_t micros, DateTimeKind kind);
  // From calendar fields in the given kind (Local fields are resolved in the
  // current zone, see ToUniversalTime). Nullopt when a field is out of range
  // (month 1-12, day within the month, hour 0-23, minute and second 0-59,
  // microsecond 0-999999, year 1-9999).
  static std::optional<DateTime> FromParts(DateTimeKind kind, int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0, int microsecond = 0);

  DateTimeKind kind() const { return mKind; }
  // Microseconds since the epoch (for Unspecified: calendar time read as UTC).
  int64_t unixMicros() const { return mMicros; }

  // Local is returned as is; Utc and Unspecified are read as UTC instants.
  DateTime ToLocalTime() const;
  // Utc is returned as is; Local keeps its instant; Unspecified fields are
  // read as local time. Local fields that occur twice (the hour repeated when
  // clocks go back) mean standard time; fields in the skipped hour when
  // clocks go forward are read with the offset from before the change, so
  // 2:30 on a spring-forward night is 3:30 summer time.
  DateTime ToUniversalTime() const;

  // Moves the instant by a span of elapsed time.
  DateTime AddSeconds(double seconds) const;
  DateTime AddMilliseconds(double milliseconds) const { return AddSeconds(milliseconds / 1000.0); }
  // Calendar days: a Local value keeps its clock time across a clock change
  // (noon stays noon), so the result may be 23 or 25 hours away. Fractions of
  // a day are added as elapsed time after the whole days.
  DateTime AddDays(double days) const;
  // Midnight at the start of this value's calendar day, same kind.
  DateTime Date() const;
  // Elapsed seconds from `other` to this (positive when this is later).
  double SecondsSince(const DateTime& other) const;

  // Calendar fields in this value's kind.
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int Microsecond() const;
  DayOfWeek GetDayOfWeek() const;

  // The device's general date-and-time text, "M/d/yyyy h:mm:ss tt":
  // "12/30/2026 5:22:23 AM". Shows this value's fields as they are (convert first).
  std::string ToGeneralString() const;
  // Reads the general text as local time (kind Local): "M/d/yyyy" with an
  // optional time "h:mm", "h:mm:ss" or "h:mm:ss.fff", 12-hour with AM/PM
  // (any case) or 24-hour without; white space at the ends is ignored.
  // Also accepts the ISO 8601 forms of ParseIso8601, as the device parser
  // does: a zoneless one is local time, one with a zone is converted to it.
  // Nullopt for anything else or a field out of range.
  static std::optional<DateTime> ParseGeneral(std::string_view text);

  // "yyyy-MM-dd", optionally followed by "T" or a space and "HH:mm",
  // "HH:mm:ss" or "HH:mm:ss.f..." (up to 7 fraction digits; beyond
  // microseconds they are cut), optionally followed by "Z" or an offset
  // "+HH:mm", "+HHmm" or "+HH". With a zone the result is the Utc instant;
  // without one, `zoneless` decides whether the fields are UTC or local.
  static std::optional<DateTime> ParseIso8601(std::string_view text, ZonelessMeans zoneless);
  // The instant in UTC: "2021-01-02T19:00:00Z", with ".ffffff" (trailing
  // zeros dropped) only when there is a fraction. Reads back exactly.
  std::string ToIso8601() const;

  // A custom pattern over this value's fields, English names:
  // yyyy/yyy (padded year), yy (two digits), y; MMMM (January), MMM (Jan),
  // MM, M; dddd (Monday), ddd (Mon), dd, d; HH, H (0-23); hh, h (1-12);
  // mm, m; ss, s; f to fffffff (fraction digits, cut, not rounded); F to
  // FFFFFFF (same with trailing zeros dropped, and a "." before them when
  // nothing is left); tt (AM/PM), t (A/P).
  // 'text' and "text" are literal, \x makes x literal, %x is the single
  // specifier x. Any other character is copied.
  std::string Format(std::string_view pattern) const;

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.mMicros == b.mMicros; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.mMicros <=> b.mMicros; }

 private:
  DateTime(int64_t micros, DateTimeKind kind) : mMicros(micros), mKind(kind) {}

  // Microseconds counting this value's calendar fields as if they were UTC.
  int64_t CalendarMicros() const;

  int64_t mMicros = 0;
  DateTimeKind mKind = DateTimeKind::Utc;
};

// The process's time zone, which local times are read in. Main thread only,
// with no other thread reading times meanwhile.
namespace TimeZone {
// Switches to an IANA zone ("America/New_York") or a POSIX TZ text. Returns
// false, changing nothing, when the name is not a zone the system knows.
bool SetForTests(const std::string& name);
// Back to the zone the process started with.
void RestoreForTests();
// Seconds east of UTC at that instant (-18000 in New York in winter).
int OffsetSecondsAt(const DateTime& instant);
}  // namespace TimeZone

// Sets a zone for one scope of a test and restores the starting zone after.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& name) : mOk(TimeZone::SetForTests(name)) {}
  ~ScopedTimeZone() { TimeZone::RestoreForTests(); }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
  bool ok() const { return mOk; }

 private:
  bool mOk;
};

}  // namespace eng
