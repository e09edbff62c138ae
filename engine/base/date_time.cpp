// Calendar arithmetic, zone conversion and the date texts; see date_time.h.
#include "engine/base/date_time.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace eng {
namespace {

// Keeps times as whole microseconds and turns them into calendar fields and back. Parsed fields
// pass through FromParts, which checks them; the field getters and Format go the other way,
// through CalendarMicros and SplitCalendarMicros. Local values store the UTC instant, so their
// fields are worked out from the process time zone at each call, through ZoneAt. The replaceable
// wall clock and the saved TZ value are process-wide state held in function-local statics.
// SetForTests saves the zone that RestoreForTests later puts back.
constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kSecondsPerDay = 86'400;
constexpr int64_t kMicrosPerDay = kSecondsPerDay * kMicrosPerSecond;

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Rounds towards minus infinity, where / rounds towards zero, so times before 1970 land in the
// right day: FloorDiv(-1, 86400) is -1 and FloorMod gives 86399. FloorMod is never negative for a
// positive b.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
constexpr int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's method).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years start in March here, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  // March becomes month 0, and the 153/5 slope gives the days before each month: 0, 31, 61 and so
  // on. 1 January gives 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01 to 1970-01-01.
  // For 1970-01-01 the era is 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

struct Fields {
  int year, month, day, hour, minute, second, micro;
  int dayOfWeek;  // 0 = Sunday
};

// The inverse of DaysFromCivil, with the time of day split off first. Floor division keeps inDay
// from 0 to one microsecond short of a day, so -1 becomes 1969-12-31 23:59:59.999999.
Fields SplitCalendarMicros(int64_t micros) {
  const int64_t days = FloorDiv(micros, kMicrosPerDay);
  const int64_t inDay = FloorMod(micros, kMicrosPerDay);
  Fields f{};
  const int64_t z = days + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365, so the last day of the era, doe 146096, still
  // gives year 399 and not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  f.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  f.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  f.year = static_cast<int>(yoe + era * 400 + (f.month <= 2));
  f.hour = static_cast<int>(inDay / (3600 * kMicrosPerSecond));
  f.minute = static_cast<int>(inDay / (60 * kMicrosPerSecond) % 60);
  f.second = static_cast<int>(inDay / kMicrosPerSecond % 60);
  f.micro = static_cast<int>(inDay % kMicrosPerSecond);
  f.dayOfWeek = static_cast<int>(FloorMod(days + 4, 7));  // 1970-01-01 was a Thursday
  return f;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

constexpr int64_t kMinMicros = DaysFromCivil(1, 1, 1) * kMicrosPerDay;
constexpr int64_t kMaxMicros = DaysFromCivil(10000, 1, 1) * kMicrosPerDay - 1;

// Both ends are compared while still double, because llround has no dependable result for a value
// beyond its range. NaN would fail both comparisons, so it is caught first and becomes 1970.
int64_t ClampMicros(double micros) {
  if (std::isnan(micros)) return 0;
  if (micros <= static_cast<double>(kMinMicros)) return kMinMicros;
  if (micros >= static_cast<double>(kMaxMicros)) return kMaxMicros;
  return static_cast<int64_t>(std::llround(micros));
}

struct ZoneInfo {
  int offsetSeconds;
  bool dst;
};

ZoneInfo ZoneAt(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return {0, false};
  return {static_cast<int>(tm.tm_gmtoff), tm.tm_isdst > 0};
}

// Tries the offset in force a day before and a day after, and trusts a candidate only if the zone
// really has that offset at the resulting instant. Noon in New York on the day clocks go back
// tries -4 and -5 hours: 16:00 UTC is already at -5, so only 17:00 UTC holds.
int64_t LocalCalendarToUtcMicros(int64_t calendarMicros) {
  const int64_t wall = FloorDiv(calendarMicros, kMicrosPerSecond);
  const int64_t fraction = calendarMicros - wall * kMicrosPerSecond;
  // Zones change offset at most once in two days, so the offsets a day
  // either side are the only candidates for this clock time.
  const ZoneInfo before = ZoneAt(wall - kSecondsPerDay);
  const ZoneInfo after = ZoneAt(wall + kSecondsPerDay);
  const int64_t t1 = wall - before.offsetSeconds;
  const int64_t t2 = wall - after.offsetSeconds;
  const ZoneInfo at1 = ZoneAt(t1);
  const ZoneInfo at2 = ZoneAt(t2);
  const bool valid1 = at1.offsetSeconds == before.offsetSeconds;
  const bool valid2 = at2.offsetSeconds == after.offsetSeconds;
  int64_t chosen = t1;  // also the skipped hour: read with the offset before the change
  if (valid1 && valid2 && t1 != t2) {
    // Both hold in the repeated hour. 1:30 in New York gives 05:30 UTC in summer time and 06:30
    // UTC in standard time, and standard wins. If the dst flags do not tell them apart, the later
    // instant is taken.
    chosen = !at2.dst && at1.dst ? t2 : (!at1.dst && at2.dst ? t1 : std::max(t1, t2));
  } else if (valid2 && !valid1) {
    chosen = t2;
  }
  return chosen * kMicrosPerSecond + fraction;
}

int64_t UtcToLocalCalendarMicros(int64_t utcMicros) {
  return utcMicros + int64_t{ZoneAt(FloorDiv(utcMicros, kMicrosPerSecond)).offsetSeconds} * kMicrosPerSecond;
}

std::function<std::chrono::system_clock::time_point()>& WallClock() {
  static std::function<std::chrono::system_clock::time_point()> clock;
  return clock;
}

int64_t WallClockMicros() {
  const auto& clock = WallClock();
  const auto now = clock ? clock() : std::chrono::system_clock::now();
  return std::chrono::floor<std::chrono::microseconds>(now.time_since_epoch()).count();
}

void AppendNumber(std::string& out, int64_t value, int minDigits) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
  out += digits;
}

// A small cursor for the fixed text forms.
struct Reader {
  std::string_view s;
  size_t pos = 0;
  bool AtEnd() const { return pos >= s.size(); }
  // The '\0' at the end matches no digit or expected character, so Take and Digits need no bounds
  // check of their own.
  char Peek() const { return AtEnd() ? '\0' : s[pos]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos;
    return true;
  }
  // Reads minDigits to maxDigits digits; the count read goes to *count.
  bool Digits(int minDigits, int maxDigits, int& value, int* count = nullptr) {
    int n = 0;
    value = 0;
    // Stops at maxDigits, which keeps value within int: no caller asks for more than 7. Digits
    // read before a failure stay consumed, so callers give up on this reader.
    while (n < maxDigits && std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (s[pos] - '0');
      ++pos;
      ++n;
    }
    if (count) *count = n;
    return n >= minDigits;
  }
  void SkipSpaces() {
    while (std::isspace(static_cast<unsigned char>(Peek()))) ++pos;
  }
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The month test must come before DaysInMonth, which uses the month as an index.
bool ValidParts(int year, int month, int day, int hour, int minute, int second, int micro) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && micro >= 0 &&
         micro < kMicrosPerSecond;
}

// Reads ".f..." (1 to 7 digits) into microseconds, cutting the seventh.
bool ReadFraction(Reader& r, int& micro) {
  micro = 0;
  int digits = 0;
  int value = 0;
  if (!r.Digits(1, 7, value, &digits)) return false;
  // Scales to seven places first: ".5" becomes 5000000 and then 500000 microseconds, and
  // ".1234567" gives 123456. An eighth digit is left unread, and the callers then refuse the text.
  for (int i = digits; i < 7; ++i) value *= 10;
  micro = value / 10;
  return true;
}

}  // namespace

