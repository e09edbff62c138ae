// Dates as the show clock, the server stamps and the labels use them, run in
// zones with and without summer time.
#include "engine/base/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace eng {
namespace {

// Dereferences the optional without a check, so the fields must form a real date; refused fields
// are tested through FromParts itself.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
  return *DateTime::FromParts(DateTimeKind::Utc, y, mo, d, h, mi, s, us);
}
// Reads the fields in the zone the process is in at the time of the call, so the result depends on
// the fixture or ScopedTimeZone in force. The same unchecked dereference applies.
DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
  return *DateTime::FromParts(DateTimeKind::Local, y, mo, d, h, mi, s, us);
}

// GoogleTest builds a fresh fixture object for each test, so the zone member is set before SetUp
// and put back when the object dies. The ASSERT in SetUp keeps the test body from running in some
// other zone when this one can't be loaded.
class NewYork : public ::testing::Test {
 protected:
  ScopedTimeZone zone{"America/New_York"};
  void SetUp() override { ASSERT_TRUE(zone.ok()); }
};

// India stays at UTC+5:30 all year, so the half hour shows up any code that counts offsets in
// whole hours.
class Kolkata : public ::testing::Test {
 protected:
  ScopedTimeZone zone{"Asia/Kolkata"};
  void SetUp() override { ASSERT_TRUE(zone.ok()); }
};

TEST_F(NewYork, GeneralTextOfLocalTime) {
  // New York is 5 hours behind UTC in winter and 4 in summer: 10:22:23 becomes 5:22:23, while
  // 16:05:09 in July becomes 12:05:09. Hour 0 and hour 12 are both written as 12, with AM and PM
  // telling them apart.
  EXPECT_EQ(Utc(2026, 12, 30, 10, 22, 23).ToLocalTime().ToGeneralString(), "12/30/2026 5:22:23 AM");
  EXPECT_EQ(Utc(2021, 7, 4, 16, 5, 9).ToLocalTime().ToGeneralString(), "7/4/2021 12:05:09 PM");
  EXPECT_EQ(Utc(2021, 1, 2, 5, 0, 0).ToLocalTime().ToGeneralString(), "1/2/2021 12:00:00 AM");
  // A Utc value prints its own fields: the "time" device field sends UTC.
  EXPECT_EQ(Utc(2026, 12, 30, 10, 22, 23).ToGeneralString(), "12/30/2026 10:22:23 AM");
}

TEST_F(Kolkata, GeneralTextOfLocalTime) {
  EXPECT_EQ(Utc(2026, 12, 30, 10, 22, 23).ToLocalTime().ToGeneralString(), "12/30/2026 3:52:23 PM");
  EXPECT_EQ(TimeZone::OffsetSecondsAt(Utc(2021, 7, 1)), 5 * 3600 + 1800);
}

