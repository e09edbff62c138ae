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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string out = RedactCredentials(c.text);
    EXPECT_EQ(out.find(c.secret), std::string::npos) << out;
    EXPECT_NE(out.find(c.kept), std::string::npos) << out;
  }
}

}  // namespace
