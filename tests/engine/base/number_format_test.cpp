// Counts, prizes and invariant number texts as players and the server see them.
#include "engine/base/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {
namespace {

// Halves round away from zero: 0.5 gives 1 and 2.5 gives 3, so rounding halves to even would fail
// here. 0.49999999999999994 is the largest double below one half; adding 0.5 to it gives exactly
// 1, so this row catches rounding done as floor(x + 0.5). A value that rounds to zero loses its
// minus sign, as -0.4 shows.
TEST(NumberFormat, N0Table) {
  struct Case {
    double value;
    const char* text;
  };
  const Case kCases[] = {
      {0, "0"},
      {0.5, "1"},
      {1.5, "2"},
      {2.5, "3"},
      {-0.5, "-1"},
      {-2.5, "-3"},
      {0.49999999999999994, "0"},
      {-0.4, "0"},
      {-0.0, "0"},
      {999.5, "1,000"},
      {12345, "12,345"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-1234.5, "-1,235"},
      {123456789012.0, "123,456,789,012"},
      {1e21, "1,000,000,000,000,000,000,000"},
      {std::nan(""), "NaN"},
      {std::numeric_limits<double>::infinity(), "∞"},
      {-std::numeric_limits<double>::infinity(), "-∞"},
  };
  for (const Case& c : kCases) EXPECT_EQ(FormatN0(c.value), c.text) << c.value;
}

// Rounding follows the exact binary value, not the decimal text in the source: 2.675 is stored
// slightly below the half and gives 2.67, while 0.125 is exact and gives 0.13. A negative count of
// decimals acts as 0.
TEST(NumberFormat, FixedTable) {
  struct Case {
    double value;
    int decimals;
    const char* fixed;
    const char* grouped;
  };
  const Case kCases[] = {
      {0.125, 2, "0.13", "0.13"},      // exactly half: away from zero
      {-0.125, 2, "-0.13", "-0.13"},
      {1.005, 2, "1.00", "1.00"},      // really 1.00499999999999989...
      {2.675, 2, "2.67", "2.67"},
      {9.995, 2, "9.99", "9.99"},
      {9.9951, 2, "10.00", "10.00"},
      {1234.5, 2, "1234.50", "1,234.50"},
      {-1234567.891, 1, "-1234567.9", "-1,234,567.9"},
      {-0.001, 2, "0.00", "0.00"},
      {0.5, 0, "1", "1"},
      {1e-7, 3, "0.000", "0.000"},
      {5e-324, 2, "0.00", "0.00"},
      {0.1, 20, "0.10000000000000000555", "0.10000000000000000555"},
      {42, -3, "42", "42"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.fixed) << c.value;
    EXPECT_EQ(FormatNumber(c.value, c.decimals), c.grouped) << c.value;
  }
  const std::string largest = FormatFixed(std::numeric_limits<double>::max(), 2);
  // The largest double has 309 digits before the point; the other 3 characters are the point and
  // two decimals.
  EXPECT_EQ(largest.size(), 309u + 3u);
  EXPECT_EQ(largest.substr(0, 6), "179769");
}

// Size alone does not choose the exponent form: 1e15 becomes 1E+15, yet the larger
// 12345678901234568 stays plain. Negative zero keeps its sign here, unlike in FormatN0.
TEST(NumberFormat, InvariantTable) {
  struct Case {
    double value;
    const char* text;
  };
  const Case kCases[] = {
      {1, "1"},
      {100, "100"},
      {0.25, "0.25"},
      {-1.5, "-1.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {0.000123, "0.000123"},
      {1e14, "100000000000000"},
      {1e15, "1E+15"},
      {1e16, "1E+16"},
      {1e21, "1E+21"},
      {12345678901234567.0, "12345678901234568"},
      {123456789012345680000.0, "1.2345678901234568E+20"},
      {1.5e300, "1.5E+300"},
      {5e-324, "5E-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {-0.0, "-0"},
      {std::nan(""), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const Case& c : kCases) EXPECT_EQ(FormatInvariant(c.value), c.text) << c.value;
}

TEST(NumberFormat, InvariantReadsBack) {
  // 0.2 + 0.1 is 0.30000000000000004 and needs all 17 digits; the comparison is exact, so dropping
  // one fails.
  for (double v : {0.1, 0.2 + 0.1, 1e-300, 123.456, -9.87654321e-7, 4503599627370497.0, 2.2250738585072014e-308}) {
    const std::string text = FormatInvariant(v);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
}

}  // namespace
}  // namespace eng