// Text without a zone is read as New York time, so the expected UTC text is 5 hours later in
// winter and 4 in summer.
TEST_F(NewYork, ParseGeneralTable) {
  struct Case {
    const char* text;
    bool ok;
    const char* utc;  // ToIso8601 of the result
  };
  // "01/02/2021 7:00 PM" is 19:00 local, and 5 hours more crosses into 3 January. The row ending
  // in Z keeps its 19:00, as its zone is given. A missing time means midnight, and spaces around
  // the text are accepted. Refused rows include dates off the calendar, hour 13 with PM, hour 24,
  // a two-digit year and text left over at the end.
  const Case kCases[] = {
      {"12/30/2026 5:22:23 AM", true, "2026-12-30T10:22:23Z"},
      {"  12/30/2026 5:22:23 am  ", true, "2026-12-30T10:22:23Z"},
      {"1/2/2021 12:00:00 AM", true, "2021-01-02T05:00:00Z"},
      {"1/2/2021 12:30:00 PM", true, "2021-01-02T17:30:00Z"},
      {"01/02/2021 7:00 PM", true, "2021-01-03T00:00:00Z"},
      {"1/2/2021 19:00", true, "2021-01-03T00:00:00Z"},
      {"1/2/2021 19:00:00.250", true, "2021-01-03T00:00:00.25Z"},
      {"1/2/2021", true, "2021-01-02T05:00:00Z"},
      {"7/4/2021 8:00:00 AM", true, "2021-07-04T12:00:00Z"},  // summer time
      {"2021-01-02T19:00:00Z", true, "2021-01-02T19:00:00Z"},
      {"2021-01-02 19:00:00", true, "2021-01-03T00:00:00Z"},
      {"2/29/2021 1:00:00 AM", false, ""},
      {"13/1/2021 1:00:00 AM", false, ""},
      {"1/2/2021 13:00:00 PM", false, ""},
      {"1/2/2021 24:00:00", false, ""},
      {"1/2/2021 5:60:00 AM", false, ""},
      {"1/2/2021 5:22:23 XM", false, ""},
      {"1/2/21 5:22:23 AM", false, ""},
      {"1/2/2021 5:22:23 AM junk", false, ""},
      {"[Coming Soon]", false, ""},
      {"", false, ""},
  };
  for (const Case& c : kCases) {
    const auto parsed = DateTime::ParseGeneral(c.text);
    // Stops the test on a mismatch, so the dereferences below run with a value present.
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    // The kind is Local even for the row ending in Z; the instant comes from the text, the kind
    // from the parser.
    EXPECT_EQ(parsed->kind(), DateTimeKind::Local) << c.text;
    EXPECT_EQ(parsed->ToIso8601(), c.utc) << c.text;
  }
}

TEST_F(NewYork, GeneralTextRoundTrips) {
  // The instants sit on the edges: one second before and exactly at the spring jump (1:59:59 EST,
  // then 3:00:00 EDT), both passes of 1:30 in autumn, a leap day, and one second before 1970,
  // where the count is negative. All are whole seconds, because the general text carries no
  // fraction.
  for (const DateTime& utc : {Utc(2026, 12, 30, 10, 22, 23), Utc(2021, 3, 14, 6, 59, 59), Utc(2021, 3, 14, 7, 0, 0),
                              Utc(2021, 11, 7, 5, 30, 0), Utc(2021, 11, 7, 6, 30, 0), Utc(2000, 2, 29, 23, 0, 1), Utc(1969, 12, 31, 23, 59, 59)}) {
    const DateTime local = utc.ToLocalTime();
    const auto back = DateTime::ParseGeneral(local.ToGeneralString());
    ASSERT_TRUE(back) << local.ToGeneralString();
    EXPECT_EQ(back->ToGeneralString(), local.ToGeneralString());
    // 1:30 on the night clocks go back happens twice; the text means standard time.
    if (utc != Utc(2021, 11, 7, 5, 30, 0)) {
      // For the skipped value, 5:30 UTC prints as 1:30 AM and reads back as 6:30 UTC, an hour
      // later, so just its text can be compared.
      EXPECT_EQ(*back, utc) << local.ToGeneralString();
    }
  }
}

TEST_F(Kolkata, GeneralTextRoundTrips) {
  // The 24 UTC hours cover each local hour once. Hour 7 gives 12:37:08 PM and hour 19 gives
  // 12:37:08 AM on the next day, the two places where a 12-hour clock is easily misread.
  for (int hour = 0; hour < 24; ++hour) {
    const DateTime local = Utc(2021, 6, 15, hour, 7, 8).ToLocalTime();
    const auto back = DateTime::ParseGeneral(local.ToGeneralString());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, local);
  }
}

