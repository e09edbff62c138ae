// Server values through the shared conversion rules, and payload member order.
#include "engine/base/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace eng {
namespace {

// Dereferences without a check, so the text must be valid JSON.
Json J(const char* text) { return *json::Parse(text); }

TEST(Json, MemberOrderSurvivesRoundTrip) {
  // The keys are out of alphabetical order on purpose: a sorting map would give a, b, m, status,
  // z. The text has no spaces, since Dump writes none and the two are compared byte for byte.
  const std::string text = R"({"z":1,"a":"x","status":{"y":true,"b":null},"m":[3,1,2],"b":2.5})";
  const auto value = json::Parse(text);
  ASSERT_TRUE(value);
  std::string keys;
  for (const auto& [key, member] : value->items()) keys += key + ",";
  EXPECT_EQ(keys, "z,a,status,m,b,");
  EXPECT_EQ(json::Dump(*value), text);
  EXPECT_EQ(json::Dump(*json::Parse(json::Dump((*value)["status"]))), R"({"y":true,"b":null})");
}

TEST(Json, ParseNeverThrows) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
  };
  // Depth counts open brackets outside texts. A bracket inside a text must not raise or lower the
  // count, and an escaped quote must not end the text, which the last two rows try from both
  // sides. Refusal by depth keeps a long run of brackets from becoming equally deep recursion.
  const Case kCases[] = {
      {"object", R"({"a":1})", true},
      {"array", "[1,2]", true},
      {"bare number", " 42 ", true},
      {"empty", "", false},
      {"unclosed", "{\"a\":1", false},
      {"trailing text", "{} x", false},
      {"bad literal", "nul", false},
      {"invalid utf-8", "\"\xff\"", false},
      {"two values", "1 2", false},
      {"deep but allowed", std::string(200, '[') + std::string(200, ']'), true},
      {"too deep", std::string(300, '[') + std::string(300, ']'), false},
      {"hostile depth", std::string(100000, '['), false},
      // 256 levels are read; a value inside a 257th is not, as before.
      {"deepest allowed", std::string(256, '[') + "1" + std::string(256, ']'), true},
      {"one level too deep", std::string(257, '[') + "1" + std::string(257, ']'), false},
      {"brackets inside texts", "[\"" + std::string(300, '[') + "\\\"{\"]", true},
      {"too deep after a text", "[\"]\\\"\"," + std::string(300, '[') + std::string(301, ']'), false},
  };
  for (const Case& c : kCases) {
    std::string error;
    const auto value = json::Parse(c.text, &error);
    EXPECT_EQ(value.has_value(), c.ok) << c.name;
    // The reason is filled exactly when parsing fails; a new string for each row keeps an older
    // reason from showing.
    EXPECT_EQ(error.empty(), c.ok) << c.name << ": " << error;
  }
  std::string error;
  // The text is valid JSON, but its top level is an array, so the reason has to name the object
  // that was wanted.
  EXPECT_FALSE(json::TryParseObject("[1,2]", &error));
  EXPECT_NE(error.find("object"), std::string::npos) << error;
  EXPECT_TRUE(json::TryParseObject(R"({"a":[1]})"));
}

TEST(Json, WholeNumberTable) {
  struct Case {
    const char* json;
    std::optional<int> asInt;
    std::optional<int64_t> asLong;
  };
  constexpr int64_t kBig = 9223372036854775807;
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is checked after
  // rounding, so 2147483647.4 fits an int and 2147483647.5 doesn't. The largest 64-bit value must
  // come through exactly, also from a text, which a detour through double would spoil. As a
  // double, 9.2233720368547758e18 is 2^63, one too many. Null counts as 0, but an empty text is
  // refused.
  const Case kCases[] = {
      {"42", 42, 42},
      {"-7", -7, -7},
      {"2.5", 2, 2},
      {"3.5", 4, 4},
      {"-2.5", -2, -2},
      {"-3.5", -4, -4},
      {"2.4999", 2, 2},
      {"1e3", 1000, 1000},
      {R"("42")", 42, 42},
      {R"(" 42 ")", 42, 42},
      {R"("+5")", 5, 5},
      {R"("2.5")", 2, 2},
      {R"("-1.5e1")", -15, -15},
      {R"("true")", 1, 1},
      {R"(" FALSE ")", 0, 0},
      {"true", 1, 1},
      {"false", 0, 0},
      {"null", 0, 0},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483647 - 1, -2147483648LL},
      {"2147483647.4", 2147483647, 2147483647},
      {"2147483647.5", std::nullopt, 2147483648LL},
      {"2147483648", std::nullopt, 2147483648LL},
      {"9223372036854775807", std::nullopt, kBig},
      {R"("9223372036854775807")", std::nullopt, kBig},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"9.2233720368547758e18", std::nullopt, std::nullopt},
      {"1e300", std::nullopt, std::nullopt},
      {R"("abc")", std::nullopt, std::nullopt},
      {R"("")", std::nullopt, std::nullopt},
      {R"("0x10")", std::nullopt, std::nullopt},
      {R"("1,000")", std::nullopt, std::nullopt},
      {R"("NaN")", std::nullopt, std::nullopt},
      {R"("inf")", std::nullopt, std::nullopt},
      {R"("4 2")", std::nullopt, std::nullopt},
      {"[]", std::nullopt, std::nullopt},
      {"{}", std::nullopt, std::nullopt},
  };
  for (const Case& c : kCases) {
    const Json v = J(c.json);
    EXPECT_EQ(json::TryToInt(v), c.asInt) << c.json;
    EXPECT_EQ(json::TryToLong(v), c.asLong) << c.json;
  }
}

