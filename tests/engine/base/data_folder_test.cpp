/*
 * Checks where the program keeps its data, config, cache and runtime files, and how those folders
 * are made. The resolving tests pass in a lookup function in place of the real environment, so
 * they need no particular machine setup and create nothing. The others choose a folder with
 * SetPath, read it back through Path and look at the disk. That choice is static, so each of them
 * ends by setting an empty path.
 */
#include "engine/base/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/base/log.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using eng::DataFolder;

TEST(DataFolder, EnvironmentChoosesTheFolder) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string expected;
  };
  const Case kCases[] = {
      {"own variable first", {{"TOVALIN_DATA_DIR", "/srv/tov"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/srv/tov"},
      {"xdg data home", {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}}, "/x/data/tovalin"},
      {"empty own variable is unset", {{"TOVALIN_DATA_DIR", ""}, {"XDG_DATA_HOME", "/x"}}, "/x/tovalin"},
      {"relative xdg is ignored", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}, "/h/.local/share/tovalin"},
      {"home fallback", {{"HOME", "/home/ana"}}, "/home/ana/.local/share/tovalin"},
      {"trailing slashes tidied", {{"TOVALIN_DATA_DIR", "/srv/tov/"}}, "/srv/tov/"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Answers like getenv: null for a name that is not set, which keeps unset apart from set but
    // empty. The pointers lead into the case's own map, which outlives the call.
    auto env = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string got = DataFolder::ResolveFromEnvironment(env);
    // Both sides are normalised, so doubled separators or dot segments do not decide the result.
    EXPECT_EQ(fs::path(got).lexically_normal(), fs::path(c.expected).lexically_normal());
  }
}

TEST(DataFolder, ConfigCacheAndRuntimeFollowTheDesktopRules) {
  struct Case {
    const char* name;
    const char* explicitData;
    std::map<std::string, std::string> env;
    DataFolder::Folders expected;
  };
  const std::map<std::string, std::string> xdg = {{"XDG_DATA_HOME", "/x/data"},
                                                  {"XDG_CONFIG_HOME", "/x/config"},
                                                  {"XDG_CACHE_HOME", "/x/cache"},
                                                  {"XDG_RUNTIME_DIR", "/run/user/7"},
                                                  {"HOME", "/h"}};
  // A chosen data folder, by argument or by TOVALIN_DATA_DIR, pulls config and cache into itself
  // even when their XDG variables are set. The runtime folder is not moved: it comes from
  // XDG_RUNTIME_DIR alone and stays empty without an absolute path there, as it has no fallback
  // under HOME.
  const Case kCases[] = {
      {"no variables but home", "", {{"HOME", "/h"}},
       {"/h/.local/share/tovalin", "/h/.config/tovalin", "/h/.cache/tovalin", ""}},
      {"every xdg variable", "", xdg, {"/x/data/tovalin", "/x/config/tovalin", "/x/cache/tovalin", "/run/user/7"}},
      {"relative xdg variables are ignored", "",
       {{"XDG_CONFIG_HOME", "c"}, {"XDG_CACHE_HOME", "k"}, {"XDG_RUNTIME_DIR", "r"}, {"HOME", "/h"}},
       {"/h/.local/share/tovalin", "/h/.config/tovalin", "/h/.cache/tovalin", ""}},
      {"a chosen data folder holds config and cache", "/d", xdg, {"/d", "/d", "/d/cache", "/run/user/7"}},
      {"so does the environment's own variable", "",
       {{"TOVALIN_DATA_DIR", "/t"}, {"XDG_CONFIG_HOME", "/x/config"}, {"HOME", "/h"}}, {"/t", "/t", "/t/cache", ""}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto env = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    // An empty first argument means no explicit choice, and the environment decides.
    const DataFolder::Folders got = DataFolder::Resolve(c.explicitData, env);
    EXPECT_EQ(got.data, c.expected.data);
    EXPECT_EQ(got.config, c.expected.config);
    EXPECT_EQ(got.cache, c.expected.cache);
    EXPECT_EQ(got.runtime, c.expected.runtime);
  }
}

TEST(DataFolder, ChosenFolderIsCreatedPrivately) {
  test::TempFolder dir;
  const std::string wanted = dir / "a/b/data";
  DataFolder::SetPath(wanted);
  EXPECT_EQ(DataFolder::Path(), wanted);
  EXPECT_TRUE(fs::is_directory(wanted));
  // Only the owner may read, write or enter the folder.
  EXPECT_EQ(test::ModeOf(wanted), 0700u);
  EXPECT_EQ(test::ModeOf(dir / "a"), 0700u) << "missing parents are private too";
  // The cache path is asked for before the check that the folder exists on disk.
  EXPECT_EQ(DataFolder::TemporaryCachePath(), wanted + "/cache");
  EXPECT_TRUE(fs::is_directory(wanted + "/cache"));
  DataFolder::SetPath("");
}

TEST(DataFolder, PathsAreMadeAbsoluteAndTidy) {
  auto env = [](const char* name) -> const char* {
    return std::string(name) == "TOVALIN_DATA_DIR" ? "rel/dir" : nullptr;
  };
  // A relative path from the environment is taken from the current directory.
  EXPECT_EQ(DataFolder::ResolveFromEnvironment(env), (fs::current_path() / "rel/dir").string());
  test::TempFolder dir;
  // The dots are resolved in the path's text; x itself is never created by this test.
  DataFolder::SetPath(dir / "x/../y");
  EXPECT_EQ(DataFolder::Path(), dir / "y");
  DataFolder::SetPath("");
}

TEST(DataFolder, UncreatableFolderIsLoggedOnceAndStillReturned) {
  test::TempFolder dir;
  // A plain file stands where a parent folder is needed, so creating the folder must fail whatever
  // rights the user has.
  test::WriteText(dir / "file", "");
  const std::string bad = dir / "file/data";
  DataFolder::SetPath(bad);
  // Capturing starts after SetPath, so the count below covers the two Path calls: both return the
  // path, but only one message appears.
  eng::LogCapture log;
  EXPECT_EQ(DataFolder::Path(), bad);
  EXPECT_EQ(DataFolder::Path(), bad);
  EXPECT_EQ(log.Count("Could not create folder " + bad), 1);
  DataFolder::SetPath("");
}

}  // namespace
