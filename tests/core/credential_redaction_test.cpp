// Credentials never reach the log, wherever they sit in a logged text.
#include "core/net/credential_redaction.h"

#include "core/data/pref_keys.h"
#include "core_fixture.h"

namespace {

using coretest::CoreTest;

TEST_F(CoreTest, RedactionMasksCredentialsWhereverTheySit) {
  eng::SavedSettings::SetString(PrefKeys::PlayerToken, "saved-player-token");
  struct Case {
    const char* text;
    const char* secret;
    const char* kept;
  };
  const Case cases[] = {
      {R"({"token": "abc123", "lives": 2})", "abc123", R"("lives":2)"},
      {R"({"a": {"b": [{"auth_token": "deep-secret"}]}})", "deep-secret", R"("b":[)"},
      {R"({"error": "", "result": "{\"auth_token\":\"inner-secret\",\"lives\":3}"})", "inner-secret", "lives"},
      {R"({"verification_code": 123456})", "123456", "verification_code"},
      {R"(oops "token": "loose-secret", more)", "loose-secret", "oops"},
      {R"(cut {\"auth_token\":\"escaped-secret\",)", "escaped-secret", "cut"},
      {R"({"note": "the saved-player-token is here"})", "saved-player-token", "is here"},
      {"plain saved-player-token text", "saved-player-token", "plain"},
      // Pairs escaped inside a string that is not JSON itself.
      {R"({"error":"Bad request: {\"token\":\"ab12cd34ef\"}"})", "ab12cd34ef", "Bad request"},
      // A value never closed, and one after an earlier broken pair.
      {R"(oops "token": "ab12cd34ef)", "ab12cd34ef", "oops"},
      {R"(x "token": "first "auth_token": "ab12cd34ef)", "ab12cd34ef", "x "},
      // Bare values, "=" and the header's name.
      {"token=ab12cd34ef&lives=2", "ab12cd34ef", "token="},
      {"Authorization: ab12cd34ef, next", "ab12cd34ef", "next"},
      {R"(verification_code = 55667788})", "55667788", "verification_code"},
      // Two levels of escaping: a JSON text inside a string inside a string.
      {R"(x "{\"a\":\"{\\\"token\\\":\\\"ab12cd34ef\\\"}\"}")", "ab12cd34ef", "x "},
      // A value that holds another pair running further.
      {R"(token= "token": "ab12cd34ef" end)", "ab12cd34ef", "end"},
      {"token: token: ab12cd34ef end", "ab12cd34ef", "end"},
      // A key that is loose text itself.
      {R"({"token: ab12cd34ef": 1})", "ab12cd34ef", "token"},
      // Credentials in the battle-mode text the issue saw crash the game.
      {R"({"settings":{"battlemode":{"sub_text":"\"token\": \"ab12cd34ef"}}})", "ab12cd34ef", "sub_text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string out = RedactCredentials(c.text);
    EXPECT_EQ(out.find(c.secret), std::string::npos) << out;
    EXPECT_NE(out.find(c.kept), std::string::npos) << out;
  }
}

TEST_F(CoreTest, RedactionLeavesWordsThatOnlyContainAKeyAlone) {
  const char* kept[] = {"tokens: 3", "my_token: 4", "tokenize=5", "the token is fine", "auth_token_count: 7"};
  for (const char* text : kept) EXPECT_EQ(RedactCredentials(text), text);
}

// The old scan recursed once per character and overflowed the stack on long
// unclosed values; the scan must take them in its stride, in any wrapping.
TEST_F(CoreTest, RedactionOfHugeUnclosedValuesNeitherCrashesNorLeaks) {
  const std::string letters(300000, 'a');
  const std::string texts[] = {
      "oops \"token\": \"" + letters,
      "<html>upstream error \"token\": \"" + letters,
      R"({"state":0,"settings":{"battlemode":{"enabled":false,"sub_text":"\"token\": \")" + letters + "\"}}}",
  };
  for (const std::string& text : texts) {
    const std::string out = RedactCredentials(text);
    EXPECT_EQ(out.find("aaaa"), std::string::npos) << out.substr(0, 200);
  }
}

// Values full of keys must not make the scan go back over them.
TEST_F(CoreTest, RedactionOfValuesFullOfKeysStaysLinear) {
  std::string bare;
  std::string quoted;
  for (int i = 0; i < 100000; ++i) {
    bare += "token=";
    quoted += "\"token\": \"";
  }
  EXPECT_EQ(RedactCredentials(bare + "ab12cd34ef").find("ab12cd34ef"), std::string::npos);
  EXPECT_EQ(RedactCredentials(quoted + "ab12cd34ef").find("ab12cd34ef"), std::string::npos);
}

TEST_F(CoreTest, ParseErrorsLeaveOutTheInputTheyQuote) {
  std::string why;
  ASSERT_FALSE(eng::json::Parse(R"({"token":"ab12cd34ef)", &why));
  ASSERT_NE(why.find("ab12cd34ef"), std::string::npos) << "the reader no longer quotes its input: " << why;
  const std::string shown = RedactParseError(why);
  EXPECT_EQ(shown.find("ab12cd34ef"), std::string::npos) << shown;
  EXPECT_NE(shown.find("parse error"), std::string::npos) << shown;
}

TEST_F(CoreTest, SavedValuesStayMaskedWhenTheMaskSpellsThemAgain) {
  eng::SavedSettings::SetString(PrefKeys::AuthToken, "a***");
  EXPECT_EQ(RedactCredentials("xaa***a***").find("a***"), std::string::npos);
}

}  // namespace
