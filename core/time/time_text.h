// The time texts of every clock label in the game: durations written with a
// pattern such as "dd\:hh\:mm\:ss", the whole-seconds "%sss" of the timers,
// and the monospace tags that keep the digits from jiggling as they change.
#pragma once

#include <string>
#include <string_view>

// Stateless; any thread. The forms that write into `out` reuse its storage,
// for labels refreshed every frame.
class TimeText {
 public:
  TimeText() = delete;

  // The timers' special pattern: the seconds cut to a whole number.
  static constexpr std::string_view kWholeSecondsPattern = "%sss";

  // Writes `seconds`, rounded to the nearest millisecond, in a duration
  // pattern. Tokens: "d" to "dddddddd" whole days (padded to that many
  // digits, more digits when needed); "h"/"hh" hours of the day; "m"/"mm"
  // minutes; "s"/"ss" seconds (the two-letter forms padded to two digits);
  // "f" to "fffffff" fractions of a second, cut, not rounded ("ff":
  // hundredths); "F" to "FFFFFFF" the same without trailing zeros. A part
  // that is not in the pattern is dropped, not carried into the next one:
  // 90000 s in "hh\:mm\:ss\:ff" reads 01:00:00:00. "\x" is a literal x,
  // 'text' and "text" are literal, "%x" is the single-letter token x. A
  // negative duration is written as its magnitude, without a sign; one
  // that is not finite counts as zero, and one beyond 10675199 days as that.
  // Returns false (and leaves `out` empty) for a pattern with any other
  // character, an over-long token or an unclosed quote or escape.
  static bool FormatDuration(double seconds, std::string_view pattern, std::string& out);
  // As above; "" for a bad pattern.
  static std::string FormatDuration(double seconds, std::string_view pattern);

  // A timer's label text: for "%sss" the seconds cut toward zero to a whole
  // number with its sign ("59" for 59.9, "-3" for -3.5), else FormatDuration.
  static bool FormatTimer(double seconds, std::string_view pattern, std::string& out);

  // The monospaced time text rule: with `monoSpacing` 0 or less the text as
  // it is; else wrapped in "<mspace=N>" and "</mspace>", each colon-separated
  // group on its own when `splitOnColons` (empty groups too), so "01:02"
  // with 35 reads <mspace=35>01</mspace>:<mspace=35>02</mspace>.
  static void Monospace(std::string_view text, int monoSpacing, bool splitOnColons, std::string& out);
  static std::string Monospace(std::string_view text, int monoSpacing, bool splitOnColons);
};
