// The localization store: lookups and their fallbacks, the packaged files,
// the start-up load with its saved language and cache, and language changes.
#include "core/text/localization_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/base/saved_settings.h"
#include "support/temp_folder.h"

namespace {

using eng::LogLevel;
using eng::SavedSettings;

// The looked-up term follows this prefix in the log. Tests append it to expect one particular
// warning, or use the prefix alone to show that no lookup warned.
constexpr char kWarning[] = "There is no localization term for: ";
constexpr char kBadMember[] = "Could not parse localization for key: ";

// Pins the system language for one test and restores the environment after.
class ScopedSystemLanguage {
 public:
  // All four variables are saved and removed before LANGUAGE is set, so the machine's own locale
  // cannot influence the result. Instances may be nested: the fixture pins en_US, a test may pin
  // es_MX inside it, and leaving the inner scope brings en_US back.
  explicit ScopedSystemLanguage(const char* language) {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The text is copied because the pointer from getenv may stop being valid once the
      // environment changes. An empty optional records that a variable was not set, which differs
      // from being set to an empty text.
      mSaved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setenv("LANGUAGE", language, 1);
  }
  ~ScopedSystemLanguage() {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      // A variable that did not exist before is removed again instead of being left behind with an
      // empty value.
      if (mSaved[i]) {
        setenv(kNames[i], mSaved[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // Entry i belongs to kNames[i], and the destructor depends on that order.
  std::vector<std::optional<std::string>> mSaved;
};

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved settings hold both the chosen language and the cached terms, so each test gets its own
    // folder for them. A leftover from another test would otherwise change what start-up loads.
    ASSERT_TRUE(SavedSettings::ResetForTests(mSettings.path()));
    std::filesystem::create_directories(mResources / "Localization");
    eng::Resources::SetRootFolderForTests(mResources.path());
    LocalizationManager::ResetForTests();
    LocalizationManager::OnLocalize.Add(nullptr, "count", [this] { ++mRaised; });
  }
  void TearDown() override {
    LocalizationManager::ResetForTests();
    eng::Resources::SetRootFolderForTests("");
  }

  // SetUp creates only the folder. A test that does not call this runs without packaged files,
  // which is what the tests for missing files depend on.
  void WritePackaged(const std::string& english, const std::string& spanish) {
    test::WriteText(mResources / "Localization/Tovalin_2_English.json", english);
    test::WriteText(mResources / "Localization/Tovalin_2_Spanish.json", spanish);
  }

  // Switches language the way the settings screen does.
  static void UseLanguage(int index) {
    // A valid index is also saved under "LanguageSettings" and raises OnLocalize, so mRaised moves
    // with each call.
    LocalizationManager::SetCurrentLanguage(index);
  }

  test::TempFolder mSettings;
  test::TempFolder mResources;
  // English is the default here, so tests that import without a saved language start at index 0 on
  // any machine.
  ScopedSystemLanguage mSystem{"en_US"};
  eng::LogCapture mLog;
  int mRaised = 0;
};

// --- lookups -------------------------------------------------------------

struct LookupCase {
  const char* name;
  int language;
  const char* term;
  // Argument i replaces the placeholder with number i. A null argument stands for an absent one,
  // whose placeholder is removed instead of kept.
  std::initializer_list<LocalizationArg> args;
  const char* expected;
  bool warns;
};

TEST_F(LocalizationTest, LookupTable) {
  LocalizationManager::UpdateTerm("greet", "en", "Hello");
  LocalizationManager::UpdateTerm("greet", "es", "Hola");
  LocalizationManager::UpdateTerm("only_en", "en", "English only");
  // An empty Spanish text is stored on purpose, to tell it apart from no Spanish text at all, as
  // with "empty_en". Both lead to the English text.
  LocalizationManager::UpdateTerm("only_en", "es", "");
  LocalizationManager::UpdateTerm("no_en", "es", "Solo en español");
  LocalizationManager::UpdateTerm("blank_es", "es", "");
  LocalizationManager::UpdateTerm("empty_en", "en", "");
  // Arguments are matched by number and not by position, so A and B give "B and A and B". With A
  // alone, {1} has no argument and stays in the text.
  LocalizationManager::UpdateTerm("order", "en", "{1} and {0} and {1}");
  // Placeholders are replaced in rising order on the text as it stands by then. With "{1}" and
  // "B", "{0}-{1}" becomes "{1}-{1}" and then "B-B". With "A" and "{0}" it becomes "A-{1}" and
  // then "A-{0}", because {0} has already been handled.
  LocalizationManager::UpdateTerm("cascade", "en", "{0}-{1}");
  // Inserted text is not searched again for the same placeholder. Replacing {0} by "{0}" therefore
  // ends after one pass and gives "{0}{0}" instead of looping.
  LocalizationManager::UpdateTerm("repeat", "en", "{0}{0}");

  // A lookup takes the current language's text if it is not empty, otherwise the English text even
  // if that is empty, otherwise the term itself. Only the last step warns: "empty_en" gives ""
  // silently, while "blank_es" has no English entry and comes back as its own name with a warning.
  const LookupCase cases[] = {
      {"current language has a text", 1, "greet", {}, "Hola", false},
      {"english", 0, "greet", {}, "Hello", false},
      {"empty current text falls back to english", 1, "only_en", {}, "English only", false},
      {"missing current text falls back to english", 1, "empty_en", {}, "", false},
      {"no text and no english", 0, "no_en", {}, "no_en", true},
      {"empty text and no english", 1, "blank_es", {}, "blank_es", true},
      {"empty english is the answer", 0, "empty_en", {}, "", false},
      {"missing term is not substituted", 0, "Hi {0}", {"Ann"}, "Hi {0}", true},
      {"placeholders by index", 0, "order", {"A", "B"}, "B and A and B", false},
      {"no arguments keep the braces", 0, "order", {}, "{1} and {0} and {1}", false},
      {"too few arguments", 0, "order", {"A"}, "{1} and A and {1}", false},
      {"cascade into a later placeholder", 0, "cascade", {"{1}", "B"}, "B-B", false},
      {"an earlier placeholder is not revisited", 0, "cascade", {"A", "{0}"}, "A-{0}", false},
      {"absent argument removes its placeholder", 0, "cascade", {nullptr, "B"}, "-B", false},
      {"argument holding its own placeholder", 0, "repeat", {"{0}"}, "{0}{0}", false},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseLanguage(c.language);
    // Without clearing, a warning from an earlier row for the same term would satisfy or break the
    // check of this one.
    mLog.Clear();
    EXPECT_EQ(LocalizationManager::getLocalization(c.term, c.args), c.expected);
    EXPECT_EQ(mLog.Contains(LogLevel::Warning, std::string(kWarning) + c.term), c.warns);
  }
}

struct ReplaceCase {
  const char* name;
  int language;
  const char* term;
  const char* expected;
};

TEST_F(LocalizationTest, ReplacementOverloadsNeverWarn) {
  LocalizationManager::UpdateTerm("delete_body", "en", "You have {value} lives");
  LocalizationManager::UpdateTerm("delete_body", "es", "Tienes {value} vidas");
  LocalizationManager::UpdateTerm("english_only", "en", "{value} left");

  // The last row shows that an unknown term is returned before any replacement takes place, so its
  // {value} stays although a value is supplied.
  const ReplaceCase cases[] = {
      {"current language", 1, "delete_body", "Tienes 3 vidas"},
      {"english", 0, "delete_body", "You have 3 lives"},
      {"falls back to english", 1, "english_only", "3 left"},
      {"unknown term comes back as given", 1, "Opps {value}", "Opps {value}"},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseLanguage(c.language);
    mLog.Clear();
    EXPECT_EQ(LocalizationManager::getLocalization(c.term, "{value}", "3"), c.expected);
    // The single-pair and the list overload must agree on every row, and the check below covers
    // the warnings of both.
    EXPECT_EQ(LocalizationManager::getLocalization(c.term, {{"{value}", "3"}}), c.expected);
    EXPECT_FALSE(mLog.Contains(LogLevel::Warning, kWarning));
  }
}

TEST_F(LocalizationTest, MapReplacementsRunInOrder) {
  LocalizationManager::UpdateTerm("pair", "en", "{a}|{b}");
  // Each replacement works on the result of the one before, in the order given. Here "{a}|{b}"
  // becomes "{b}|{b}" and then "x|x". In the reverse order below it becomes "{a}|x" and then
  // "{b}|x", so sorting the pairs by key would break the second result.
  EXPECT_EQ(LocalizationManager::getLocalization("pair", {{"{a}", "{b}"}, {"{b}", "x"}}), "x|x");
  EXPECT_EQ(LocalizationManager::getLocalization("pair", {{"{b}", "x"}, {"{a}", "{b}"}}), "{b}|x");
  EXPECT_EQ(LocalizationManager::getLocalization("pair", "", "x"), "{a}|{b}") << "an empty old text replaces nothing";
}

TEST_F(LocalizationTest, NoWarningLookup) {
  LocalizationManager::UpdateTerm("greet", "en", "Hello");
  UseLanguage(1);
  EXPECT_EQ(LocalizationManager::getLocalizationNoWarning("greet"), "Hello");
  EXPECT_EQ(LocalizationManager::getLocalizationNoWarning("unknown"), "unknown");
  EXPECT_FALSE(mLog.Contains(kWarning));
}

TEST_F(LocalizationTest, LookupsBeforeStartUpReturnTheTerm) {
  EXPECT_EQ(LocalizationManager::getLocalization("play"), "play");
  EXPECT_TRUE(mLog.Contains(LogLevel::Warning, std::string(kWarning) + "play"));
}

TEST_F(LocalizationTest, TestLinkedKeysLogsBothTextsUnchanged) {
  LocalizationManager::TestLinkedKeys();
  // Both linked texts are unknown terms in the empty store, so each lookup warns and returns its
  // text with the placeholders untouched.
  EXPECT_EQ(mLog.Count(kWarning), 2);
  EXPECT_TRUE(mLog.Contains(LogLevel::Info, "My name is {0}, this is test number {1}"));
  EXPECT_TRUE(mLog.Contains(LogLevel::Info, "This is test number {1}, my name is {0}"));
}

// --- languages -----------------------------------------------------------

TEST_F(LocalizationTest, LanguageTags) {
  EXPECT_EQ(LocalizationManager::GetCurrentLangaugeTag(0), "en");
  EXPECT_EQ(LocalizationManager::GetCurrentLangaugeTag(1), "es");
  // English and Spanish are present before anything is loaded, so 2 is the first invalid index. A
  // bad index yields this fixed text instead of an error.
  EXPECT_EQ(LocalizationManager::GetCurrentLangaugeTag(2), "index out of range");
  EXPECT_EQ(LocalizationManager::GetCurrentLangaugeTag(-1), "index out of range");
  EXPECT_EQ(LocalizationManager::GetCurrentLangauge(), "en");
}

struct SetLanguageCase {
  const char* name;
  int index;
  int expectedIndex;
  int raised;
  bool error;
};

TEST_F(LocalizationTest, SetCurrentLanguage) {
  // Valid indexes are 0 and 1 here. The last row selects the language that is already current, and
  // this still saves the index and raises OnLocalize.
  const SetLanguageCase cases[] = {
      {"spanish", 1, 1, 1, false},
      {"one past the end", 2, 0, 0, true},
      {"negative", -1, 0, 0, true},
      {"english", 0, 0, 1, false},
  };
  for (const SetLanguageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts at index 0 with no saved settings. A refused index must therefore leave 0 in
    // place, and the default of -1 read back below shows that nothing was written.
    LocalizationManager::ResetForTests();
    LocalizationManager::OnLocalize.Add(nullptr, "count", [this] { ++mRaised; });
    ASSERT_TRUE(SavedSettings::DeleteAll());
    mRaised = 0;
    mLog.Clear();
    LocalizationManager::SetCurrentLanguage(c.index);
    EXPECT_EQ(LocalizationManager::GetCurrentLangaugeIndex(), c.expectedIndex);
    EXPECT_EQ(mRaised, c.raised);
    EXPECT_EQ(mLog.Contains(LogLevel::Error, "New Language Id is out of range of supported languages"), c.error);
    EXPECT_EQ(SavedSettings::GetInt("LanguageSettings", -1), c.error ? -1 : c.index);
  }
}

TEST_F(LocalizationTest, AddNewLanguageOnlyOnce) {
  LocalizationManager::AddNewLanguage("fr");
  LocalizationManager::AddNewLanguage("fr");
  LocalizationManager::AddNewLanguage("es");
  // "es" is built in, so adding it does nothing, and the second "fr" is ignored too. New languages
  // go to the end, which keeps existing indexes and any saved language index valid.
  EXPECT_EQ(LocalizationManager::Langauges, (std::vector<std::string>{"en", "es", "fr"}));
  EXPECT_EQ(mLog.Count("Added the new language: "), 1);
  EXPECT_TRUE(mLog.Contains("Added the new language: fr"));
}

TEST_F(LocalizationTest, UpdateLocalizedTermsRaisesOnlyWithSubscribers) {
  LocalizationManager::UpdateLocalizedTerms();
  EXPECT_EQ(mRaised, 1);
  LocalizationManager::OnLocalize.Clear();
  LocalizationManager::UpdateLocalizedTerms();  // nobody listens: must not misbehave
  EXPECT_EQ(mRaised, 1);
}

// --- packaged terms ------------------------------------------------------

TEST_F(LocalizationTest, PackagedFilesAreFlattenedAndBadMembersSkipped) {
  // Members of a nested object become terms of their own, so "menu" yields "play" and "quit". If
  // such an object holds another object or a list, it is dropped whole, which is why "inner" is
  // lost along with "deeper". Numbers and booleans are refused at the top level but turned into
  // text inside an object, while null is accepted in both places.
  WritePackaged(R"({
      "title": "Tovalin",
      "menu": {"play": "Play", "quit": "Quit"},
      "count": 5,
      "list": ["a"],
      "nested": {"inner": "x", "deeper": {"c": "d"}},
      "listed": {"inner2": "y", "items": [1]},
      "flag": true,
      "nulled": null,
      "scalars": {"five": 5, "yes": true, "none": null},
      "after": "Still loaded"
    })",
                R"({"title": "Tovalin ES", "menu": {"play": "Jugar", "quit": ""}})");
  // Loading the packaged files replaces the contents of the store, so this earlier term must be
  // gone afterwards. LoadDownloadedTerms, in contrast, adds to what is there.
  LocalizationManager::UpdateTerm("stale", "en", "from before");