DateTime DateTime::UtcNow() { return DateTime(WallClockMicros(), DateTimeKind::Utc); }

DateTime DateTime::Now() { return DateTime(WallClockMicros(), DateTimeKind::Local); }

void DateTime::SetWallClock(std::function<std::chrono::system_clock::time_point()> clock) {
  WallClock() = std::move(clock);
}

DateTime DateTime::FromUnixMicros(int64_t micros, DateTimeKind kind) {
  return DateTime(std::clamp(micros, kMinMicros, kMaxMicros), kind);
}

std::optional<DateTime> DateTime::FromParts(DateTimeKind kind, int year, int month, int day, int hour, int minute,
                                            int second, int microsecond) {
  if (!ValidParts(year, month, day, hour, minute, second, microsecond)) return std::nullopt;
  const int64_t calendar = DaysFromCivil(year, month, day) * kMicrosPerDay +
                           ((int64_t{hour} * 60 + minute) * 60 + second) * kMicrosPerSecond + microsecond;
  if (kind == DateTimeKind::Local) {
    // Local fields near either end of the years may stand for an instant
    // beyond them ("9999-12-31T23:00" west of UTC), which no text could
    // hold; such a time is refused rather than written as one that never
    // reads back.
    const int64_t utc = LocalCalendarToUtcMicros(calendar);
    if (utc < kMinMicros || utc > kMaxMicros) return std::nullopt;
    return DateTime(utc, kind);
  }
  return DateTime(calendar, kind);
}

