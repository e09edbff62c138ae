// Grouped, fixed and invariant number texts; see number_format.h for the rules.
#include "engine/base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

constexpr int kMaxDecimals = 100;
// A double's exact decimal expansion never needs more fraction digits than this.
constexpr int kMaxExactFractionDigits = 1074;

// Digits of |value| rounded half away from zero to `decimals` places, as
// integer digits and fraction digits. Works from the exact expansion printf
// gives, so no tie is invented by an intermediate rounding.
void RoundedDigits(double magnitude, int decimals, std::string& intDigits, std::string& fracDigits) {
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  // The lowest set bit of a double is at 2^(exponent-53); that many binary
  // places need as many decimal places to be written exactly.
  const int exact = std::clamp(53 - exponent, 0, kMaxExactFractionDigits);
  const int precision = std::max(exact, decimals + 1);
  char buffer[1500];
  const int written = std::snprintf(buffer, sizeof buffer, "%.*f", precision, magnitude);
  std::string text(buffer, static_cast<size_t>(std::clamp(written, 0, static_cast<int>(sizeof buffer) - 1)));
  const size_t point = text.find('.');
  intDigits = text.substr(0, point);
  std::string frac = point == std::string::npos ? std::string() : text.substr(point + 1);
  const bool roundUp = static_cast<int>(frac.size()) > decimals && frac[static_cast<size_t>(decimals)] >= '5';
  frac.resize(static_cast<size_t>(decimals), '0');
  if (roundUp) {
    // Carry through the fraction, then the integer digits.
    int i = static_cast<int>(frac.size()) - 1;
    for (; i >= 0; --i) {
      if (frac[static_cast<size_t>(i)] == '9') {
        frac[static_cast<size_t>(i)] = '0';
      } else {
        ++frac[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      int j = static_cast<int>(intDigits.size()) - 1;
      for (; j >= 0; --j) {
        if (intDigits[static_cast<size_t>(j)] == '9') {
          intDigits[static_cast<size_t>(j)] = '0';
        } else {
          ++intDigits[static_cast<size_t>(j)];
          break;
        }
      }
      if (j < 0) intDigits.insert(intDigits.begin(), '1');
    }
  }
  fracDigits = std::move(frac);
}

std::string FormatRounded(double value, int decimals, bool grouped) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  std::string intDigits;
  std::string fracDigits;
  RoundedDigits(std::fabs(value), decimals, intDigits, fracDigits);
  const bool allZero = std::all_of(intDigits.begin(), intDigits.end(), [](char c) { return c == '0'; }) &&
                       std::all_of(fracDigits.begin(), fracDigits.end(), [](char c) { return c == '0'; });
  std::string out;
  if (std::signbit(value) && !allZero) out += '-';
  if (grouped) {
    const size_t n = intDigits.size();
    for (size_t i = 0; i < n; ++i) {
      if (i > 0 && (n - i) % 3 == 0) out += ',';
      out += intDigits[i];
    }
  } else {
    out += intDigits;
  }
  if (decimals > 0) {
    out += '.';
    out += fracDigits;
  }
  return out;
}

}  // namespace

std::string FormatN0(double value) { return FormatRounded(value, 0, true); }

std::string FormatNumber(double value, int decimals) { return FormatRounded(value, decimals, true); }

std::string FormatFixed(double value, int decimals) { return FormatRounded(value, decimals, false); }

std::string FormatInvariant(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::string out;
  if (std::signbit(value)) out += '-';
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return out + "0";

  // Shortest round-trip digits from the standard library, e.g. "1.25e+03".
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view sci(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits += c;
  }
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  // Mirrors the general format: the value is 0.DIGITS x 10^scale, and plain
  // notation holds while scale stays within -3..max(15, digit count).
  const int scale = exponent + 1;
  const int maxDigits = std::max(static_cast<int>(digits.size()), 15);
  if (scale > maxDigits || scale < -3) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int absExp = std::abs(exponent);
    if (absExp < 10) out += '0';
    out += std::to_string(absExp);
  } else if (scale <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-scale), '0');
    out += digits;
  } else if (scale >= static_cast<int>(digits.size())) {
    out += digits;
    out.append(static_cast<size_t>(scale) - digits.size(), '0');
  } else {
    out.append(digits, 0, static_cast<size_t>(scale));
    out += '.';
    out.append(digits, static_cast<size_t>(scale), std::string::npos);
  }
  return out;
}

}  // namespace eng
