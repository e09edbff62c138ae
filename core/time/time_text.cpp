// Duration patterns and the monospace rule of the clock labels.
#include "core/time/time_text.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kMillisPerSecond = 1000;
constexpr int64_t kMillisPerMinute = 60 * kMillisPerSecond;
constexpr int64_t kMillisPerHour = 60 * kMillisPerMinute;
constexpr int64_t kMillisPerDay = 24 * kMillisPerHour;
// The longest duration the device's clock type can hold, in whole days.
constexpr int64_t kMaxDays = 10675199;
// Eight digits are as many as kMaxDays has.
constexpr int kMaxDayDigits = 8;
constexpr int kMaxFractionDigits = 7;

// Digits are collected lowest first and then written out backwards. `value` must not be negative,
// or the remainders would not map to digits. 7 in two digits gives "07", 123 in two digits stays
// "123", and 0 still yields one digit because the loop body runs before its test.
void AppendPadded(std::string& out, int64_t value, int digits) {
  char buffer[24];
  int length = 0;
  do {
    buffer[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = length; i < digits; ++i) out.push_back('0');
  while (length > 0) out.push_back(buffer[--length]);
}

// Whole milliseconds of the magnitude of `seconds`, rounded half away from zero.
int64_t MagnitudeMillis(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  // Rounding happens once, before the split into units, so it carries through all of them: 59.9996
  // s becomes 60000 ms and reads 01:00 in "mm\:ss".
  const double millis = std::round(std::fabs(seconds) * static_cast<double>(kMillisPerSecond));
  const double limit = static_cast<double>(kMaxDays * kMillisPerDay);
  // The limit is tested on the double, since converting one outside the 64-bit range to an integer
  // is undefined.
  return millis >= limit ? kMaxDays * kMillisPerDay : static_cast<int64_t>(millis);
}

int RunLength(std::string_view pattern, size_t at) {
  size_t end = at;
  while (end < pattern.size() && pattern[end] == pattern[at]) ++end;
  return static_cast<int>(end - at);
}

bool IsToken(char c) { return c == 'd' || c == 'h' || c == 'm' || c == 's' || c == 'f' || c == 'F'; }

// Writes one token of `length` letters `letter`; false when too long.
bool AppendToken(std::string& out, char letter, int length, int64_t total) {
  switch (letter) {
    case 'd':
      if (length > kMaxDayDigits) return false;
      AppendPadded(out, total / kMillisPerDay, length);
      return true;
    case 'h':
    case 'm':
    case 's': {
      if (length > 2) return false;
      const int64_t unit = letter == 'h' ? kMillisPerHour : letter == 'm' ? kMillisPerMinute : kMillisPerSecond;
      const int64_t range = letter == 'h' ? 24 : 60;
      // Dividing gives the whole units in the total, and the remainder drops what belongs to the
      // next larger one: 90061000 ms is 25 hours, and 25 % 24 leaves 1.
      AppendPadded(out, total / unit % range, length);
      return true;
    }
    case 'f':
    case 'F': {
      if (length > kMaxFractionDigits) return false;
      // Seven digits of the fraction; below the millisecond they are zeros.
      std::string digits;
      // The three padded digits keep leading zeros, so 45 ms starts as "045" and becomes
      // "0450000". "ff" then cuts it to "04", while "FFF" gives "045". With "F" and no fraction
      // nothing is written.
      AppendPadded(digits, total % kMillisPerSecond, 3);
      digits.append(kMaxFractionDigits - 3, '0');
      digits.resize(static_cast<size_t>(length));
      if (letter == 'F') {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
      }
      out += digits;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// `pattern` must not view `out`, which is cleared before the pattern is read.
bool TimeText::FormatDuration(double seconds, std::string_view pattern, std::string& out) {
  out.clear();
  const int64_t total = MagnitudeMillis(seconds);
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (IsToken(c)) {
      const int length = RunLength(pattern, i);
      if (!AppendToken(out, c, length, total)) break;
      i += static_cast<size_t>(length);
    } else if (c == '\\') {
      if (i + 1 >= pattern.size()) break;
      out.push_back(pattern[i + 1]);
      i += 2;
    } else if (c == '\'' || c == '"') {
      // The closing quote must be the same character as the opening one; a backslash between them
      // is plain text, not an escape.
      const size_t close = pattern.find(c, i + 1);
      if (close == std::string_view::npos) break;
      out.append(pattern.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (c == '%') {
      // Just one letter is taken here, whatever follows, so the rest of a run is read as a token
      // of its own.
      if (i + 1 >= pattern.size() || !IsToken(pattern[i + 1])) break;
      if (!AppendToken(out, pattern[i + 1], 1, total)) break;
      i += 2;
    } else {
      break;
    }
  }
  // Each break above leaves `i` short of the end, so this one test catches every bad pattern and
  // drops the part already written.
  if (i < pattern.size()) {
    out.clear();
    return false;
  }
  return true;
}

std::string TimeText::FormatDuration(double seconds, std::string_view pattern) {
  std::string out;
  FormatDuration(seconds, pattern, out);
  return out;
}

bool TimeText::FormatTimer(double seconds, std::string_view pattern, std::string& out) {
  // This pattern has to be caught first: FormatDuration would read it as "%s" followed by "ss" and
  // show 59 seconds as "5959".
  if (pattern != kWholeSecondsPattern) return FormatDuration(seconds, pattern, out);
  out.clear();
  const double whole = std::isfinite(seconds) ? std::trunc(seconds) : 0.0;
  constexpr double kLimit = 9.0e18;  // inside the 64-bit range
  // Clamping before the cast keeps the conversion defined and makes negating the value below free
  // of overflow. A value such as -0.5 is already cut to zero and gets no sign.
  const int64_t value = static_cast<int64_t>(std::fmax(-kLimit, std::fmin(kLimit, whole)));
  if (value < 0) out.push_back('-');
  AppendPadded(out, value < 0 ? -value : value, 1);
  return true;
}

void TimeText::Monospace(std::string_view text, int monoSpacing, bool splitOnColons, std::string& out) {
  out.clear();
  if (monoSpacing <= 0) {
    out.assign(text);
    return;
  }
  const std::string open = "<mspace=" + std::to_string(monoSpacing) + ">";
  constexpr std::string_view kClose = "</mspace>";
  if (!splitOnColons) {
    out.append(open).append(text).append(kClose);
    return;
  }
  size_t start = 0;
  while (true) {
    const size_t colon = text.find(':', start);
    // After the last colon `colon` is npos, and the huge length is cut by substr to the rest of
    // the text. A text ending in a colon therefore closes with an empty group.
    out.append(open).append(text.substr(start, colon - start)).append(kClose);
    if (colon == std::string_view::npos) break;
    out.push_back(':');
    start = colon + 1;
  }
}

std::string TimeText::Monospace(std::string_view text, int monoSpacing, bool splitOnColons) {
  std::string out;
  Monospace(text, monoSpacing, splitOnColons, out);
  return out;
}