// The zone is looked up on each call, so a Local value can show different fields after the process
// zone changes, while its instant stays.
int64_t DateTime::CalendarMicros() const {
  return mKind == DateTimeKind::Local ? UtcToLocalCalendarMicros(mMicros) : mMicros;
}

// Only the tag changes. mMicros already counts from the epoch as UTC, for Unspecified too, so no
// conversion is needed.
DateTime DateTime::ToLocalTime() const { return DateTime(mMicros, DateTimeKind::Local); }

DateTime DateTime::ToUniversalTime() const {
  if (mKind == DateTimeKind::Unspecified) return DateTime(LocalCalendarToUtcMicros(mMicros), DateTimeKind::Utc);
  return DateTime(mMicros, DateTimeKind::Utc);
}

DateTime DateTime::AddSeconds(double seconds) const {
  if (std::isnan(seconds)) return *this;
  return DateTime(ClampMicros(static_cast<double>(mMicros) + seconds * kMicrosPerSecond), mKind);
}

DateTime DateTime::AddDays(double days) const {
  if (std::isnan(days)) return *this;
  // The clamp keeps an infinite count finite; its fraction comes out as NaN, which AddSeconds
  // ignores.
  const double whole = std::clamp(std::trunc(days), -4e6, 4e6);  // beyond any year in range either way
  const double fraction = days - std::trunc(days);
  DateTime moved = *this;
  if (mKind == DateTimeKind::Local) {
    // Adds to the clock reading and converts back, so the offset of the new day applies and not
    // that of the old one.
    const int64_t calendar = ClampMicros(static_cast<double>(CalendarMicros()) + whole * kMicrosPerDay);
    moved.mMicros = std::clamp(LocalCalendarToUtcMicros(calendar), kMinMicros, kMaxMicros);
  } else {
    moved.mMicros = ClampMicros(static_cast<double>(mMicros) + whole * kMicrosPerDay);
  }
  return moved.AddSeconds(fraction * kSecondsPerDay);
}

DateTime DateTime::Date() const {
  // Floors rather than truncates, so a time before 1970 goes back to its own midnight, not on to
  // the next.
  const int64_t midnight = FloorDiv(CalendarMicros(), kMicrosPerDay) * kMicrosPerDay;
  if (mKind == DateTimeKind::Local) return DateTime(LocalCalendarToUtcMicros(midnight), mKind);
  return DateTime(midnight, mKind);
}

double DateTime::SecondsSince(const DateTime& other) const {
  return static_cast<double>(mMicros - other.mMicros) / kMicrosPerSecond;
}

int DateTime::Year() const { return SplitCalendarMicros(CalendarMicros()).year; }
int DateTime::Month() const { return SplitCalendarMicros(CalendarMicros()).month; }
int DateTime::Day() const { return SplitCalendarMicros(CalendarMicros()).day; }
int DateTime::Hour() const { return SplitCalendarMicros(CalendarMicros()).hour; }
int DateTime::Minute() const { return SplitCalendarMicros(CalendarMicros()).minute; }
int DateTime::Second() const { return SplitCalendarMicros(CalendarMicros()).second; }
int DateTime::Millisecond() const { return SplitCalendarMicros(CalendarMicros()).micro / 1000; }
int DateTime::Microsecond() const { return SplitCalendarMicros(CalendarMicros()).micro; }
DayOfWeek DateTime::GetDayOfWeek() const {
  return static_cast<DayOfWeek>(SplitCalendarMicros(CalendarMicros()).dayOfWeek);
}

std::string DateTime::ToGeneralString() const { return Format("M/d/yyyy h:mm:ss tt"); }

