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
    auto env = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string got = DataFolder::ResolveFromEnvironment(env);
    EXPECT_EQ(fs::path(got).lexically_normal(), fs::path(c.expected).lexically_normal());
  }
}

TEST(DataFolder, CommandLineOptionSetsTheFolderAndCreatesItPrivately) {
  test::TempFolder dir;
  const std::string wanted = dir / "a/b/data";
  const std::string joined = "--data-dir=" + wanted;
  struct Case { const char* name; std::vector<const char*> argv; };
  const Case kCases[] = {
      {"separate value", {"tovalin", "--backend", "http://x/v1/", "--data-dir", wanted.c_str()}},
      {"joined value", {"tovalin", joined.c_str(), "--set", "web_host=x"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    DataFolder::SetPath("");
    fs::remove_all(dir / "a");
    ASSERT_TRUE(DataFolder::ApplyCommandLine(static_cast<int>(c.argv.size()), c.argv.data()));
    EXPECT_EQ(DataFolder::Path(), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_EQ(test::ModeOf(wanted), 0700u);
    EXPECT_EQ(test::ModeOf(dir / "a"), 0700u) << "missing parents are private too";
    EXPECT_EQ(DataFolder::TemporaryCachePath(), wanted + "/cache");
    EXPECT_TRUE(fs::is_directory(wanted + "/cache"));
  }
  DataFolder::SetPath("");
}

TEST(DataFolder, OptionWithoutValueIsIgnoredWithAWarning) {
  test::TempFolder dir;
  DataFolder::SetPath(dir.path());
  for (const char* last : {"--data-dir", "--data-dir="}) {
    SCOPED_TRACE(last);
    const char* argv[] = {"tovalin", last};
    eng::LogCapture log;
    EXPECT_FALSE(DataFolder::ApplyCommandLine(2, argv));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "--data-dir needs a folder"));
    EXPECT_EQ(DataFolder::Path(), dir.path());
  }
  DataFolder::SetPath("");
}

TEST(DataFolder, PathsAreMadeAbsoluteAndTidy) {
  auto env = [](const char* name) -> const char* {
    return std::string(name) == "TOVALIN_DATA_DIR" ? "rel/dir" : nullptr;
  };
  EXPECT_EQ(DataFolder::ResolveFromEnvironment(env), (fs::current_path() / "rel/dir").string());
  test::TempFolder dir;
  DataFolder::SetPath(dir / "x/../y");
  EXPECT_EQ(DataFolder::Path(), dir / "y");
  DataFolder::SetPath("");
}

TEST(DataFolder, UncreatableFolderIsLoggedOnceAndStillReturned) {
  test::TempFolder dir;
  test::WriteText(dir / "file", "");
  const std::string bad = dir / "file/data";
  DataFolder::SetPath(bad);
  eng::LogCapture log;
  EXPECT_EQ(DataFolder::Path(), bad);
  EXPECT_EQ(DataFolder::Path(), bad);
  EXPECT_EQ(log.Count("Could not create folder " + bad), 1);
  DataFolder::SetPath("");
}

}  // namespace
