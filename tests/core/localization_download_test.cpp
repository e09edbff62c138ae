// Newer texts from the translation service, fetched at start-up from the
// stand-in service of tovalin-backend: nothing without a token, stamps that
// differ and stamps that match, failed requests, and a token that never
// reaches a log.
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/app/main.h"
#include "core/core_fixture.h"
#include "core/text/localization_manager.h"
#include "engine/base/json.h"
#include "engine/scene/resources.h"
#include "support/backend_process.h"

namespace {

using eng::LogLevel;
using L = LocalizationManager;

// The same token goes into the service's term file and into the client's settings, so requests are
// accepted by default. It is also the text ExpectTokenNowhere searches both logs for, so it must
// stay distinctive enough not to turn up there by chance.
constexpr char kToken[] = "tr-secret-4711";
constexpr char kProject[] = "7";

// Each test writes the service's term file, starts the service, configures the client and then
// starts the game, in that order. The service is given the path of the term file when it starts,
// Configure needs the running service's address, and Main's start-up already performs the first
// check.
class LocalizationDownloadTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    std::filesystem::create_directories(resources / "Localization");
    // The packaged files carry texts but no update stamps, so both languages begin with an empty
    // stamp. "quit" is never offered by the service, which lets a test see that a download leaves
    // other packaged terms alone.
    test::WriteText(resources / "Localization/Tovalin_2_English.json", R"({"play": "Play", "quit": "Quit"})");
    test::WriteText(resources / "Localization/Tovalin_2_Spanish.json", R"({"play": "Jugar", "quit": "Salir"})");
    eng::Resources::SetRootFolderForTests(resources.path());
    L::ResetForTests();
  }
  void TearDown() override {
    Main::Instance = nullptr;
    L::ResetForTests();
    eng::Resources::SetRootFolderForTests("");
    backend.reset();
    CoreTest::TearDown();
  }

  // The term file the stand-in service answers from.
  void WriteTerms(const eng::Json& languages, const eng::Json& terms, const std::string& token = kToken) {
    // Project and languages are written as given, and the token defaults to the one the client
    // sends. Passing another token makes the service refuse the client. The file can be rewritten
    // while the service runs, which is how a test publishes a newer stamp.
    const eng::Json file = {{"project_id", kProject}, {"api_token", token}, {"languages", languages}, {"terms", terms}};
    test::WriteText(folder / "terms.json", eng::json::Dump(file));
  }
  void StartService() {
    backend = std::make_unique<test::BackendProcess>(std::vector<std::string>{
        "--state", folder / "backend.json", "--log", folder / "backend.log", "--terms", folder / "terms.json"});
    ASSERT_GT(backend->port(), 0);
  }
  // The client's translation settings, as a deployment configures them.
  void Configure(const std::string& token) {
    // The root address belongs to the running service process, so this has to come after
    // StartService, and also before any Stop.
    const std::string url = "translation_api_url=" + backend->rootUrl() + "/translations/";
    const std::string project = std::string("translation_project_id=") + kProject;
    const std::string tokenOption = "translation_api_token=" + token;
    ASSERT_TRUE(eng::ClientConfig::SetFromCommandLine(url));
    ASSERT_TRUE(eng::ClientConfig::SetFromCommandLine(project));
    ASSERT_TRUE(eng::ClientConfig::SetFromCommandLine(tokenOption));
  }
  // The game starts: Main's start-up imports the texts and checks for newer ones.
  void StartGame() {
    // The counter is attached before Main exists, because start-up itself raises OnLocalize. A
    // plain start with packaged texts therefore leaves raised at 1, and a download that brings
    // something makes it 2.
    L::OnLocalize.Add(nullptr, "count", [this] { ++raised; });
    main = host->CreateObject("Main")->AddComponent<Main>();
  }

  // Frames run until `done` holds or a generous wall-clock deadline passes.
  bool WaitFor(const std::function<bool()>& done) {
    // The deadline only bounds a failing run, as the loop ends as soon as the condition holds. The
    // condition is evaluated once more at the end, so a result that arrives in the very last frame
    // still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      host->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Lets the client run a while when nothing is expected to happen.
  void RunFrames(int frames) {
    // Every frame sleeps for 2 ms, so 60 frames give the separate service process at least 120 ms
    // to receive and log a request that should not have been sent.
    for (int i = 0; i < frames; ++i) {
      host->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::string BackendLog() const {
    // The file is read afresh on each call because the service keeps appending to it. If it cannot
    // be opened the result is an empty string, and ServiceRequests then counts 0.
    std::ifstream in(folder / "backend.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int ServiceRequests(const std::string& what) const {
    const std::string text = BackendLog();
    int n = 0;
    // This counts matching text, not parsed requests. An empty argument matches every translation
    // line, and "languages/list" also matches "languages/list refused". The search resumes one
    // character after each hit, so no line is counted twice.
    for (size_t at = text.find("[Translations] " + what); at != std::string::npos;
         at = text.find("[Translations] " + what, at + 1)) {
      ++n;
    }
    return n;
  }
  // The check as the start-up runs it, again, on the same Main.
  void CheckAgain() { L::CheckForNewestLocalizedTerms(false); }
  void ExpectTokenNowhere() {
    for (const auto& line : log().lines()) EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
    EXPECT_EQ(BackendLog().find(kToken), std::string::npos);
  }
  // A term's text in another language; the two switches are not counted.
  std::string TextIn(int language, const char* term) {
    // Every accepted SetCurrentLanguage raises OnLocalize, so looking at another language would
    // add two to the counter. Both the language and the counter are put back, which keeps later
    // checks of raised valid.
    const int was = L::GetCurrentLangaugeIndex();
    const int counted = raised;
    L::SetCurrentLanguage(language);
    std::string text = L::getLocalizationNoWarning(term);
    L::SetCurrentLanguage(was);
    raised = counted;
    return text;
  }
  std::string Stamp(const char* code) {
    for (const auto& [c, terms] : L::GetLocalizationData().Languages) {
      if (c == code) return terms.LastUpdated;
    }
    // A language missing from the store gives a different answer from one that is present with an
    // empty stamp, which comes back as "".
    return "<none>";
  }

  test::TempFolder resources;
  std::unique_ptr<test::BackendProcess> backend;
  Main* main = nullptr;
  int raised = 0;
};

TEST_F(LocalizationDownloadTest, WithoutATokenNothingIsSent) {
  WriteTerms(eng::Json::array({{{"code", "en"}, {"name", "English"}, {"updated", "2027-01-01 10:00:00"}}}),
             {{"en", {{"play", "Play now"}}}});
  StartService();
  Configure("");

  StartGame();
  // The service does hold a newer text, "Play now", so a request sent by mistake would show up in
  // its log or in the lookup below.
  RunFrames(60);

  const int checking = log().IndexOf("Checking for newest localized terms");
  ASSERT_GE(checking, 0);
  EXPECT_EQ(log().IndexOf("No POEditorAPIToken set, will use local value"), checking + 1);
  EXPECT_EQ(ServiceRequests(""), 0) << BackendLog();
  EXPECT_EQ(raised, 1) << "only the start-up's own OnLocalize";
  EXPECT_EQ(L::getLocalization("play"), "Play");
  EXPECT_EQ(L::Langauges, (std::vector<std::string>{"en", "es"}));
}

TEST_F(LocalizationDownloadTest, ChangedStampsAreDownloadedInListOrderAndMatchingOnesAreNot) {
  WriteTerms(eng::Json::array({{{"code", "en"}, {"name", "English"}, {"updated", "2027-01-01 10:00:00"}},
                               {{"code", "es"}, {"name", "Spanish"}, {"updated", "2027-01-01 11:00:00"}},
                               {{"code", "fr"}, {"name", "French"}, {"updated", "2027-01-01 12:00:00"}}}),
             {{"en", {{"play", "Play now"}, {"news", "Fresh"}}},
              {"es", {{"play", "Juega ya"}}},
              {"fr", {{"play", "Jouer"}, {"news", "Nouveau"}}}});
  StartService();
  Configure(kToken);

  // Start-up: every packaged stamp is empty, so all three languages come.
  StartGame();
  // This line marks the end of the whole download, so the order, texts and counts below can be
  // checked without further waiting.
  ASSERT_TRUE(WaitFor([&] { return log().Contains("Got new localized terms from web, will update values"); }));
  const int en = log().IndexOf("Request terms for language: en");
  const int es = log().IndexOf("Request terms for language: es");
  const int fr = log().IndexOf("Request terms for language: fr");
  // IndexOf gives -1 for a line that is not there. With en known to be present, the chain en < es
  // < fr also proves that the other two requests were logged.
  ASSERT_GE(en, 0);
  EXPECT_LT(en, es);
  EXPECT_LT(es, fr);
  EXPECT_LT(log().IndexOf("Added the new language: fr"), fr) << "a new language is added before its terms are asked for";
  EXPECT_EQ(raised, 2) << "start-up's OnLocalize, then one for the whole download";
  EXPECT_EQ(L::Langauges, (std::vector<std::string>{"en", "es", "fr"}));
  EXPECT_EQ(TextIn(0, "play"), "Play now");
  EXPECT_EQ(TextIn(0, "quit"), "Quit") << "a term the service lacks keeps its packaged text";
  EXPECT_EQ(TextIn(0, "news"), "Fresh") << "a term the packaged files lack is added";
  EXPECT_EQ(TextIn(1, "play"), "Juega ya") << "overwritten for that language only";
  EXPECT_EQ(TextIn(1, "news"), "Fresh") << "no Spanish text: the English one";
  EXPECT_EQ(TextIn(2, "play"), "Jouer");
  EXPECT_EQ(Stamp("es"), "2027-01-01 11:00:00");
  EXPECT_EQ(ServiceRequests("terms/list"), 3);

  // The same stamps again: nothing is downloaded and OnLocalize stays quiet.
  int from = static_cast<int>(log().lines().size());
  CheckAgain();
  // The count covers the whole log. That works because the first check downloaded all three
  // languages and so left no such line, which makes three lines one for each language of this
  // second check.
  ASSERT_TRUE(WaitFor([&] { return log().Count("as it is up to date") >= 3; }));
  RunFrames(10);
  EXPECT_TRUE(log().Contains("Did not request terms for language: es, as it is up to date"));
  EXPECT_EQ(log().IndexOf("Request terms for language: ", from), -1);
  EXPECT_EQ(raised, 2);
  // Two checks mean two language lists, while the term requests stay at the three made by the
  // first check.
  EXPECT_EQ(ServiceRequests("languages/list"), 2);
  EXPECT_EQ(ServiceRequests("terms/list"), 3);

  // Spanish changes at the service: only Spanish comes again.
  WriteTerms(eng::Json::array({{{"code", "en"}, {"name", "English"}, {"updated", "2027-01-01 10:00:00"}},
                               {{"code", "es"}, {"name", "Spanish"}, {"updated", "2027-01-02 09:30:00"}},
                               {{"code", "fr"}, {"name", "French"}, {"updated", "2027-01-01 12:00:00"}}}),
             {{"en", {{"play", "Play now"}, {"news", "Fresh"}}},
              {"es", {{"play", "Juega ahora"}}},
              {"fr", {{"play", "Jouer"}, {"news", "Nouveau"}}}});
  from = static_cast<int>(log().lines().size());
  CheckAgain();
  // The same line is already in the log from the first download, so the search must begin at from
  // or the wait would end at once.
  ASSERT_TRUE(WaitFor([&] { return log().IndexOf("Got new localized terms from web", from) >= 0; }));
  EXPECT_GE(log().IndexOf("Request terms for language: es", from), 0);
  EXPECT_EQ(log().IndexOf("Request terms for language: en", from), -1);
  EXPECT_EQ(log().IndexOf("Request terms for language: fr", from), -1);
  EXPECT_EQ(raised, 3);
  EXPECT_EQ(TextIn(1, "play"), "Juega ahora");
  EXPECT_EQ(Stamp("es"), "2027-01-02 09:30:00");
  ExpectTokenNowhere();
}

TEST_F(LocalizationDownloadTest, AFailedLanguageKeepsItsTextsAndIsNotAskedForAgainThisRun) {
  // German is listed but has no terms at the service: its download fails.
  WriteTerms(eng::Json::array({{{"code", "de"}, {"name", "German"}, {"updated", "2027-01-01 09:00:00"}},
                               {{"code", "en"}, {"name", "English"}, {"updated", "2027-01-01 10:00:00"}}}),
             {{"en", {{"play", "Play now"}}}});
  StartService();
  Configure(kToken);

  StartGame();
  ASSERT_TRUE(WaitFor([&] { return log().Contains("Got new localized terms from web, will update values"); }));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Failed Getting Terms for Language[de]: "));
  // The failure is logged before the next language is requested, so languages are fetched one
  // after another and a failed one does not stop the rest.
  EXPECT_LT(log().IndexOf("Failed Getting Terms for Language[de]: "), log().IndexOf("Request terms for language: en"));
  EXPECT_EQ(raised, 2) << "OnLocalize still comes at the end";
  EXPECT_EQ(TextIn(0, "play"), "Play now");
  EXPECT_EQ(Stamp("de"), "2027-01-01 09:00:00") << "the stamp was set before the download";
  // A new language is appended to the client's own list even though the service names German
  // first. English keeps index 0, which the lookup of "play" above relies on.
  EXPECT_EQ(L::Langauges, (std::vector<std::string>{"en", "es", "de"}));

  const int from = static_cast<int>(log().lines().size());
  CheckAgain();
  // The second check reports two languages, German and English. Spanish is not in the service's
  // list, so it gets no line. German counts as up to date because its stamp was stored although
  // its download failed.
  ASSERT_TRUE(WaitFor([&] { return log().Count("as it is up to date") >= 2; }));
  EXPECT_EQ(log().IndexOf("Request terms for language: de", from), -1);
  EXPECT_EQ(raised, 2);
  ExpectTokenNowhere();
}

TEST_F(LocalizationDownloadTest, AFailedLanguageListChangesNothing) {
  // The service knows another token: the list is refused.
  WriteTerms(eng::Json::array({{{"code", "en"}, {"name", "English"}, {"updated", "2027-01-01 10:00:00"}}}),
             {{"en", {{"play", "Play now"}}}}, "some-other-token");
  StartService();
  Configure(kToken);

  StartGame();
  ASSERT_TRUE(WaitFor([&] { return log().Contains("Failed Finding Languages: "); }));
  // The extra frames give a wrongly continued download time to log a request or raise OnLocalize
  // before their absence is checked.
  RunFrames(10);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Failed Finding Languages: "));
  EXPECT_FALSE(log().Contains("Request terms for language: "));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(L::getLocalization("play"), "Play");
  EXPECT_EQ(Stamp("en"), "");
  // The list was asked for once and refused, with no second attempt during the frames run here.
  EXPECT_EQ(ServiceRequests("languages/list refused"), 1);
  ExpectTokenNowhere();
}

TEST_F(LocalizationDownloadTest, AServiceThatIsNotThereIsAFailedList) {
  WriteTerms(eng::Json::array(), eng::Json::object());
  StartService();
  Configure(kToken);
  // Stopping comes after Configure, so the client holds a well-formed address at which nothing
  // answers any more. The failure then comes from the connection and not from missing settings.
  backend->Stop();

  StartGame();
  ASSERT_TRUE(WaitFor([&] { return log().Contains("Failed Finding Languages: "); }));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(L::Langauges, (std::vector<std::string>{"en", "es"}));
  ExpectTokenNowhere();
}

}  // namespace
