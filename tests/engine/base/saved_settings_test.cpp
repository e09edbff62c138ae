/*
 * Runs the settings store against real files in temporary folders. The store is static and shared,
 * so each test points it at its own folder with ResetForTests or Open before using it. Calling
 * ResetForTests again on the same folder plays the part of a restart: what is read afterwards has
 * to come from settings.json. Log captures are created before the calls whose messages they check,
 * and planted values such as SECRET-1 are then searched for in the log.
 */
#include "engine/base/saved_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using eng::SavedSettings;

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory iterator gives entries in no fixed order, so the names are sorted before lists are
  // compared.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> CorruptCopies(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& name : FilesIn(folder)) {
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    if (name.rfind("settings.json.corrupt-", 0) == 0) names.push_back(name);
  }
  return names;
}

TEST(SavedSettings, FreshStoreGivesDefaults) {
  test::TempFolder dir;
  // A missing file is a normal first start, not a failure, so the result is true.
  ASSERT_TRUE(SavedSettings::ResetForTests(dir.path()));
  EXPECT_FALSE(SavedSettings::HasKey("AuthToken"));
  EXPECT_EQ(SavedSettings::GetString("AuthToken"), "");
  EXPECT_EQ(SavedSettings::GetString("Username", "player"), "player");
  EXPECT_EQ(SavedSettings::GetInt("LanguageSettings", -1), -1);
  EXPECT_FALSE(fs::exists(dir / "settings.json")) << "reading alone must not create the file";
}

TEST(SavedSettings, StringsAndIntegersAreSeparateKinds) {
  test::TempFolder dir;
  SavedSettings::ResetForTests(dir.path());
  ASSERT_TRUE(SavedSettings::SetString("Name", "7"));
  ASSERT_TRUE(SavedSettings::SetInt("Count", 7));

  struct Case { const char* key; const char* asString; int asInt; };
  const Case kCases[] = {
      {"Name", "7", -5},      // a string read as an integer gives the default
      {"Count", "dflt", 7},   // an integer read as a string gives the default
      {"Missing", "dflt", -5},
  };
  // The first pass reads what was just set; the reset at the end of the body makes the second pass
  // read the file. The kind of each value must therefore be saved with it, or the text "7" could
  // come back as a number.
  for (int restart = 0; restart < 2; ++restart) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.key) + (restart ? " after restart" : ""));
      EXPECT_EQ(SavedSettings::GetString(c.key, "dflt"), c.asString);
      EXPECT_EQ(SavedSettings::GetInt(c.key, -5), c.asInt);
    }
    EXPECT_TRUE(SavedSettings::HasKey("Name"));
    EXPECT_TRUE(SavedSettings::HasKey("Count"));
    SavedSettings::ResetForTests(dir.path());
  }

  // Setting the other kind replaces the value.
  ASSERT_TRUE(SavedSettings::SetInt("Name", 3));
  EXPECT_EQ(SavedSettings::GetString("Name", "dflt"), "dflt");
  EXPECT_EQ(SavedSettings::GetInt("Name", 0), 3);
}