TEST_F(NewYork, ParseIso8601Table) {
  struct Case {
    const char* text;
    // Applies to text that names no offset. The first row passes Local and still keeps 19:00,
    // because its Z decides.
    ZonelessMeans zoneless;
    bool ok;
    const char* utc;
  };
  // An offset is taken away to reach UTC: 19:00 at +01:00 is 18:00, and 19:00 at -0530 is 00:30
  // the next day. The seventh fraction digit is dropped, not rounded: .1234567 becomes .123456. An
  // hour without minutes, a one-digit month, a dot with no digits after it and an offset of 15
  // hours are all refused.
  const Case kCases[] = {
      {"2021-01-02T19:00:00Z", ZonelessMeans::Local, true, "2021-01-02T19:00:00Z"},
      {"2021-01-02T19:00:00.123+01:00", ZonelessMeans::Utc, true, "2021-01-02T18:00:00.123Z"},
      {"2021-01-02T19:00:00-0530", ZonelessMeans::Utc, true, "2021-01-03T00:30:00Z"},
      {"2021-01-02T19:00:00+05", ZonelessMeans::Utc, true, "2021-01-02T14:00:00Z"},
      {"2021-01-02T19:00:00.1234567Z", ZonelessMeans::Utc, true, "2021-01-02T19:00:00.123456Z"},
      {"2021-01-02 19:00:00", ZonelessMeans::Utc, true, "2021-01-02T19:00:00Z"},
      {"2021-01-02 19:00:00", ZonelessMeans::Local, true, "2021-01-03T00:00:00Z"},
      {"2021-07-02T19:00", ZonelessMeans::Local, true, "2021-07-02T23:00:00Z"},
      {"2021-01-02", ZonelessMeans::Utc, true, "2021-01-02T00:00:00Z"},
      {"2020-12-30T00:00:00", ZonelessMeans::Utc, true, "2020-12-30T00:00:00Z"},
      {"2021-1-02", ZonelessMeans::Utc, false, ""},
      {"2021-02-29", ZonelessMeans::Utc, false, ""},
      {"2021-01-02T25:00:00", ZonelessMeans::Utc, false, ""},
      {"2021-01-02T19", ZonelessMeans::Utc, false, ""},
      {"2021-01-02T19:00:00+15:00", ZonelessMeans::Utc, false, ""},
      {"2021-01-02T19:00:00+01:", ZonelessMeans::Utc, false, ""},
      {"2021-01-02T19:00:00Zjunk", ZonelessMeans::Utc, false, ""},
      {"2021-01-02T19:00:00.", ZonelessMeans::Utc, false, ""},
      {"12/30/2026 5:22:23 AM", ZonelessMeans::Utc, false, ""},
  };
  for (const Case& c : kCases) {
    const auto parsed = DateTime::ParseIso8601(c.text, c.zoneless);
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(parsed->ToIso8601(), c.utc) << c.text;
    }
  }
}

