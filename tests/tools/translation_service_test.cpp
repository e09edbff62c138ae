// The stand-in translation service of tovalin-backend: its two list requests
// answered from the term file, and the refusals a client must tell apart.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/loopback_client.h"
#include "support/backend_process.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

// Starts a real backend process for each test, with a fresh folder holding its term file, state
// and log, and talks to it over HTTP on the loopback address. The fixture writes the terms first,
// then starts the server and then the client, and Post turns each answer into a status and a
// parsed body. One test reads the two successful lists; the other sends requests that must fail
// and then searches the server's log for the token.
class TranslationServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The gaps in this data are what the tests check: Spanish has a text for one of the two terms,
    // and German is listed as a language but has no entry under the terms.
    test::WriteText(folder / "terms.json", json{{"project_id", "7"},
                                               {"api_token", "tok-1"},
                                               {"languages", json::array({{{"code", "en"}, {"name", "English"}, {"updated", "A"}},
                                                                          {{"code", "es"}, {"name", "Spanish"}, {"updated", "B"}},
                                                                          {{"code", "de"}, {"name", "German"}, {"updated", "C"}}})},
                                               {"terms", {{"en", {{"play", "Play"}, {"quit", "Quit"}}}, {"es", {{"play", "Jugar"}}}}}}
                                                  .dump());
    server = std::make_unique<test::BackendProcess>(std::vector<std::string>{
        "--state", folder / "state.json", "--log", folder / "backend.log", "--terms", folder / "terms.json"});
    ASSERT_GT(server->port(), 0);
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    test::GenerousTimeouts(*client);
  }

  // A multipart POST, as the game sends it; the status and the parsed body.
  std::pair<int, json> Post(const std::string& path, const httplib::MultipartFormDataItems& items) {
    auto res = client->Post(("/translations/v2/" + path).c_str(), items);
    // No answer at all gives status 0, which no expected status equals, so the caller's check
    // fails instead of a missing result being read.
    if (!res) return {0, json()};
    return {res->status, json::parse(res->body, nullptr, false)};
  }

  // Declared first so that it is destroyed last: the server, which writes its state and log in
  // here, goes before the folder does.
  test::TempFolder folder;
  std::unique_ptr<test::BackendProcess> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(TranslationServiceTest, ListsLanguagesWithStampsAndTermsWithTheirTexts) {
  auto [status, body] = Post("languages/list", {{"api_token", "tok-1", "", ""}, {"id", "7", "", ""}});
  ASSERT_EQ(status, 200) << body.dump();
  EXPECT_EQ(body["response"]["status"], "success");
  const json& languages = body["result"]["languages"];
  ASSERT_EQ(languages.size(), 3u);
  EXPECT_EQ(languages[1]["code"], "es");
  EXPECT_EQ(languages[1]["updated"], "B");
  // Only play has a Spanish text, so the count is 1 although the project has 2 terms.
  EXPECT_EQ(languages[1]["translations"], 1);

  auto [termsStatus, terms] =
      Post("terms/list", {{"api_token", "tok-1", "", ""}, {"id", "7", "", ""}, {"language", "es", "", ""}});
  ASSERT_EQ(termsStatus, 200) << terms.dump();
  const json& list = terms["result"]["terms"];
  ASSERT_EQ(list.size(), 2u) << "every term of the project";
  EXPECT_EQ(list[0]["term"], "play");
  EXPECT_EQ(list[0]["translation"]["content"], "Jugar");
  EXPECT_EQ(list[1]["term"], "quit");
  EXPECT_EQ(list[1]["translation"]["content"], "") << "untranslated: an empty text";

  // The url-encoded form is read the same way.
  auto res = client->Post("/translations/v2/languages/list", httplib::Params{{"api_token", "tok-1"}, {"id", "7"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(TranslationServiceTest, Refusals) {
  struct Case {
    const char* name;
    const char* path;
    httplib::MultipartFormDataItems items;
    int status;
  };
  // A bad or absent token gives 401; with the right token, an unknown project or a language
  // without terms gives 404. German and French fail the same way, though only German is in the
  // language list.
  const Case cases[] = {
      {"no token", "languages/list", {{"id", "7", "", ""}}, 401},
      {"wrong token", "terms/list", {{"api_token", "x", "", ""}, {"id", "7", "", ""}, {"language", "en", "", ""}}, 401},
      {"another project", "languages/list", {{"api_token", "tok-1", "", ""}, {"id", "8", "", ""}}, 404},
      {"listed without terms", "terms/list",
       {{"api_token", "tok-1", "", ""}, {"id", "7", "", ""}, {"language", "de", "", ""}}, 404},
      {"not listed", "terms/list", {{"api_token", "tok-1", "", ""}, {"id", "7", "", ""}, {"language", "fr", "", ""}},
       404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [status, body] = Post(c.path, c.items);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(body["response"]["status"], "fail") << body.dump();
  }
  // The server is still running here; Backend::Log flushes after each line, so the file already
  // holds what was logged.
  std::ifstream in(folder / "backend.log");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(log.find("tok-1"), std::string::npos) << "the token is never logged";
}

}  // namespace
