// The conversion rules shared by every reader of server values; see json.h.
#include "engine/base/json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/number_format.h"

namespace eng::json {
namespace {

// The 257th open bracket is the first to break this limit in NestsWithinLimit; Parse uses the same
// number in its guarded read.
constexpr int kMaxDepth = 256;

// Returns a view into the caller's characters, so it copies nothing and must not outlive them;
// text of white space alone comes back empty. The casts matter because isspace is undefined for
// negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The length test comes first because the loop indexes both views by the length of a.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The value is dumped only when a caller asked for the reason. Dumps over 80 bytes are cut to 77
// plus three dots, so a large payload cannot flood a log line.
void SetError(std::string* error, const Json& value, std::string_view target) {
  if (!error) return;
  std::string shown = Dump(value);
  if (shown.size() > 80) shown = shown.substr(0, 77) + "...";
  *error = "cannot convert " + std::string(value.type_name()) + " " + shown + " to " + std::string(target);
}

// A plain decimal number: sign, digits, optional fraction and exponent.
// from_chars alone would also take "inf", "nan" and hex forms.
std::optional<double> ParseNumericText(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and "-"
  // fail.
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  // Trailing characters fail the whole text: "12abc" is refused, not read as 12.
  if (i != text.size()) return std::nullopt;
  std::string_view body = text;
  // from_chars accepts a leading minus but no plus, so the plus is dropped before the call.
  if (body.front() == '+') body.remove_prefix(1);
  double out = 0;
  const auto result = std::from_chars(body.data(), body.data() + body.size(), out);
  // A well-formed number can still be too large for a double: "1e999" passes the scan above and
  // fails here.
  if (result.ec != std::errc() || result.ptr != body.data() + body.size() || !std::isfinite(out)) return std::nullopt;
  return out;
}

// A whole-number text read exactly, so that long ids keep all their digits.
std::optional<int64_t> ParseIntegerText(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int64_t out = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  // "1.5" stops at the point and fails here, as does a number beyond int64; TryToWhole then tries
  // such texts as decimals.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return out;
}

// Rounds half to even and checks the range of an integer type.
template <typename T>
std::optional<T> RoundToWhole(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // The range is tested after rounding, since rounding can cross the limit. For int, upper is
  // 2147483648: 2147483647.4 rounds down and fits, while 2147483647.5 ties to the even 2147483648
  // and fails. The test must precede the cast, which is undefined for a value out of range.
  const double rounded = std::nearbyint(value);  // default rounding mode: ties to even
  // The upper bound of int64 is not a double; compare against 2^63 exclusive.
  const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
  if (rounded >= upper || rounded < -upper) return std::nullopt;
  return static_cast<T>(rounded);
}

// Each case fills out only on success, so the single check at the end reports every kind of
// failure, including arrays and objects, which fall to the default.
template <typename T>
std::optional<T> TryToWhole(const Json& value, std::string* error, std::string_view target) {
  std::optional<T> out;
  switch (value.type()) {
    case Json::value_t::number_integer: {
      const int64_t v = value.get<int64_t>();
      if (v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max()) out = static_cast<T>(v);
      break;
    }
    // The parser stores non-negative whole numbers as unsigned, so this is the usual case for ids.
    // The limit is widened to uint64_t to keep the comparison unsigned: 3000000000 fails for int
    // and fits int64_t.
    case Json::value_t::number_unsigned: {
      const uint64_t v = value.get<uint64_t>();
      if (v <= static_cast<uint64_t>(std::numeric_limits<T>::max())) out = static_cast<T>(v);
      break;
    }
    case Json::value_t::number_float:
      out = RoundToWhole<T>(value.get<double>());
      break;
    case Json::value_t::boolean:
      out = value.get<bool>() ? 1 : 0;
      break;
    case Json::value_t::null:
      out = 0;
      break;
    case Json::value_t::string: {
      const std::string& s = value.get_ref<const std::string&>();
      if (EqualsNoCase(Trim(s), "true")) {
        out = 1;
      } else if (EqualsNoCase(Trim(s), "false")) {
        out = 0;
      } else if (auto whole = ParseIntegerText(s)) {
        if (*whole >= std::numeric_limits<T>::min() && *whole <= std::numeric_limits<T>::max()) {
          out = static_cast<T>(*whole);
        }
      } else if (auto number = ParseNumericText(s)) {
        out = RoundToWhole<T>(*number);
      }
      break;
    }
    default:
      break;
  }
  if (!out) SetError(error, value, target);
  return out;
}

// Writes ok on success as well as on failure, so the caller need not initialise it.
template <typename T>
T OrFallback(std::optional<T> value, T fallback, bool* ok) {
  if (ok) *ok = value.has_value();
  return value ? *value : fallback;
}

}  // namespace

std::optional<int> TryToInt(const Json& value, std::string* error) {
  return TryToWhole<int>(value, error, "int");
}

std::optional<int64_t> TryToLong(const Json& value, std::string* error) {
  return TryToWhole<int64_t>(value, error, "long");
}

std::optional<double> TryToDouble(const Json& value, std::string* error) {
  std::optional<double> out;
  switch (value.type()) {
    // Whole numbers beyond 2^53 may lose their last digits here; TryToLong keeps them.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      out = value.get<double>();
      break;
    case Json::value_t::boolean:
      out = value.get<bool>() ? 1.0 : 0.0;
      break;
    case Json::value_t::null:
      out = 0.0;
      break;
    case Json::value_t::string: {
      const std::string& s = value.get_ref<const std::string&>();
      if (EqualsNoCase(Trim(s), "true")) {
        out = 1.0;
      } else if (EqualsNoCase(Trim(s), "false")) {
        out = 0.0;
      } else {
        out = ParseNumericText(s);
      }
      break;
    }
    default:
      break;
  }
  if (!out) SetError(error, value, "double");
  return out;
}

std::optional<bool> TryToBool(const Json& value, std::string* error) {
  std::optional<bool> out;
  switch (value.type()) {
    case Json::value_t::boolean:
      out = value.get<bool>();
      break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      // Compared without rounding, so 0.4 is true here although TryToInt turns it into 0.
      out = value.get<double>() != 0.0;
      break;
    case Json::value_t::null:
      out = false;
      break;
    case Json::value_t::string: {
      const std::string& s = value.get_ref<const std::string&>();
      if (EqualsNoCase(Trim(s), "true")) {
        out = true;
      } else if (EqualsNoCase(Trim(s), "false")) {
        out = false;
      } else if (auto number = ParseNumericText(s)) {
        out = *number != 0.0;
      }
      break;
    }
    default:
      break;
  }
  if (!out) SetError(error, value, "bool");
  return out;
}

// The fallback serves failed conversions only. Null converts successfully, so ToInt of null with
// fallback 7 returns 0 and sets ok to true.
int ToInt(const Json& value, int fallback, bool* ok) { return OrFallback(TryToInt(value), fallback, ok); }

int64_t ToLong(const Json& value, int64_t fallback, bool* ok) { return OrFallback(TryToLong(value), fallback, ok); }

double ToDouble(const Json& value, double fallback, bool* ok) { return OrFallback(TryToDouble(value), fallback, ok); }

bool ToBool(const Json& value, bool fallback, bool* ok) { return OrFallback(TryToBool(value), fallback, ok); }

// The special forms apply to the outermost value only: a lone true gives "True", but inside an
// array it is dumped as JSON, in lower case. Likewise a lone string has no quotes, and one inside
// an array does.
std::string ToString(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return value.get<std::string>();
    case Json::value_t::number_integer:
      return std::to_string(value.get<int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(value.get<uint64_t>());
    case Json::value_t::number_float:
      return FormatInvariant(value.get<double>());
    case Json::value_t::boolean:
      return value.get<bool>() ? "True" : "False";
    case Json::value_t::null:
    case Json::value_t::discarded:
      return "";
    default:
      return Dump(value);
  }
}

std::optional<std::string> TryToString(const Json& value, std::string* error) {
  // Tested before the call because ToString turns null into an empty text, which could not be told
  // from a real empty string. An empty string itself succeeds.
  if (value.is_null() || value.is_discarded()) {
    if (error) *error = "expected a text, got null";
    return std::nullopt;
  }
  return ToString(value);
}

namespace {

// Whether `text` nests no deeper than kMaxDepth, by one linear pass over its
// brackets outside strings. Only a guess for text that is no JSON; the
// reader that follows is the judge of that.
bool NestsWithinLimit(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so an escaped quote does not end the string and brackets
        // after it stay uncounted.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // False does not reject the text; it only sends Parse to the guarded read.
      if (++depth > kMaxDepth) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<Json> Parse(std::string_view text, std::string* error) {
  // The depth guard below costs a call per value read; the common reply,
  // shallow by far, is read without it.
  if (NestsWithinLimit(text)) {
    try {
      // The arguments ask for no callback, exceptions on errors and no tolerance for comments. The
      // exceptions are caught here, so callers see only nullopt.
      return Json::parse(text.begin(), text.end(), nullptr, true, false);
    } catch (const Json::exception& e) {
      if (error) *error = e.what();
      return std::nullopt;
    }
  }
  bool tooDeep = false;
  // Members nested too deeply are dropped as they are read, so a hostile
  // reply cannot exhaust memory or the stack of a later recursive dump.
  const Json::parser_callback_t limitDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth) {
      tooDeep = true;
      // Returning false makes the parser discard the value and read on, so the flag is what
      // remembers that something was lost.
      return false;
    }
    return true;
  };
  try {
    Json value = Json::parse(text.begin(), text.end(), limitDepth, true, false);
    // Checked once the read has finished, as the value now lacks its dropped members and must not
    // be returned. Text that is also malformed throws first and reports the parser's message
    // instead.
    if (tooDeep) {
      if (error) *error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
      return std::nullopt;
    }
    return value;
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::optional<Json> TryParseObject(std::string_view text, std::string* error) {
  auto value = Parse(text, error);
  // A failed Parse has already set its own error and passes through unchanged; "[1]" parses and is
  // refused here as an array.
  if (value && !value->is_object()) {
    if (error) *error = std::string("expected a JSON object, got ") + value->type_name();
    return std::nullopt;
  }
  return value;
}

std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendQuoted(std::string& out, std::string_view text) {
  // Printable ASCII other than the quote and the backslash is written as it
  // is; anything else goes through the writer, which escapes it and
  // replaces invalid UTF-8.
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and meet the first test; where it is
    // unsigned, they meet the second. Nothing has been appended yet at this point, so handing the
    // whole text to the writer cannot duplicate a part of it.
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      out += Dump(Json(std::string(text)));
      return;
    }
  }
  out += '"';
  out.append(text);
  out += '"';
}

}  // namespace eng::json