  std::string error;
  ASSERT_TRUE(LocalizationManager::LoadDefaultTerms(&error)) << error;

  for (const char* term : {"title", "play", "quit", "nulled", "five", "yes", "none", "after"}) {
    EXPECT_TRUE(LocalizationManager::HasTerm(term)) << term;
  }
  for (const char* term : {"menu", "count", "list", "nested", "inner", "c", "listed", "inner2", "flag", "scalars",
                           "stale"}) {
    EXPECT_FALSE(LocalizationManager::HasTerm(term)) << term;
  }
  for (const char* key : {"count", "list", "nested", "listed", "flag"}) {
    EXPECT_TRUE(mLog.Contains(LogLevel::Error, std::string(kBadMember) + key)) << key;
  }
  // One error is logged for each refused top-level member, named by its own key. "nested" is
  // reported once, with no extra line for "deeper".
  EXPECT_EQ(mLog.Count(kBadMember), 5);
  EXPECT_EQ(LocalizationManager::getLocalization("five"), "5");
  EXPECT_EQ(LocalizationManager::getLocalization("yes"), "True");
  EXPECT_EQ(LocalizationManager::getLocalization("after"), "Still loaded");

  UseLanguage(1);
  EXPECT_EQ(LocalizationManager::getLocalization("play"), "Jugar");
  // The Spanish text is empty in the file, so the English one is used.
  EXPECT_EQ(LocalizationManager::getLocalization("quit"), "Quit");
  EXPECT_EQ(LocalizationManager::getLocalization("title"), "Tovalin ES");

