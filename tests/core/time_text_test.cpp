// Duration patterns, the timers' whole-seconds text and the monospace rule.
#include "core/time/time_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Checks how seconds become text, using tables of worked values with one row per rule. A duration
// takes a pattern of letter tokens and shows one part of the time for each, while a timer adds a
// special pattern that counts whole seconds without splitting off the minutes. A bad pattern fails
// and empties the output string. The last table wraps finished text in fixed-width tags. The loops
// put the current row or pattern in a trace, so a failure points to it.
struct DurationCase {
  const char* name;
  double seconds;
  // The backslash is doubled for the C++ literal; the formatter sees a single one, which makes the
  // next character plain text.
  const char* pattern;
  const char* expected;
};

TEST(TimeText, DurationTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Tokens show parts, not totals: 90061 s is 86400 + 3600 + 60 + 1, so each part shows 01.
  // Rounding to the millisecond comes before the cut to hundredths: 59.9996 becomes 60.000 and
  // carries into the minutes, while 59.999 stays below and shows 99.
  const DurationCase cases[] = {
      {"a day is dropped without a day token", 90000, "hh\\:mm\\:ss\\:ff", "01:00:00:00"},
      {"below a hundredth", 0.004, "hh\\:mm\\:ss\\:ff", "00:00:00:00"},
      {"hours minutes seconds hundredths", 3725.5, "hh\\:mm\\:ss\\:ff", "01:02:05:50"},
      {"hundredths are cut", 59.999, "hh\\:mm\\:ss\\:ff", "00:00:59:99"},
      {"rounded to the millisecond first", 59.9996, "hh\\:mm\\:ss\\:ff", "00:01:00:00"},
      {"half a millisecond rounds up", 0.0095, "hh\\:mm\\:ss\\:ff", "00:00:00:01"},
      {"negative prints its magnitude", -3725.5, "hh\\:mm\\:ss\\:ff", "01:02:05:50"},
      {"battle time", 300, "dd\\:hh\\:mm\\:ss", "00:00:05:00"},
      {"each part once", 90061, "dd\\:hh\\:mm\\:ss", "01:01:01:01"},
      {"days grow past two digits", 123 * 86400.0 + 59, "dd\\:hh\\:mm\\:ss", "123:00:00:59"},
      {"huge values stop at the longest duration", 1e300, "dd\\:hh\\:mm\\:ss", "10675199:00:00:00"},
      {"huge negative values too", -1e300, "dd", "10675199"},
      {"not a number is zero", nan, "dd\\:hh\\:mm\\:ss", "00:00:00:00"},
      {"infinity is zero", inf, "hh\\:mm", "00:00"},
      {"lobby countdown", 4 - 1 / 60.0, "m\\:ss", "0:03"},
      {"minutes without a leading zero", 65, "m\\:ss", "1:05"},
      {"an hour is dropped from minutes", 3600 + 61, "m\\:ss", "1:01"},
      {"single-letter token", 65, "%s", "5"},
      {"single letters in a row", 3723, "h\\:m\\:s", "1:2:3"},
      {"quoted literal", 125, "'T-'mm\\:ss", "T-02:05"},
      {"double-quoted literal", 125, "\"left \"m", "left 2"},
      {"milliseconds", 1.25, "fff", "250"},
      {"seven fraction digits", 0.001, "fffffff", "0010000"},
      {"fraction without trailing zeros", 1.25, "FFF", "25"},
      {"nothing of a zero fraction", 1.0, "ss\\.FFF", "01."},
      {"padded days", 2 * 86400.0, "dddd", "0002"},
      {"empty pattern", 12, "", ""},
  };
  for (const DurationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Old content must be replaced, not appended to. In the row with the empty pattern this tells
    // an empty result from a string that was not touched.
    std::string out = "old";
    EXPECT_TRUE(TimeText::FormatDuration(c.seconds, c.pattern, out));
    EXPECT_EQ(out, c.expected);
  }
}

TEST(TimeText, BadPatternsGiveNothing) {
  // Length matters as well as the letter: dddd and fffffff pass in the table above, but three h,
  // nine d or eight f fail. Separators need a backslash or quotes, so a bare colon or space spoils
  // the whole pattern.
  for (const char* pattern : {"hh:mm", "hhh", "mmm", "sss", "ss\\", "'open", "%", "%x", "%%s", "ddddddddd",
                              "ffffffff", "x", "hh mm"}) {
    SCOPED_TRACE(pattern);
    std::string out = "old";
    EXPECT_FALSE(TimeText::FormatDuration(3725.5, pattern, out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(TimeText::FormatDuration(3725.5, pattern), "");
  }
}

struct TimerCase {
  double seconds;
  const char* expected;
};

TEST(TimeText, WholeSecondsPattern) {
  // Seconds are totals cut toward zero: 120 stays 120 instead of starting again at the minute, and
  // -0.5 gives 0 without a sign. Extremes stop at 9e18, which still fits a signed 64-bit integer.
  const TimerCase cases[] = {
      {0.99, "0"}, {59.9, "59"}, {120, "120"}, {-3.5, "-3"}, {-0.5, "0"}, {0, "0"},
      {std::numeric_limits<double>::quiet_NaN(), "0"}, {1e300, "9000000000000000000"},
      {-1e300, "-9000000000000000000"},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    std::string out;
    EXPECT_TRUE(TimeText::FormatTimer(c.seconds, "%sss", out));
    EXPECT_EQ(out, c.expected);
  }
  std::string out;
  EXPECT_TRUE(TimeText::FormatTimer(3725.5, "hh\\:mm\\:ss\\:ff", out));
  EXPECT_EQ(out, "01:02:05:50") << "any other pattern is a duration";
  EXPECT_FALSE(TimeText::FormatTimer(1, "%ssss!", out));
}

struct MonoCase {
  const char* name;
  const char* text;
  // The width written into the tag; 0 and -1 both leave the text without tags.
  int mono;
  // When true, the groups between colons get their own tags and the colons stay outside them.
  // Three colons make four groups, empty ones included, as in "a::b:".
  bool split;
  const char* expected;
};

TEST(TimeText, MonospaceTable) {
  const MonoCase cases[] = {
      {"three groups", "01:02:03", 35, true,
       "<mspace=35>01</mspace>:<mspace=35>02</mspace>:<mspace=35>03</mspace>"},
      {"battle timer defaults", "00:00:05:00", 35, true,
       "<mspace=35>00</mspace>:<mspace=35>00</mspace>:<mspace=35>05</mspace>:<mspace=35>00</mspace>"},
      {"not split", "01:02:03", 35, false, "<mspace=35>01:02:03</mspace>"},
      {"no colon", "59", 20, true, "<mspace=20>59</mspace>"},
      {"empty groups are kept", "a::b:", 10, true,
       "<mspace=10>a</mspace>:<mspace=10></mspace>:<mspace=10>b</mspace>:<mspace=10></mspace>"},
      {"empty text", "", 35, true, "<mspace=35></mspace>"},
      {"zero spacing leaves the text", "01:02", 0, true, "01:02"},
      {"timer default -1 leaves the text", "01:02", -1, true, "01:02"},
  };
  for (const MonoCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TimeText::Monospace(c.text, c.mono, c.split), c.expected);
  }
}

}  // namespace
