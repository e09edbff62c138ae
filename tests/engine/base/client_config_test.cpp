/*
 * Checks how settings are put together from built-in defaults, a config.json in a folder and
 * command-line options, with the command line strongest and the defaults weakest. ClientConfig
 * keeps one static state for the whole process, so tests call ResetForTests before they set or
 * read anything. A LogCapture placed ahead of the calls under test then shows which values were
 * refused or warned about. Refused values leave the earlier setting in place.
 */
#include "engine/base/client_config.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "support/temp_folder.h"

namespace {

using eng::ClientConfig;

// Values are text even for the integer settings, because Get hands back text whatever the key's
// type.
struct Expected { const char* key; const char* value; };
// Also the yardstick of the tests with bad input: after a refused file or option every key listed
// here must still read like this. A changed default has to be changed here too. The key easter_egg
// is left out and checked in its own test.
const Expected kDefaults[] = {
    {"api_base_url", "http://127.0.0.1:8080/v1/"},
    {"web_host", "https://tovalin.example"},
    {"translation_api_url", "https://api.translations.example/"},
    {"translation_project_id", ""},
    {"translation_api_token", ""},
    {"default_auth_token", ""},
    {"website_url", "https://tovalin.example"},
    {"default_promo_link", "https://tovalin.example/sponsors"},
    {"host_channel_handle", "@tovalin"},
    {"host_channel_url", "https://tovalin.example/live"},
    {"connect_timeout_seconds", "10"},
    {"low_speed_limit_bytes", "1"},
    {"low_speed_time_seconds", "30"},
    {"video_prepare_timeout_seconds", "10"},
    {"purchase_sheet", "ask"},
};

// The command-line layer as the game's parser fills it: each pair is one
// "--backend URL" or one "--set KEY=VALUE". True when every value was taken.
bool RunOptions(std::vector<std::pair<std::string, std::string>> options) {
  bool ok = true;
  for (const auto& [option, value] : options) {
    // The setter call stands left of && so that it runs even after an earlier option failed; with
    // ok first, one bad option would keep the later ones from being applied.
    ok = (option == "--backend" ? ClientConfig::SetBackend(value) : ClientConfig::SetFromCommandLine(value)) && ok;
  }
  return ok;
}

TEST(ClientConfig, DefaultsWithoutAFile) {
  test::TempFolder dir;
  eng::LogCapture log;
  // Given a folder, the reset also reads the config.json in it. The log capture has to exist
  // already to see what that read reports.
  ClientConfig::ResetForTests(dir.path());
  EXPECT_TRUE(log.lines().empty()) << "a missing file is normal";
  for (const auto& d : kDefaults) {
    SCOPED_TRACE(d.key);
    EXPECT_EQ(ClientConfig::Get(d.key), d.value);
  }
  EXPECT_EQ(ClientConfig::ApiBaseUrl(), "http://127.0.0.1:8080/v1/");
  EXPECT_EQ(ClientConfig::WebHost(), "https://tovalin.example");
  EXPECT_EQ(ClientConfig::HostChannelHandle(), "@tovalin");
  EXPECT_EQ(ClientConfig::ConnectTimeoutSeconds(), 10);
  EXPECT_EQ(ClientConfig::LowSpeedLimitBytes(), 1);
  EXPECT_EQ(ClientConfig::LowSpeedTimeSeconds(), 30);
  EXPECT_EQ(ClientConfig::VideoPrepareTimeoutSeconds(), 10);
  EXPECT_EQ(ClientConfig::TranslationApiToken(), "");
  // An unknown key gives nullopt, which differs from a known key whose value is empty.
  EXPECT_EQ(ClientConfig::Get("no_such_key"), std::nullopt);
  // The one extra key is easter_egg, which the table does not list.
  EXPECT_EQ(ClientConfig::Keys().size(), std::size(kDefaults) + 1);
}

TEST(ClientConfig, PurchaseSheetTakesOnlyItsFourAnswers) {
  ClientConfig::ResetForTests();
  eng::LogCapture log;
  EXPECT_FALSE(RunOptions({{"--set", "purchase_sheet=maybe"}}));
  EXPECT_EQ(ClientConfig::PurchaseSheet(), "ask");
  EXPECT_TRUE(log.Contains("purchase_sheet must be ask, buy, cancel or decline"));
  EXPECT_TRUE(RunOptions({{"--set", "purchase_sheet=decline"}}));
  EXPECT_EQ(ClientConfig::PurchaseSheet(), "decline");
  // The accepted answer would otherwise stay in the static state for whatever runs next in this
  // process.
  ClientConfig::ResetForTests();
}

TEST(ClientConfig, EasterEggIsExactly26Characters) {
  ClientConfig::ResetForTests();
  EXPECT_EQ(ClientConfig::EasterEgg().size(), 26u);
  EXPECT_EQ(ClientConfig::kEasterEggLength, 26u);

  struct Case { const char* value; bool accepted; };
  // One character short and one too many are both refused. The last case starts with a letter that
  // takes two bytes in UTF-8, so a check on the byte count would wrongly refuse it.
  const Case kCases[] = {
      {"abcdefghijklmnopqrstuvwxyz", true},
      {"abcdefghijklmnopqrstuvwxy", false},
      {"abcdefghijklmnopqrstuvwxyz0", false},
      {"\xc3\xb1" "bcdefghijklmnopqrstuvwxyz", true},  // 26 characters, 27 bytes
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    // Without a reset in each round, a refused value would leave the one accepted before it, not
    // the default that is expected below.
    ClientConfig::ResetForTests();
    eng::LogCapture log;
    std::string arg = std::string("easter_egg=") + c.value;
    EXPECT_EQ(RunOptions({{"--set", arg}}), c.accepted);
    EXPECT_EQ(ClientConfig::EasterEgg(), c.accepted ? c.value : "TovalinFingersCrossed2Win!");
    EXPECT_EQ(log.Contains(eng::LogLevel::Error, "exactly 26 characters"), !c.accepted);
  }
}

TEST(ClientConfig, FileOverridesDefaults) {
  test::TempFolder dir;
  // Only some keys are given, and the timeout is a bare JSON number: the same value in quotes is
  // refused, as the test of bad values shows.
  test::WriteText(dir / "config.json", R"({
    "api_base_url": "https://api.tovalin.example/v1/",
    "web_host": "https://play.tovalin.example",
    "translation_api_token": "SECRET-T",
    "connect_timeout_seconds": 3
  })");
  eng::LogCapture log;
  ClientConfig::ResetForTests(dir.path());
  EXPECT_EQ(ClientConfig::ApiBaseUrl(), "https://api.tovalin.example/v1/");
  EXPECT_EQ(ClientConfig::WebHost(), "https://play.tovalin.example");
  EXPECT_EQ(ClientConfig::TranslationApiToken(), "SECRET-T");
  EXPECT_EQ(ClientConfig::ConnectTimeoutSeconds(), 3);
  EXPECT_EQ(ClientConfig::LowSpeedTimeSeconds(), 30) << "keys not in the file keep their defaults";
  EXPECT_TRUE(log.lines().empty());
}