  const LocalizationData& data = LocalizationManager::GetLocalizationData();
  ASSERT_EQ(data.Languages.size(), 2u);
  EXPECT_EQ(data.Languages[0].first, "en");
  EXPECT_EQ(data.Languages[1].first, "es");
  EXPECT_EQ(data.Languages[0].second.LastUpdated, "");
  EXPECT_EQ(data.Languages[0].second.Terms.at("play"), "Play");
  EXPECT_EQ(data.Languages[1].second.Terms.at("play"), "Jugar");
  // A term found only in the English file gets no Spanish entry. The fallback happens at lookup
  // and is not stored.
  EXPECT_EQ(data.Languages[1].second.Terms.count("after"), 0u);

  EXPECT_LT(mLog.IndexOf("Load default localized Terms"), mLog.IndexOf("Ignoring saving localization file for now"));
  EXPECT_EQ(LocalizationManager::Langauges, (std::vector<std::string>{"en", "es"}));
}

TEST_F(LocalizationTest, MissingSpanishFileStopsTheLoadAfterEnglish) {
  test::WriteText(mResources / "Localization/Tovalin_2_English.json", R"({"play": "Play"})");
  std::string error;
  EXPECT_FALSE(LocalizationManager::LoadDefaultTerms(&error));
  EXPECT_NE(error.find("Tovalin_2_Spanish"), std::string::npos) << error;
  // English is read first and stays in the store when the Spanish file then fails, so a false
  // result does not mean that nothing was loaded.
  EXPECT_TRUE(LocalizationManager::HasTerm("play"));
}

TEST_F(LocalizationTest, ThePackagedFilesOfTheGameLoadCleanly) {
  eng::Resources::SetRootFolderForTests("");
  std::string error;
  ASSERT_TRUE(LocalizationManager::LoadDefaultTerms(&error)) << error;
  // A refused member is only logged and does not make the load fail, so the return value alone
  // would not reveal a badly shaped entry in the packaged files.
  EXPECT_FALSE(mLog.Contains(LogLevel::Error, kBadMember));
}

// --- start-up ------------------------------------------------------------

TEST_F(LocalizationTest, StartUpLoadsPackagedTermsThenRaisesThenChecks) {
  WritePackaged(R"({"play": "Play"})", R"({"play": "Jugar"})");
  int raisedAtLine = -1;
  // The number of lines logged so far equals the index of the next line. If three lines exist when
  // OnLocalize is raised, the line that follows has index 3, which lets an event be placed between
  // two log lines.
  LocalizationManager::OnLocalize.Add(nullptr, "line", [&] { raisedAtLine = static_cast<int>(mLog.lines().size()); });

  LocalizationManager::ImportLocalization();

  EXPECT_EQ(mRaised, 1);
  EXPECT_EQ(LocalizationManager::getLocalization("play"), "Play");
  const int loaded = mLog.IndexOf("Load default localized Terms");
  const int checking = mLog.IndexOf("Checking for newest localized terms");
  const int noToken = mLog.IndexOf("No POEditorAPIToken set, will use local value");
  ASSERT_GE(loaded, 0);
  EXPECT_LT(loaded, raisedAtLine);
  EXPECT_EQ(checking, raisedAtLine) << "the check comes right after OnLocalize";
  EXPECT_EQ(noToken, checking + 1);
  EXPECT_EQ(mLog.Count("No POEditorAPIToken set"), 1);
  EXPECT_FALSE(mLog.Contains(LogLevel::Error, "failed to parse localization"));
}

struct SavedLanguageCase {
  const char* name;
  std::optional<int> saved;
  const char* system;
  int expected;
  bool warns;
};

TEST_F(LocalizationTest, StartUpLanguage) {
  WritePackaged("{}", "{}");
  // A saved index inside the list wins over the system language. Otherwise the system language
  // decides, and regional forms such as es_MX count as Spanish. Only -1 means nothing saved and
  // stays silent, while -3, 2 and 7 are reported as unsupported.
  const SavedLanguageCase cases[] = {
      {"nothing saved, english system", std::nullopt, "en_GB", 0, false},
      {"nothing saved, spanish system", std::nullopt, "es_MX", 1, false},
      {"minus one counts as nothing saved", -1, "es", 1, false},
      {"saved spanish on an english system", 1, "en", 1, false},
      {"saved english on a spanish system", 0, "es", 0, false},
      {"saved index past the list", 2, "es", 1, true},
      {"saved index past the list, english system", 7, "en", 0, true},
      {"saved negative index", -3, "es", 1, true},
  };
  for (const SavedLanguageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // This pins the language for one row only. The fixture's setting returns at the end of each
    // pass.
    ScopedSystemLanguage system(c.system);
    ASSERT_TRUE(SavedSettings::DeleteAll());
    if (c.saved) {
      ASSERT_TRUE(SavedSettings::SetInt("LanguageSettings", *c.saved));
    }
    LocalizationManager::ResetForTests();
    mLog.Clear();

    LocalizationManager::ImportLocalization();

    EXPECT_EQ(LocalizationManager::GetCurrentLangaugeIndex(), c.expected);
    EXPECT_EQ(mLog.Contains(LogLevel::Warning, "is not a supported language"), c.warns);
    // The default of -100 appears in no row, so a missing entry can be told from a saved -1. An
    // unsupported index such as 7 stays saved as it was, even though another language is used for
    // this run.
    EXPECT_EQ(SavedSettings::GetInt("LanguageSettings", -100), c.saved.value_or(-100)) << "start-up saves nothing";
    EXPECT_NE(LocalizationManager::GetCurrentLangauge(), "index out of range");
  }
}

TEST_F(LocalizationTest, UnreadableCacheFallsBackToPackagedTerms) {
  WritePackaged(R"({"play": "Play"})", R"({"play": "Jugar"})");
  // The rows break the cache at different depths: the syntax, the type of "Languages", the type of
  // a text, the type of a language entry and the outermost value. Each must lead to the same
  // fallback.
  const char* caches[] = {
      "{not json",
      R"({"Languages": 3})",
      R"({"Languages": {"en": {"Terms": {"play": 5}}}})",
      R"({"Languages": {"en": "text"}})",
      R"([1, 2])",
  };
  for (const char* cache : caches) {
    SCOPED_TRACE(cache);
    ASSERT_TRUE(SavedSettings::SetString("LocalizationData", cache));
    LocalizationManager::ResetForTests();
    LocalizationManager::OnLocalize.Add(nullptr, "count", [this] { ++mRaised; });
    mRaised = 0;
    mLog.Clear();

    LocalizationManager::ImportLocalization();

    EXPECT_EQ(LocalizationManager::getLocalization("play"), "Play");
    EXPECT_TRUE(mLog.Contains(LogLevel::Error, "failed to parse localization"));
    EXPECT_TRUE(mLog.Contains(LogLevel::Info, "Load default localized Terms"));
    // The failed cache and the packaged load that follows it together raise OnLocalize once, so
    // listeners see only the final texts.
    EXPECT_EQ(mRaised, 1);
    EXPECT_EQ(LocalizationManager::Langauges, (std::vector<std::string>{"en", "es"}));
    EXPECT_TRUE(mLog.Contains("No POEditorAPIToken set, will use local value"));
  }
}

TEST_F(LocalizationTest, CachedTermsAreUsedInPlaceOfThePackagedOnes) {
  WritePackaged(R"({"play": "Play", "quit": "Quit"})", R"({"play": "Jugar"})");
  // The cache differs from the packaged files on purpose: "play" has another text, "quit" is
  // missing, Spanish is absent and French is new. French also has no stamp, which does not make
  // the cache unreadable.
  ASSERT_TRUE(SavedSettings::SetString("LocalizationData", R"({"Languages": {
      "en": {"LastUpdated": "2024-05-01 10:00:00", "Terms": {"play": "Play now"}},
      "fr": {"Terms": {"play": "Jouer", "blank": null}}}})"));

