// JSON values from and for the server, and the one set of rules every reader
// uses to turn a server value into a number, a flag or a text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// Members keep the order of the text: several features apply a payload's
// members one after another, in the order the server wrote them.
using Json = nlohmann::ordered_json;

// Free functions, safe from any thread; none of them throws.
//
// Conversion rules (the Try* forms return nullopt and, when `error` is given,
// a one-line reason the caller can log; the To* forms return `fallback` and
// set `*ok` to false):
// - Whole numbers: a JSON number must fit the target type; a fractional one
//   is rounded to the nearest whole number, halves to even (2.5 -> 2,
//   3.5 -> 4, -2.5 -> -2). Not-a-number and out-of-range values fail.
// - Texts: white space at both ends is ignored. A numeric text ("42", "-1.5",
//   "1e3"; "." as decimal point, no group separators, no hex) converts like
//   the number it spells; "true" and "false" in any case give 1 and 0.
//   Anything else fails, the empty text included.
// - Booleans give 1 and 0; null gives 0.
// - Arrays and objects fail.
namespace json {

std::optional<int> TryToInt(const Json& value, std::string* error = nullptr);
std::optional<int64_t> TryToLong(const Json& value, std::string* error = nullptr);
// As above, without rounding; a numeric text must be finite.
std::optional<double> TryToDouble(const Json& value, std::string* error = nullptr);
// Booleans as they are; numbers and numeric texts: non-zero is true; texts
// "true"/"false" in any case; null is false. Arrays, objects and other texts fail.
std::optional<bool> TryToBool(const Json& value, std::string* error = nullptr);

int ToInt(const Json& value, int fallback, bool* ok = nullptr);
int64_t ToLong(const Json& value, int64_t fallback, bool* ok = nullptr);
double ToDouble(const Json& value, double fallback, bool* ok = nullptr);
bool ToBool(const Json& value, bool fallback, bool* ok = nullptr);

// The text form of any value: a string as it is; a whole number as its
// digits; a fractional number in the invariant form of FormatInvariant
// ("0.25", "1E+21"); booleans "True" and "False", capitalised as the
// platform has always written a flag as text; null ""; an array or object as
// its compact JSON text. Never fails.
std::string ToString(const Json& value);
// Like ToString, but null fails: for members where a missing text is an error.
std::optional<std::string> TryToString(const Json& value, std::string* error = nullptr);

// Reads a JSON text. Returns nullopt (and the parser's message in `error`)
// for anything that is not exactly one JSON value, for invalid UTF-8 and for
// nesting deeper than 256 levels.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
// Like Parse, but the value must be an object.
std::optional<Json> TryParseObject(std::string_view text, std::string* error = nullptr);

// Compact JSON text of a value; invalid UTF-8 in strings is replaced by U+FFFD
// instead of failing.
std::string Dump(const Json& value);
// Appends `text` as a JSON string, exactly as Dump writes a string value.
void AppendQuoted(std::string& out, std::string_view text);

}  // namespace json
}  // namespace eng
