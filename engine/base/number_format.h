// Number texts as players and the server see them: grouped counts and prizes
// ("12,345"), fixed decimals, and the invariant text of a value sent or logged.
#pragma once

#include <string>

namespace eng {

// Free functions, safe from any thread; each returns a new string.
//
// Rounding: the grouped and fixed forms round the exact binary value half
// away from zero at the last shown digit (0.5 -> "1", 2.5 -> "3",
// -0.5 -> "-1"), the way the device's number formatter does; 1.005 is really
// 1.00499999..., so it shows as "1.00" with two decimals.
// A value that rounds to zero shows without a minus sign ("0", "0.00"): a
// player never sees "-0". Not-a-number shows as "NaN", infinities as "∞"
// and "-∞".

// The "{0:n0}" form in English: digits grouped by three with ",", no
// decimals. 1234567 -> "1,234,567", -1234.5 -> "-1,235".
std::string FormatN0(double value);

// Grouped like FormatN0 with `decimals` digits after "." (0 to 100; values
// outside are clamped). 1234.5, 2 -> "1,234.50".
std::string FormatNumber(double value, int decimals);

// Fixed-point without grouping, `decimals` digits after "." (clamped to
// 0..100). 1234.5, 2 -> "1234.50"; 0.125, 2 -> "0.13".
std::string FormatFixed(double value, int decimals);

// The shortest text that reads back as the same double, laid out the way the
// invariant culture prints a double: plain digits while the decimal exponent
// stays within -4..14 (up to the digit count for longer values), scientific
// with "E+"/"E-" and at least two exponent digits outside it. 1 -> "1",
// 0.25 -> "0.25", 0.0001 -> "0.0001", 1e15 -> "1E+15",
// 0.00001 -> "1E-05", -0.0 -> "-0", and "NaN", "Infinity", "-Infinity".
std::string FormatInvariant(double value);

}  // namespace eng