  LocalizationManager::ImportLocalization();

  EXPECT_EQ(mRaised, 1);
  EXPECT_EQ(LocalizationManager::getLocalization("play"), "Play now");
  EXPECT_FALSE(LocalizationManager::HasTerm("quit")) << "the packaged files are not read when a cache is there";
  EXPECT_EQ(LocalizationManager::Langauges, (std::vector<std::string>{"en", "es", "fr"}));
  EXPECT_TRUE(mLog.Contains("Added the new language: fr"));
  EXPECT_TRUE(mLog.Contains("Load downloaded localized Terms: "));
  LocalizationManager::SetCurrentLanguage(2);
  EXPECT_EQ(LocalizationManager::getLocalization("play"), "Jouer");
  // The null in the cache is accepted and counts as an empty text.
  EXPECT_EQ(LocalizationManager::getLocalization("blank"), "blank") << "empty and no english: the term";

  const LocalizationData& data = LocalizationManager::GetLocalizationData();
  // The store holds only the languages the cache contained, while the list of languages keeps
  // Spanish as well. French is therefore index 2 for SetCurrentLanguage but entry 1 here, so the
  // two must not be indexed with the same number.
  ASSERT_EQ(data.Languages.size(), 2u);
  EXPECT_EQ(data.Languages[0].second.LastUpdated, "2024-05-01 10:00:00");
  EXPECT_EQ(data.Languages[1].first, "fr");
}