TEST(SavedSettings, EveryChangeSurvivesARestartWithoutSave) {
  test::TempFolder dir;
  SavedSettings::ResetForTests(dir.path());
  ASSERT_TRUE(SavedSettings::SetString("PlayerToken", "tok-1"));
  ASSERT_TRUE(SavedSettings::SetString("AuthToken", "auth-1"));
  ASSERT_TRUE(SavedSettings::SetInt("TotalPlayCount", 4));
  ASSERT_TRUE(SavedSettings::SetString("PendingItems", "{\"receipt\":\"r\\u00e9\"}"));

  SavedSettings::ResetForTests(dir.path());  // a crash: nothing saved on the way out
  EXPECT_EQ(SavedSettings::GetString("PlayerToken"), "tok-1");
  EXPECT_EQ(SavedSettings::GetString("AuthToken"), "auth-1");
  EXPECT_EQ(SavedSettings::GetInt("TotalPlayCount"), 4);
  EXPECT_EQ(SavedSettings::GetString("PendingItems"), "{\"receipt\":\"r\\u00e9\"}");

  ASSERT_TRUE(SavedSettings::DeleteKey("AuthToken"));
  SavedSettings::ResetForTests(dir.path());
  EXPECT_FALSE(SavedSettings::HasKey("AuthToken"));
  EXPECT_TRUE(SavedSettings::HasKey("PlayerToken"));

  ASSERT_TRUE(SavedSettings::DeleteAll());
  // This write comes after DeleteAll and must not bring old keys back into the file.
  ASSERT_TRUE(SavedSettings::SetInt("LanguageSettings", 1));
  SavedSettings::ResetForTests(dir.path());
  EXPECT_FALSE(SavedSettings::HasKey("PlayerToken"));
  EXPECT_FALSE(SavedSettings::HasKey("PendingItems"));
  EXPECT_EQ(SavedSettings::GetInt("LanguageSettings", -1), 1);

  // The file is plain JSON of the store and no temporary file is left behind.
  auto doc = nlohmann::json::parse(test::ReadText(dir / "settings.json"));
  // The nested braces build an object with one member, so a key left over from before would make
  // the comparison fail.
  EXPECT_EQ(doc, nlohmann::json({{"LanguageSettings", 1}}));
  // The whole folder is listed, so a leftover file under another name would show up too.
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"settings.json"});
}

TEST(SavedSettings, FileIsPrivateAndAWiderModeIsFixed) {
  test::TempFolder dir;
  SavedSettings::ResetForTests(dir.path());
  ASSERT_TRUE(SavedSettings::SetString("AuthToken", "a"));
  EXPECT_EQ(test::ModeOf(dir / "settings.json"), 0600u);

  // Lets group and others read the file, as a copy or an outside tool might. The contents are
  // still good, so opening succeeds; the mode is put right with a warning and the value is kept.
  ASSERT_EQ(chmod((dir / "settings.json").c_str(), 0644), 0);
  eng::LogCapture log;
  EXPECT_TRUE(SavedSettings::ResetForTests(dir.path()));
  EXPECT_EQ(test::ModeOf(dir / "settings.json"), 0600u);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "made it private"));
  EXPECT_EQ(SavedSettings::GetString("AuthToken"), "a");
}

// A link in the settings' place points at a file that is not the game's: it
// is not followed, made private or read, and the file it points at stays as
// it was.
TEST(SavedSettings, ALinkIsNotFollowed) {
  test::TempFolder dir;
  const fs::path other = dir / "someone-elses.json";
  { std::ofstream(other) << R"({"AuthToken":"theirs"})"; }
  // Changing the mode through a link changes its target, so a target that starts at 0644 would
  // show up as 0600 if the store followed the link.
  ASSERT_EQ(chmod(other.c_str(), 0644), 0);
  fs::create_symlink(other, dir / "settings.json");
  eng::LogCapture log;
  SavedSettings::ResetForTests(dir.path());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is a symbolic link; not following it"));
  EXPECT_EQ(SavedSettings::GetString("AuthToken"), "");
  EXPECT_EQ(test::ModeOf(other), 0644u);
  // Saving has to replace the link itself with a regular file. Writing through it would overwrite
  // the other file, which the next check would catch.
  ASSERT_TRUE(SavedSettings::SetString("AuthToken", "mine"));
  EXPECT_EQ(test::ReadText(other), R"({"AuthToken":"theirs"})");
  EXPECT_FALSE(fs::is_symlink(dir / "settings.json"));
  SavedSettings::ResetForTests(dir.path());
  EXPECT_EQ(SavedSettings::GetString("AuthToken"), "mine");
}