std::optional<DateTime> DateTime::ParseGeneral(std::string_view text) {
  text = Trim(text);
  Reader r{text};
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, micro = 0;
  bool general = r.Digits(1, 2, month) && r.Take('/') && r.Digits(1, 2, day) && r.Take('/') && r.Digits(4, 4, year);
  if (general && !r.AtEnd()) {
    r.SkipSpaces();
    general = r.Digits(1, 2, hour) && r.Take(':') && r.Digits(2, 2, minute);
    if (general && r.Take(':')) general = r.Digits(2, 2, second) && (!r.Take('.') || ReadFraction(r, micro));
    r.SkipSpaces();
    if (general && !r.AtEnd()) {
      const std::string_view rest = text.substr(r.pos);
      const bool am = rest.size() == 2 && std::toupper(static_cast<unsigned char>(rest[0])) == 'A' &&
                      std::toupper(static_cast<unsigned char>(rest[1])) == 'M';
      const bool pm = rest.size() == 2 && std::toupper(static_cast<unsigned char>(rest[0])) == 'P' &&
                      std::toupper(static_cast<unsigned char>(rest[1])) == 'M';
      if ((am || pm) && hour <= 12) {
        // 12 becomes 0 before the PM shift: 12:05 AM is hour 0, 12:05 PM hour 12 and 5 PM hour 17.
        hour = hour % 12 + (pm ? 12 : 0);
        r.pos = text.size();
      } else {
        general = false;
      }
    }
  }
  // A text in the general form with a bad field, such as 2/30/2026, is refused by FromParts here.
  // Only a text of another form is read again from its start as ISO 8601.
  if (general && r.AtEnd()) return FromParts(DateTimeKind::Local, year, month, day, hour, minute, second, micro);
  if (auto iso = ParseIso8601(text, ZonelessMeans::Local)) return iso->ToLocalTime();
  return std::nullopt;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text, ZonelessMeans zoneless) {
  text = Trim(text);
  Reader r{text};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, micro = 0;
  if (!(r.Digits(4, 4, year) && r.Take('-') && r.Digits(2, 2, month) && r.Take('-') && r.Digits(2, 2, day))) {
    return std::nullopt;
  }
  std::optional<int> offsetSeconds;
  if (!r.AtEnd()) {
    if (!(r.Take('T') || r.Take('t') || r.Take(' '))) return std::nullopt;
    if (!(r.Digits(2, 2, hour) && r.Take(':') && r.Digits(2, 2, minute))) return std::nullopt;
    if (r.Take(':')) {
      if (!r.Digits(2, 2, second)) return std::nullopt;
      if ((r.Take('.') || r.Take(',')) && !ReadFraction(r, micro)) return std::nullopt;
    }
    if (r.Take('Z') || r.Take('z')) {
      offsetSeconds = 0;
    } else if (r.Peek() == '+' || r.Peek() == '-') {
      const int sign = r.Peek() == '-' ? -1 : 1;
      ++r.pos;
      int oh = 0, om = 0;
      if (!r.Digits(2, 2, oh)) return std::nullopt;
      const bool colon = r.Take(':');
      // A colon demands minutes after it, while "+05" may end here and "+0530" reads on without a
      // colon.
      if ((colon || !r.AtEnd()) && !r.Digits(2, 2, om)) return std::nullopt;
      if (oh > 14 || om > 59) return std::nullopt;
      offsetSeconds = sign * (oh * 3600 + om * 60);
    }
    if (!r.AtEnd()) return std::nullopt;
  }
  if (!ValidParts(year, month, day, hour, minute, second, micro)) return std::nullopt;
  if (offsetSeconds) {
    auto utc = FromParts(DateTimeKind::Utc, year, month, day, hour, minute, second, micro);
    // A clock ahead of UTC is taken back: 12:00 at +05:30 loses 19800 seconds and gives 06:30 UTC.
    // ValidParts has passed, so utc holds a value. Near the ends of the range FromUnixMicros
    // clamps the shifted result.
    return FromUnixMicros(utc->mMicros - int64_t{*offsetSeconds} * kMicrosPerSecond, DateTimeKind::Utc);
  }
  return FromParts(zoneless == ZonelessMeans::Utc ? DateTimeKind::Utc : DateTimeKind::Local, year, month, day, hour,
                   minute, second, micro);
}

std::string DateTime::ToIso8601() const {
  const DateTime utc = ToUniversalTime();
  std::string out = utc.Format("yyyy-MM-dd'T'HH:mm:ss");
  const int micro = utc.Microsecond();
  if (micro != 0) {
    std::string digits;
    // Six padded digits keep the leading zeros: 5000 becomes "005000" and then "005". The trimming
    // loop stops because micro is not 0.
    AppendNumber(digits, micro, 6);
    while (digits.back() == '0') digits.pop_back();
    out += '.';
    out += digits;
  }
  out += 'Z';
  return out;
}