TEST_F(LocalizationTest, DownloadedTermsAddToTheStore) {
  LocalizationManager::UpdateTerm("keep", "en", "Kept");
  // Only Spanish is in this text, and the English entry of the same term must survive the load.
  ASSERT_TRUE(LocalizationManager::LoadDownloadedTerms(R"({"Languages": {"es": {"Terms": {"keep": "Guardado"}}}})"));
  EXPECT_EQ(LocalizationManager::getLocalization("keep"), "Kept");
  UseLanguage(1);
  EXPECT_EQ(LocalizationManager::getLocalization("keep"), "Guardado");
}

TEST_F(LocalizationTest, MissingPackagedFilesSkipOnLocalizeButStillCheck) {
  LocalizationManager::ImportLocalization();
  // Listeners are not told of a load that failed, but start-up goes on to the check for newer
  // terms, so missing files do not prevent it.
  EXPECT_EQ(mRaised, 0);
  EXPECT_TRUE(mLog.Contains(LogLevel::Error, "failed to parse localization"));
  EXPECT_TRUE(mLog.Contains("Checking for newest localized terms"));
  EXPECT_TRUE(mLog.Contains("No POEditorAPIToken set, will use local value"));
}

TEST_F(LocalizationTest, ATokenSkipsTheNoTokenLine) {
  WritePackaged("{}", "{}");
  // The value is set directly on the manager, and the last check searches the log for this same
  // text.
  LocalizationManager::POEditorAPIToken = "configured";
  LocalizationManager::ImportLocalization();
  EXPECT_TRUE(mLog.Contains("Checking for newest localized terms"));
  EXPECT_FALSE(mLog.Contains("No POEditorAPIToken set"));
  EXPECT_FALSE(mLog.Contains("configured")) << "the token is a secret";
}

}  // namespace