TEST_F(Kolkata, IsoRoundTripsExactly) {
  // The two largest magnitudes are the first microsecond of year 1 and the last of year 9999. The
  // value -1 is the last microsecond of 1969, which comes out right when the split into days and
  // time rounds down, not towards zero. The last value lies one microsecond into 29 February 2000.
  for (int64_t micros : {int64_t{0}, int64_t{1'609'614'000'123'456}, int64_t{-1}, int64_t{-62'135'596'800'000'000},
                         int64_t{253'402'300'799'999'999}, int64_t{951'782'400'000'001}}) {
    const DateTime value = DateTime::FromUnixMicros(micros, DateTimeKind::Utc);
    // Local is passed so that a lost Z would show: the text would then be read as Indian time and
    // come back 5 hours 30 minutes off.
    const auto back = DateTime::ParseIso8601(value.ToIso8601(), ZonelessMeans::Local);
    ASSERT_TRUE(back) << value.ToIso8601();
    EXPECT_EQ(back->unixMicros(), micros) << value.ToIso8601();
    // The local view of the same instant writes the same UTC text.
    EXPECT_EQ(value.ToLocalTime().ToIso8601(), value.ToIso8601());
  }
  EXPECT_EQ(DateTime::FromUnixMicros(-62'135'596'800'000'000, DateTimeKind::Utc).ToIso8601(), "0001-01-01T00:00:00Z");
}

TEST_F(NewYork, SpringForward) {
  // 2021-03-14: at 2:00 EST the clocks jump to 3:00 EDT.
  const DateTime before = Local(2021, 3, 14, 1, 30);
  EXPECT_EQ(before.ToIso8601(), "2021-03-14T06:30:00Z");
  // AddSeconds moves the instant, not the clock fields: 6:30 UTC plus an hour is 7:30 UTC, which
  // is 3:30 EDT.
  const DateTime after = before.AddSeconds(3600);
  EXPECT_EQ(after.Hour(), 3);
  EXPECT_EQ(after.Minute(), 30);
  EXPECT_EQ(TimeZone::OffsetSecondsAt(before), -5 * 3600);
  EXPECT_EQ(TimeZone::OffsetSecondsAt(after), -4 * 3600);
  // The skipped half hour reads with the winter offset: the same instant as 3:30 EDT.
  EXPECT_EQ(Local(2021, 3, 14, 2, 30), after);
  // A calendar day keeps the clock time: 23 hours that day.
  const DateTime noon = Local(2021, 3, 13, 12);
  // AddDays steps the calendar and then finds the instant again. Noon EST is 17:00 UTC and the
  // next noon, in EDT, is 16:00 UTC, hence 23 hours between them.
  const DateTime nextNoon = noon.AddDays(1);
  EXPECT_EQ(nextNoon.Hour(), 12);
  EXPECT_EQ(nextNoon.Day(), 14);
  EXPECT_DOUBLE_EQ(nextNoon.SecondsSince(noon), 23 * 3600.0);
  // Date gives local midnight, still in EST at 5:00 UTC. Noon that day is 16:00 UTC, so 11 hours
  // have passed, not 12.
  EXPECT_EQ(nextNoon.Date(), Local(2021, 3, 14));
  EXPECT_DOUBLE_EQ(nextNoon.SecondsSince(nextNoon.Date()), 11 * 3600.0);
}

TEST_F(NewYork, FallBack) {
  // 2021-11-07: at 2:00 EDT the clocks go back to 1:00 EST; 1:30 happens twice.
  EXPECT_EQ(Local(2021, 11, 7, 1, 30).ToIso8601(), "2021-11-07T06:30:00Z");
  // 5:30 UTC less 4 hours and 6:30 UTC less 5 hours are both 1:30. The texts match, yet comparison
  // goes by the instant and keeps them an hour apart.
  const DateTime firstPass = Utc(2021, 11, 7, 5, 30).ToLocalTime();
  const DateTime secondPass = Utc(2021, 11, 7, 6, 30).ToLocalTime();
  EXPECT_EQ(firstPass.ToGeneralString(), secondPass.ToGeneralString());
  EXPECT_LT(firstPass, secondPass);
  EXPECT_DOUBLE_EQ(secondPass.SecondsSince(firstPass), 3600.0);
  // Just after midnight plus one day is still the next date (25 hours that day).
  const DateTime justAfterMidnight = Local(2021, 11, 7, 0, 30);
  // 0:30 EDT is 4:30 UTC and the next 0:30, in EST, is 5:30 UTC. Adding a flat 24 hours would land
  // at 11:30 PM on the same date.
  EXPECT_EQ(justAfterMidnight.AddDays(1).ToGeneralString(), "11/8/2021 12:30:00 AM");
  EXPECT_DOUBLE_EQ(justAfterMidnight.AddDays(1).SecondsSince(justAfterMidnight), 25 * 3600.0);
}

TEST_F(NewYork, KindsConvert) {
  // An Unspecified value is read by the direction of the conversion: 19:00 taken as UTC is 14:00
  // local, and 19:00 taken as local is 00:00 UTC the next day. Converting it both ways therefore
  // doesn't bring the first value back.
  const DateTime fields = *DateTime::FromParts(DateTimeKind::Unspecified, 2021, 1, 2, 19);
  EXPECT_EQ(fields.ToLocalTime().ToGeneralString(), "1/2/2021 2:00:00 PM");  // read as UTC
  EXPECT_EQ(fields.ToUniversalTime().ToIso8601(), "2021-01-03T00:00:00Z");   // read as local
  EXPECT_EQ(fields.Hour(), 19);
  const DateTime local = Local(2021, 1, 2, 19);
  EXPECT_EQ(local.ToUniversalTime().Hour(), 0);
  EXPECT_EQ(local.ToUniversalTime().kind(), DateTimeKind::Utc);
  EXPECT_EQ(local.ToUniversalTime().ToLocalTime().Hour(), 19);
  // Equality looks at the instant and leaves the kind out.
  EXPECT_EQ(local.ToUniversalTime(), local);  // the same instant
}

TEST(DateTime, FormatTable) {
  // Saturday, 2 January 2021, 19:05:09.123456 UTC.
  const DateTime t = Utc(2021, 1, 2, 19, 5, 9, 123456);
  struct Case {
    const char* pattern;
    const char* text;
  };
  // A run of the same letter is one field, and its length picks the form: yy keeps two digits of
  // the year, yyyyy pads to five. The f fields cut the fraction, and the seventh digit is 0
  // because values hold microseconds; F drops trailing zeros. Quotes and backslashes copy text
  // through, and % marks a lone letter as a pattern.
  const Case kCases[] = {
      {"yyyy-MM-dd", "2021-01-02"},
      {"yy y yyyyy", "21 21 02021"},
      {"M/d MMM MMMM", "1/2 Jan January"},
      {"ddd dddd", "Sat Saturday"},
      {"HH:mm:ss H:m:s", "19:05:09 19:5:9"},
      {"hh h tt t", "07 7 PM P"},
      {"f ff fff ffffff fffffff", "1 12 123 123456 1234560"},
      {"FFFFFFF", "123456"},
      {"'at' HH \"o'clock\"", "at 19 o'clock"},
      {"\\d\\a\\y d", "day 2"},
      {"%d", "2"},
      {"hh\\:mm", "07:05"},
      {"dddd, MMMM dd yyyy 'at' h:mm tt", "Saturday, January 02 2021 at 7:05 PM"},
  };
  for (const Case& c : kCases) EXPECT_EQ(t.Format(c.pattern), c.text) << c.pattern;
  const DateTime midnight = Utc(2021, 8, 9);
  // With no fraction to show, FFF writes nothing and takes the dot before it away too, while fff
  // keeps the dot and the zeros.
  EXPECT_EQ(midnight.Format("h tt, ss.FFF|ss.fff"), "12 AM, 00|00.000");
  EXPECT_EQ(Utc(5, 3, 1).Format("yyyy yy y"), "0005 05 5");
}

TEST(DateTime, Components) {
  const DateTime t = Utc(2024, 2, 29, 23, 59, 58, 987654);
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 2);
  EXPECT_EQ(t.Day(), 29);
  EXPECT_EQ(t.Hour(), 23);
  EXPECT_EQ(t.Minute(), 59);
  EXPECT_EQ(t.Second(), 58);
  EXPECT_EQ(t.Millisecond(), 987);
  EXPECT_EQ(t.Microsecond(), 987654);
  EXPECT_EQ(t.GetDayOfWeek(), DayOfWeek::Thursday);
  // 58.987654 plus 2.0123 seconds is 60.999954, which carries through minute, hour and day from 29
  // February into March.
  EXPECT_EQ(t.AddSeconds(2.0123).ToIso8601(), "2024-03-01T00:00:00.999954Z");
  EXPECT_EQ(Utc(1969, 12, 31).GetDayOfWeek(), DayOfWeek::Wednesday);
  // Fractions of a day count: 365 days back from 29 February 2024 is 1 March 2023, and the other
  // half day turns 23:59:58 into 11:59:58.
  EXPECT_EQ(t.AddDays(-365.5).ToIso8601(), "2023-03-01T11:59:58.987654Z");
  EXPECT_FALSE(DateTime::FromParts(DateTimeKind::Utc, 2023, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(DateTimeKind::Utc, 10000, 1, 1));
  // Microseconds run to 999999; a full second is refused, not carried over.
  EXPECT_FALSE(DateTime::FromParts(DateTimeKind::Utc, 2023, 1, 1, 0, 0, 0, 1'000'000));
}

TEST(DateTime, ArithmeticStaysInRange) {
  const DateTime t = Utc(2021, 1, 1);
  // Results past either end are held in year 1 or 9999. In microseconds, 1e12 days is about
  // 8.6e22, far beyond a 64-bit integer, so the limit has to apply before the conversion to one.
  // NaN leaves the value as it was.
  EXPECT_EQ(t.AddDays(1e12).Year(), 9999);
  EXPECT_EQ(t.AddSeconds(-1e300).Year(), 1);
  EXPECT_EQ(t.AddSeconds(std::nan("")), t);
  EXPECT_GT(t.AddSeconds(0.000001), t);
  EXPECT_DOUBLE_EQ(t.AddSeconds(90.5).SecondsSince(t), 90.5);
}

TEST_F(NewYork, WallClockDrivesNow) {
  auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1'609'614'000));  // 2021-01-02T19:00:00Z
  // The clock function refers to the local variable, so adding to it below moves the clock on
  // without setting it again. It also means the function has to be taken out before the test
  // returns, which the empty function further down does.
  DateTime::SetWallClock([&at] { return at; });
  EXPECT_EQ(DateTime::UtcNow().ToIso8601(), "2021-01-02T19:00:00Z");
  EXPECT_EQ(DateTime::UtcNow().kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::Now().ToGeneralString(), "1/2/2021 2:00:00 PM");
  EXPECT_EQ(DateTime::Now().kind(), DateTimeKind::Local);
  at += std::chrono::milliseconds(1500);
  EXPECT_EQ(DateTime::Now().Format("h:mm:ss.fff"), "2:00:01.500");
  DateTime::SetWallClock({});
  EXPECT_GT(DateTime::UtcNow().Year(), 2020);
}

TEST(TimeZoneForTests, RejectsUnknownAndRestores) {
  // The text is copied at once, because the pointer from getenv may go stale when the environment
  // changes. The marker text lets an unset variable be compared like a set one.
  const char* before = std::getenv("TZ");
  const std::string saved = before ? before : "<unset>";
  EXPECT_FALSE(TimeZone::SetForTests("Not/A_Zone"));
  {
    ScopedTimeZone zone("Asia/Kolkata");
    ASSERT_TRUE(zone.ok());
    {
      // The inner zone is put back first and then the outer one, in reverse order of creation, so
      // TZ ends at its first value. The comparison after the blocks also covers the refused name.
      ScopedTimeZone inner("America/New_York");
      EXPECT_EQ(TimeZone::OffsetSecondsAt(DateTime()), -5 * 3600);
    }
  }
  const char* after = std::getenv("TZ");
  EXPECT_EQ(after ? after : "<unset>", saved);
  // A POSIX rule instead of a zone name: 5 hours behind UTC, with summer time from the second
  // Sunday of March to the first Sunday of November. July is therefore 4 hours behind.
  ScopedTimeZone posix("EST5EDT,M3.2.0,M11.1.0");
  ASSERT_TRUE(posix.ok());
  EXPECT_EQ(TimeZone::OffsetSecondsAt(Utc(2021, 7, 1)), -4 * 3600);
}

// A local time whose instant lies past the last year a text can hold is
// refused, so what is written always reads back.
TEST(DateTimeBounds, LocalTimesBeyondTheYearsAreRefused) {
  {
    ScopedTimeZone west{"America/Los_Angeles"};
    ASSERT_TRUE(west.ok());
    // Los Angeles is 8 hours behind in winter, so 23:00 there is 7:00 UTC on the first day of year
    // 10000. Noon is 20:00 UTC on the same day and still fits.
    EXPECT_FALSE(DateTime::ParseIso8601("9999-12-31T23:00:00", ZonelessMeans::Local));
    EXPECT_FALSE(DateTime::ParseGeneral("12/31/9999 11:00 PM"));
    const auto last = DateTime::ParseIso8601("9999-12-31T12:00:00", ZonelessMeans::Local);
    ASSERT_TRUE(last);
    EXPECT_TRUE(DateTime::ParseIso8601(last->ToIso8601(), ZonelessMeans::Utc));
  }
  ScopedTimeZone east{"Asia/Kolkata"};
  ASSERT_TRUE(east.ok());
  // East of Greenwich the other end is the tight one: 1:00 less 5:30 falls before year 1, while
  // 23:00 on the last day is 17:30 UTC and fits.
  EXPECT_FALSE(DateTime::ParseIso8601("0001-01-01T01:00:00", ZonelessMeans::Local));
  EXPECT_TRUE(DateTime::ParseIso8601("9999-12-31T23:00:00", ZonelessMeans::Local));
}

}  // namespace
}  // namespace eng