std::string DateTime::Format(std::string_view pattern) const {
  const Fields f = SplitCalendarMicros(CalendarMicros());
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      ++i;
      while (i < pattern.size() && pattern[i] != c) {
        if (pattern[i] == '\\' && i + 1 < pattern.size()) ++i;
        out += pattern[i++];
      }
      ++i;  // the closing quote (an unclosed quote runs to the end)
      continue;
    }
    if (c == '\\') {
      if (i + 1 < pattern.size()) out += pattern[i + 1];
      i += 2;
      continue;
    }
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] != '%') {
      ++i;  // the next character is read as one specifier on its own
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    const int n = static_cast<int>(run);
    switch (c) {
      case 'y':
        if (n <= 2) {
          AppendNumber(out, f.year % 100, n);
        } else {
          AppendNumber(out, f.year, n);
        }
        break;
      case 'M':
        if (n >= 4) {
          out += kMonthNames[f.month - 1];
        } else if (n == 3) {
          out.append(kMonthNames[f.month - 1], 3);
        } else {
          AppendNumber(out, f.month, n);
        }
        break;
      case 'd':
        if (n >= 4) {
          out += kDayNames[f.dayOfWeek];
        } else if (n == 3) {
          out.append(kDayNames[f.dayOfWeek], 3);
        } else {
          AppendNumber(out, f.day, n);
        }
        break;
      case 'H':
        AppendNumber(out, f.hour, std::min(n, 2));
        break;
      case 'h':
        // Hours 0 and 12 both print as 12, and 13 prints as 1.
        AppendNumber(out, f.hour % 12 == 0 ? 12 : f.hour % 12, std::min(n, 2));
        break;
      case 'm':
        AppendNumber(out, f.minute, std::min(n, 2));
        break;
      case 's':
        AppendNumber(out, f.second, std::min(n, 2));
        break;
      case 'f':
      case 'F': {
        std::string digits;
        AppendNumber(digits, int64_t{f.micro} * 10, 7);  // seven places, the last always 0 at our precision
        // Cuts without rounding: 123456 microseconds are "1234560", and fff leaves "123".
        digits.resize(static_cast<size_t>(std::min(n, 7)));
        if (c == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          // "ss.FFF" on a whole second reads "09", not "09.".
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 't':
        if (n >= 2) {
          out += f.hour < 12 ? "AM" : "PM";
        } else {
          out += f.hour < 12 ? 'A' : 'P';
        }
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

namespace TimeZone {
namespace {
struct SavedZone {
  bool saved = false;
  bool wasSet = false;
  std::string value;
};
SavedZone& Saved() {
  static SavedZone zone;
  return zone;
}

// A digit with no slash is taken as a POSIX rule, which has no zone file to look for; "Etc/GMT+5"
// has both and is looked up as a file.
bool KnownZone(const std::string& name) {
  if (name.empty()) return false;
  if (std::any_of(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
      name.find('/') == std::string::npos) {
    return true;  // a POSIX rule such as "EST5EDT,M3.2.0,M11.1.0"
  }
  const char* dir = std::getenv("TZDIR");
  const std::filesystem::path base = dir && *dir ? dir : "/usr/share/zoneinfo";
  std::error_code ec;
  // A leading ':' is allowed in TZ but is no part of the file name. With the error code overload a
  // failed lookup counts as unknown and does not throw.
  return std::filesystem::is_regular_file(base / (name.front() == ':' ? name.substr(1) : name), ec);
}
}  // namespace

bool SetForTests(const std::string& name) {
  if (!KnownZone(name)) return false;
  SavedZone& saved = Saved();
  // Saves only on the first call, so setting several zones in a row still keeps the starting one.
  // The value is copied, because setenv may overwrite what getenv returned.
  if (!saved.saved) {
    const char* current = std::getenv("TZ");
    saved = {true, current != nullptr, current ? current : ""};
  }
  setenv("TZ", name.c_str(), 1);
  // localtime_r need not reread TZ on its own, so tzset must follow the change or ZoneAt could
  // keep the old zone.
  tzset();
  return true;
}

void RestoreForTests() {
  SavedZone& saved = Saved();
  if (!saved.saved) return;
  if (saved.wasSet) {
    setenv("TZ", saved.value.c_str(), 1);
  } else {
    // Unset and set are kept apart, because an unset TZ selects the system's default zone.
    unsetenv("TZ");
  }
  tzset();
  // Lets the next SetForTests save the zone afresh, and makes a second restore do nothing.
  saved.saved = false;
}

int OffsetSecondsAt(const DateTime& instant) {
  // Reads the stored count whatever the kind, so an Unspecified value is taken as UTC.
  return ZoneAt(FloorDiv(instant.unixMicros(), kMicrosPerSecond)).offsetSeconds;
}
}  // namespace TimeZone

}  // namespace eng