TEST(Json, FallbackAndReason) {
  // Starts as true so that the first failure has to write it, and the success after it has to set
  // it back.
  bool ok = true;
  EXPECT_EQ(json::ToInt(J(R"("abc")"), -1, &ok), -1);
  EXPECT_FALSE(ok);
  EXPECT_EQ(json::ToInt(J("7"), -1, &ok), 7);
  EXPECT_TRUE(ok);
  EXPECT_EQ(json::ToLong(J("{}"), 9), 9);
  EXPECT_DOUBLE_EQ(json::ToDouble(J("[1]"), 0.5), 0.5);
  EXPECT_TRUE(json::ToBool(J(R"("maybe")"), true));
  std::string error;
  EXPECT_FALSE(json::TryToInt(J(R"("abc")"), &error));
  // The reason quotes the refused value and names the wanted type.
  EXPECT_NE(error.find("\"abc\""), std::string::npos) << error;
  EXPECT_NE(error.find("int"), std::string::npos) << error;
}

TEST(Json, DoubleTable) {
  struct Case {
    const char* json;
    std::optional<double> value;
  };
  // The comparison is exact. 18446744073709551615 has no double of its own and becomes the
  // nearest, 2^64. A text too large for a double is refused, not turned into infinity.
  const Case kCases[] = {
      {"1.5", 1.5},          {"-3", -3.0},          {R"(" -2e-3 ")", -0.002}, {R"("7")", 7.0},
      {R"("True")", 1.0},    {"false", 0.0},        {"null", 0.0},            {"18446744073709551615", 1.8446744073709552e19},
      {R"("nan")", std::nullopt}, {R"("1.5x")", std::nullopt}, {R"("1e999")", std::nullopt}, {"[]", std::nullopt},
  };
  for (const Case& c : kCases) EXPECT_EQ(json::TryToDouble(J(c.json)), c.value) << c.json;
}

TEST(Json, BoolTable) {
  struct Case {
    const char* json;
    std::optional<bool> value;
  };
  // Numbers are tested against zero as they are, without rounding first: -0.5 is true although it
  // would round to 0. A text may hold a number too, so "0.0" is false, while an empty text has no
  // answer.
  const Case kCases[] = {
      {"true", true},           {"false", false},         {"0", false},           {"2", true},
      {"0.0", false},           {"-0.5", true},           {R"("True")", true},    {R"(" false ")", false},
      {R"("1")", true},         {R"("0")", false},        {R"("0.0")", false},    {"null", false},
      {R"("yes")", std::nullopt}, {R"("")", std::nullopt}, {"[]", std::nullopt}, {R"({"a":1})", std::nullopt},
  };
  for (const Case& c : kCases) EXPECT_EQ(json::TryToBool(J(c.json)), c.value) << c.json;
}

TEST(Json, TextTable) {
  struct Case {
    const char* json;
    const char* text;
  };
  // A whole double loses its fraction, so 2.0 prints as 2, and true prints as True with a capital.
  // The largest unsigned 64-bit value is written in full, which a signed integer or a double could
  // not do. Objects and arrays come out as their JSON text.
  const Case kCases[] = {
      {R"("abc")", "abc"},
      {R"("")", ""},
      {"42", "42"},
      {"-7", "-7"},
      {"18446744073709551615", "18446744073709551615"},
      {"0.25", "0.25"},
      {"2.0", "2"},
      {"1e21", "1E+21"},
      {"true", "True"},
      {"false", "False"},
      {"null", ""},
      {R"({"a":1,"b":[1,"x"]})", R"({"a":1,"b":[1,"x"]})"},
      {"[]", "[]"},
  };
  for (const Case& c : kCases) EXPECT_EQ(json::ToString(J(c.json)), c.text) << c.json;
  std::string error;
  // TryToString refuses null, which ToString turns into empty text, so a caller can tell null from
  // "".
  EXPECT_FALSE(json::TryToString(J("null"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(json::TryToString(J("3")), "3");
}

TEST(Json, DumpSurvivesBadUtf8) {
  Json value = Json::object();
  // The byte FF can't occur in UTF-8. Dump writes the replacement character U+FFFD, bytes EF BF
  // BD, in its place and doesn't fail.
  value["name"] = std::string("a\xff");
  EXPECT_EQ(json::Dump(value), "{\"name\":\"a\xEF\xBF\xBD\"}");
  EXPECT_EQ(json::ToString(value), json::Dump(value));
}

}  // namespace
}  // namespace eng