TEST(ClientConfig, CommandLineWinsWhateverTheOrder) {
  test::TempFolder dir;
  test::WriteText(dir / "config.json",
                  R"({"api_base_url": "https://file.example/v1/", "host_channel_handle": "@file"})");
  // Loading the file last must not undo the options, so precedence goes by source and not by which
  // call came last. The api address and the channel handle are set in both places to prove it; the
  // low speed time comes from the command line alone.
  for (bool fileFirst : {true, false}) {
    SCOPED_TRACE(fileFirst ? "file read first" : "command line first");
    ClientConfig::ResetForTests();
    if (fileFirst) ClientConfig::Load(dir.path());
    EXPECT_TRUE(RunOptions({{"--backend", "http://127.0.0.1:9000/v1/"},
                            {"--set", "low_speed_time_seconds=5"},
                            {"--set", "host_channel_handle=@cli"}}));
    if (!fileFirst) ClientConfig::Load(dir.path());
    EXPECT_EQ(ClientConfig::ApiBaseUrl(), "http://127.0.0.1:9000/v1/");
    EXPECT_EQ(ClientConfig::HostChannelHandle(), "@cli");
    EXPECT_EQ(ClientConfig::LowSpeedTimeSeconds(), 5);
    // The same setting read both ways: a number from its own accessor, text from Get.
    EXPECT_EQ(ClientConfig::Get("low_speed_time_seconds"), "5");
  }
  ClientConfig::ResetForTests();
  // The missing slash at the end is added.
  EXPECT_TRUE(RunOptions({{"--backend", "http://127.0.0.1:9001/v1"}}));
  EXPECT_EQ(ClientConfig::ApiBaseUrl(), "http://127.0.0.1:9001/v1/");
}

TEST(ClientConfig, BaseAddressMustEndInV1) {
  struct Case { const char* given; const char* used; bool warned; };
  // The last path segment has to be exactly v1. If it is, a missing final slash is added without a
  // warning; if not, the address is still used just as given, with a warning. The last case ends
  // in the letters v1, but its segment is xv1, so it gets the warning and no slash.
  const Case kCases[] = {
      {"https://api.example/v1/", "https://api.example/v1/", false},
      {"https://api.example/v1", "https://api.example/v1/", false},
      {"http://127.0.0.1:8080/game/v1", "http://127.0.0.1:8080/game/v1/", false},
      {"https://api.example/v2/", "https://api.example/v2/", true},
      {"https://api.example/", "https://api.example/", true},
      {"https://api.example/xv1", "https://api.example/xv1", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.given);
    // Both ways in must apply the same rule, so each address is tried from the file and from
    // --backend.
    for (bool fromFile : {true, false}) {
      test::TempFolder dir;
      eng::LogCapture log;
      if (fromFile) {
        test::WriteText(dir / "config.json", std::string(R"({"api_base_url": ")") + c.given + "\"}");
        ClientConfig::ResetForTests(dir.path());
      } else {
        ClientConfig::ResetForTests();
        RunOptions({{"--backend", c.given}});
      }
      EXPECT_EQ(ClientConfig::ApiBaseUrl(), c.used);
      EXPECT_EQ(log.Contains(eng::LogLevel::Warning, "does not end in /v1/"), c.warned);
    }
  }
  ClientConfig::ResetForTests();
  eng::LogCapture log;
  // An empty address is refused outright, unlike an odd one, and the default stays.
  EXPECT_FALSE(RunOptions({{"--backend", ""}}));
  EXPECT_EQ(ClientConfig::ApiBaseUrl(), "http://127.0.0.1:8080/v1/");
}

TEST(ClientConfig, BadFileGivesDefaultsWithAnError) {
  struct Case { const char* name; const char* text; };
  // Valid JSON is not enough: the top level must be an object, so the array fails like the broken
  // text and the empty file.
  const Case kCases[] = {
      {"not JSON", "{\"translation_api_token\": \"SECRET-T\", "},
      {"array", "[\"SECRET-T\"]"},
      {"empty", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    test::TempFolder dir;
    test::WriteText(dir / "config.json", c.text);
    eng::LogCapture log;
    // The reset gets no folder here, so that Load can be called by itself and its result checked.
    ClientConfig::ResetForTests();
    EXPECT_FALSE(ClientConfig::Load(dir.path()));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is not a JSON object; using the defaults"));
    // The error may name the file but must not quote its text, which holds a token in the first
    // two cases.
    EXPECT_EQ(log.Count("SECRET-T"), 0);
    for (const auto& d : kDefaults) EXPECT_EQ(ClientConfig::Get(d.key), d.value) << d.key;
  }
}

TEST(ClientConfig, BadValuesAreSkippedAndGoodOnesKept) {
  test::TempFolder dir;
  // Seven entries are bad: a number where text belongs (twice), a quoted integer, a negative one,
  // a fraction, a text of the wrong length and an unknown key. Only host_channel_url can be taken.
  test::WriteText(dir / "config.json", R"({
    "web_host": 5,
    "connect_timeout_seconds": "7",
    "low_speed_limit_bytes": -1,
    "low_speed_time_seconds": 2.5,
    "easter_egg": "short",
    "translation_api_token": 12,
    "mystery": "x",
    "host_channel_url": "https://live.example"
  })");
  eng::LogCapture log;
  ClientConfig::ResetForTests();
  // False means that something was skipped, not that nothing was loaded: the good address is in
  // use below.
  EXPECT_FALSE(ClientConfig::Load(dir.path()));
  EXPECT_EQ(ClientConfig::WebHost(), "https://tovalin.example");
  EXPECT_EQ(ClientConfig::ConnectTimeoutSeconds(), 10);
  EXPECT_EQ(ClientConfig::LowSpeedLimitBytes(), 1);
  EXPECT_EQ(ClientConfig::LowSpeedTimeSeconds(), 30);
  EXPECT_EQ(ClientConfig::EasterEgg(), "TovalinFingersCrossed2Win!");
  EXPECT_EQ(ClientConfig::TranslationApiToken(), "");
  EXPECT_EQ(ClientConfig::HostChannelUrl(), "https://live.example");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "unknown key \"mystery\""));
  // One for each of the seven bad entries, so none is dropped silently.
  EXPECT_EQ(log.Count("ignored"), 7);
}