TEST(SavedSettings, CorruptFileIsMovedAsideAndStoreStartsEmpty) {
  struct Case { const char* name; const char* contents; const char* reason; };
  // Only strings and integers that fit a 32-bit int are accepted: 4294967296 is 2^32, and
  // -2147483649 is one below the smallest int. In the object rows AuthToken is fine and another
  // key is bad, so these rows show that one bad value rejects the whole file rather than just that
  // key.
  const Case kCases[] = {
      {"not JSON", "{\"AuthToken\": \"SECRET-1\", oops", "not JSON"},
      {"empty file", "", "not JSON"},
      {"array", "[\"SECRET-1\"]", "not an object"},
      {"plain string", "\"SECRET-1\"", "not an object"},
      {"float value", "{\"AuthToken\": \"SECRET-1\", \"n\": 1.5}", "key \"n\" holds a number"},
      {"bool value", "{\"AuthToken\": \"SECRET-1\", \"b\": true}", "key \"b\" holds a boolean"},
      {"null value", "{\"AuthToken\": \"SECRET-1\", \"z\": null}", "key \"z\" holds a null"},
      {"nested object", "{\"AuthToken\": \"SECRET-1\", \"o\": {}}", "key \"o\" holds a object"},
      {"integer too big", "{\"AuthToken\": \"SECRET-1\", \"i\": 4294967296}", "out of range"},
      {"integer too small", "{\"AuthToken\": \"SECRET-1\", \"i\": -2147483649}", "out of range"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own folder and log capture, so copies or messages from an earlier row
    // cannot satisfy its checks.
    test::TempFolder dir;
    test::WriteText(dir / "settings.json", c.contents);
    eng::LogCapture log;
    EXPECT_FALSE(SavedSettings::ResetForTests(dir.path()));
    EXPECT_FALSE(SavedSettings::HasKey("AuthToken"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is corrupt"));
    EXPECT_TRUE(log.Contains(c.reason));
    EXPECT_TRUE(log.Contains("settings.json.corrupt-"));
    // The message may name the key and the kind of value, but not the value, since the file can
    // hold login tokens.
    EXPECT_EQ(log.Count("SECRET-1"), 0) << "a value reached the log";

    auto copies = CorruptCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(test::ReadText(dir / copies[0]), c.contents) << "the bad file must be kept as it was";
    EXPECT_FALSE(fs::exists(dir / "settings.json"));

    // The store works on afterwards and leaves the moved copy alone.
    ASSERT_TRUE(SavedSettings::SetString("AuthToken", "new"));
    SavedSettings::ResetForTests(dir.path());
    EXPECT_EQ(SavedSettings::GetString("AuthToken"), "new");
    // The file written after the move is good, so reading it must not add a second copy.
    EXPECT_EQ(CorruptCopies(dir.path()).size(), 1u);
  }
}

TEST(SavedSettings, SecondCorruptFileDoesNotReplaceTheFirstCopy) {
  test::TempFolder dir;
  eng::LogCapture log;
  test::WriteText(dir / "settings.json", "first");
  SavedSettings::ResetForTests(dir.path());
  test::WriteText(dir / "settings.json", "second");
  SavedSettings::ResetForTests(dir.path());
  auto copies = CorruptCopies(dir.path());
  ASSERT_EQ(copies.size(), 2u);
  // The two moves follow each other closely, so the copies need names that differ even then. The
  // contents are compared as a set because the names need not sort in the order of the moves.
  std::set<std::string> contents = {test::ReadText(dir / copies[0]), test::ReadText(dir / copies[1])};
  EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

TEST(SavedSettings, FolderInPlaceOfTheFileIsMovedAside) {
  test::TempFolder dir;
  // A folder cannot be read as settings and would also block writing a file of that name. SetInt
  // at the end works because the folder has been moved out of the way.
  fs::create_directory(dir / "settings.json");
  eng::LogCapture log;
  EXPECT_FALSE(SavedSettings::ResetForTests(dir.path()));
  EXPECT_TRUE(log.Contains("not a regular file"));
  EXPECT_EQ(CorruptCopies(dir.path()).size(), 1u);
  EXPECT_TRUE(SavedSettings::SetInt("n", 1));
}

TEST(SavedSettings, FailedWriteIsReportedKeptInMemoryAndSavedLater) {
  test::TempFolder dir;
  // The folder does not exist yet, so the store has to create it by the first write.
  const std::string folder = dir / "data";
  SavedSettings::ResetForTests(folder);
  ASSERT_TRUE(SavedSettings::SetString("PlayerToken", "old"));

  // Put a plain file where the folder was, so nothing can be written there.
  fs::remove_all(folder);
  // With a plain file as the parent, creating anything below it fails for any user. Removing write
  // permission would not stop a test run as root.
  test::WriteText(folder, "");
  eng::LogCapture log;
  // False means the value did not reach the disk, not that it was dropped: memory already holds
  // the new one, and a later Save tries again.
  EXPECT_FALSE(SavedSettings::SetString("PlayerToken", "SECRET-2"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Could not write"));
  EXPECT_EQ(log.Count("SECRET-2"), 0);
  EXPECT_EQ(SavedSettings::GetString("PlayerToken"), "SECRET-2");
  EXPECT_FALSE(SavedSettings::Save());

  fs::remove(folder);
  fs::create_directory(folder);
  // No value is set again here, so this Save has to write what the failed call left in memory. The
  // reset that follows proves it reached the file.
  EXPECT_TRUE(SavedSettings::Save());
  SavedSettings::ResetForTests(folder);
  EXPECT_EQ(SavedSettings::GetString("PlayerToken"), "SECRET-2");
}

TEST(SavedSettings, InvalidUtf8IsRefusedAndNothingIsLost) {
  test::TempFolder dir;
  SavedSettings::ResetForTests(dir.path());
  ASSERT_TRUE(SavedSettings::SetString("Username", "ana"));
  eng::LogCapture log;
  // The length 4 covers the three letters and the byte 0xFF, which is never valid in UTF-8. The
  // value must be refused before it enters the store: kept in memory, it could spoil each later
  // write of the whole file, including the SetInt below.
  EXPECT_FALSE(SavedSettings::SetString("Username", std::string("bad\xff", 4)));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "not valid UTF-8"));
  EXPECT_EQ(SavedSettings::GetString("Username"), "ana");
  ASSERT_TRUE(SavedSettings::SetInt("n", 2));
  SavedSettings::ResetForTests(dir.path());
  EXPECT_EQ(SavedSettings::GetString("Username"), "ana");
  EXPECT_EQ(SavedSettings::GetInt("n"), 2);
}

TEST(SavedSettings, OpeningAnotherFolderSwitchesStores) {
  test::TempFolder a, b;
  SavedSettings::Open(a.path());
  ASSERT_TRUE(SavedSettings::SetString("k", "in a"));
  SavedSettings::Open(b.path());
  EXPECT_FALSE(SavedSettings::HasKey("k"));
  EXPECT_EQ(SavedSettings::FilePath(), b / "settings.json");
  // Going back finds the value because SetString had already written it to the first folder; no
  // Save is called before switching.
  SavedSettings::Open(a.path());
  EXPECT_EQ(SavedSettings::GetString("k"), "in a");
}

TEST(SavedSettings, NormalUseLogsNoValues) {
  test::TempFolder dir;
  eng::LogCapture log;
  SavedSettings::ResetForTests(dir.path());
  // The results of these calls are ignored, since only the log matters here. The count is for the
  // value, so key names may still be logged.
  SavedSettings::SetString("AuthToken", "SECRET-3");
  SavedSettings::GetString("AuthToken");
  SavedSettings::DeleteKey("AuthToken");
  SavedSettings::Save();
  EXPECT_EQ(log.Count("SECRET-3"), 0);
}

}  // namespace