TEST(ClientConfig, MalformedCommandLineOptionsAreSkipped) {
  struct Case { const char* name; std::vector<std::pair<std::string, std::string>> args; };
  // An integer must be digits from end to end: a trailing unit, a minus sign and an empty value
  // all fail, and none of them is read as 0 or cut down to its leading digits.
  const Case kCases[] = {
      {"set without equals", {{"--set", "web_host"}}},
      {"set without key", {{"--set", "=x"}}},
      {"set unknown key", {{"--set", "nope=1"}}},
      {"set integer not a number", {{"--set", "connect_timeout_seconds=ten"}}},
      {"set integer with junk", {{"--set", "connect_timeout_seconds=5s"}}},
      {"set negative integer", {{"--set", "connect_timeout_seconds=-3"}}},
      {"set empty integer", {{"--set", "connect_timeout_seconds="}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ClientConfig::ResetForTests();
    eng::LogCapture log;
    EXPECT_FALSE(RunOptions(c.args));
    // Each refusal must leave some message; the wording is not fixed here.
    EXPECT_FALSE(log.lines().empty());
    for (const auto& d : kDefaults) EXPECT_EQ(ClientConfig::Get(d.key), d.value) << d.key;
  }
}

TEST(ClientConfig, TranslationTokenNeverReachesTheLog) {
  ClientConfig::ResetForTests();
  eng::LogCapture log;
  // The first option is taken and the second is refused for its missing equals sign, so both the
  // accepting and the complaining path are covered. The result is false by design and not checked.
  RunOptions({{"--set", "translation_api_token=SECRET-T"}, {"--set", "translation_api_token"}});
  EXPECT_EQ(ClientConfig::TranslationApiToken(), "SECRET-T");
  EXPECT_EQ(log.Count("SECRET-T"), 0);
}

}  // namespace
