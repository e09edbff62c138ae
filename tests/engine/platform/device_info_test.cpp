#include "engine/platform/device_info.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "engine/base/data_folder.h"
#include "engine/base/log.h"
#include "support/temp_folder.h"

namespace {

using eng::DeviceInfo;
using eng::DeviceLanguage;

TEST(DeviceInfo, SystemLanguageFollowsTheLocaleVariables) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    DeviceLanguage expected;
  };
  const Case kCases[] = {
      {"nothing set", {}, DeviceLanguage::English},
      {"LANG Spanish", {{"LANG", "es_ES.UTF-8"}}, DeviceLanguage::Spanish},
      {"LANG Mexican Spanish", {{"LANG", "es_MX"}}, DeviceLanguage::Spanish},
      {"LANG bare es", {{"LANG", "es"}}, DeviceLanguage::Spanish},
      {"LANG with modifier", {{"LANG", "es@euro"}}, DeviceLanguage::Spanish},
      {"LANG upper case", {{"LANG", "ES_es"}}, DeviceLanguage::Spanish},
      {"LANG English", {{"LANG", "en_US.UTF-8"}}, DeviceLanguage::English},
      {"LANG C", {{"LANG", "C.UTF-8"}}, DeviceLanguage::English},
      {"LANG Estonian is not Spanish", {{"LANG", "et_EE"}}, DeviceLanguage::English},
      {"word starting with es", {{"LANG", "espanol"}}, DeviceLanguage::English},
      {"LC_ALL beats LANG", {{"LC_ALL", "en_GB"}, {"LANG", "es_ES"}}, DeviceLanguage::English},
      {"LC_MESSAGES beats LANG", {{"LC_MESSAGES", "es_AR"}, {"LANG", "en_US"}}, DeviceLanguage::Spanish},
      {"LC_ALL beats LC_MESSAGES", {{"LC_ALL", "es_CL"}, {"LC_MESSAGES", "en_US"}}, DeviceLanguage::Spanish},
      {"empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "es_ES"}}, DeviceLanguage::Spanish},
      {"LANGUAGE first", {{"LANGUAGE", "es"}, {"LC_ALL", "en_US"}}, DeviceLanguage::Spanish},
      {"LANGUAGE list picks first shipped", {{"LANGUAGE", "fr:es:en"}}, DeviceLanguage::Spanish},
      {"LANGUAGE English before Spanish", {{"LANGUAGE", "en_GB:es"}, {"LANG", "es_ES"}}, DeviceLanguage::English},
      {"LANGUAGE without shipped ones falls through", {{"LANGUAGE", "fr:de"}, {"LANG", "es_ES"}}, DeviceLanguage::Spanish},
      {"French", {{"LANG", "fr_FR"}}, DeviceLanguage::English},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto env = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(DeviceInfo::LanguageFromEnvironment(env), c.expected);
  }
}

TEST(DeviceInfo, PrettyNameIsReadFromOsRelease) {
  struct Case { const char* name; const char* text; const char* expected; };
  const Case kCases[] = {
      {"double quotes", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"single quotes", "PRETTY_NAME='Arch Linux'\n", "Arch Linux"},
      {"unquoted", "ID=x\nPRETTY_NAME=Gentoo\n", "Gentoo"},
      {"escaped quote", "PRETTY_NAME=\"My \\\"OS\\\"\"\n", "My \"OS\""},
      {"missing", "NAME=Foo\n", ""},
      {"similar key ignored", "X_PRETTY_NAME=\"no\"\n", ""},
      {"empty text", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DeviceInfo::PrettyNameFromOsRelease(c.text), c.expected);
  }
}

TEST(DeviceInfo, CpuModelIsTheFirstModelName) {
  const char* text =
      "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel\t\t: 85\n"
      "model name\t: Intel(R) Xeon(R) CPU @ 2.00GHz\nprocessor\t: 1\nmodel name\t: Other\n";
  EXPECT_EQ(DeviceInfo::CpuModelFromCpuInfo(text), "Intel(R) Xeon(R) CPU @ 2.00GHz");
  EXPECT_EQ(DeviceInfo::CpuModelFromCpuInfo("processor : 0\nBogoMIPS : 50\n"), "");
}

TEST(DeviceInfo, OperatingSystemText) {
  EXPECT_EQ(DeviceInfo::FormatOperatingSystem("Linux", "6.1.0-18-amd64", "x86_64", "Debian GNU/Linux 12 (bookworm)"),
            "Linux 6.1.0-18-amd64 x86_64 (Debian GNU/Linux 12 (bookworm))");
  EXPECT_EQ(DeviceInfo::FormatOperatingSystem("Linux", "6.1.0", "x86_64", ""), "Linux 6.1.0 x86_64");
}

TEST(DeviceInfo, DeviceIdIsMadeOnceKeptPrivateAndReplacedWhenBroken) {
  test::TempFolder dir;
  const std::string id = DeviceInfo::LoadOrCreateDeviceId(dir.path());
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
  EXPECT_EQ(test::ModeOf(dir / "device_id"), 0600u);
  EXPECT_EQ(DeviceInfo::LoadOrCreateDeviceId(dir.path()), id) << "a restart keeps the id";

  test::TempFolder other;
  EXPECT_NE(DeviceInfo::LoadOrCreateDeviceId(other.path()), id) << "ids are random per install";

  for (const char* broken : {"", "xyz", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef"}) {
    SCOPED_TRACE(broken);
    test::WriteText(dir / "device_id", broken);
    eng::LogCapture log;
    std::string fresh = DeviceInfo::LoadOrCreateDeviceId(dir.path());
    EXPECT_TRUE(std::regex_match(fresh, std::regex("[0-9a-f]{32}")));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no valid device id"));
    EXPECT_EQ(DeviceInfo::LoadOrCreateDeviceId(dir.path()), fresh);
  }
}

TEST(DeviceInfo, UniqueIdentifierLivesInTheDataFolderApartFromSettings) {
  test::TempFolder dir;
  eng::DataFolder::SetPath(dir.path());
  DeviceInfo::ResetForTests();
  const std::string id = DeviceInfo::DeviceUniqueIdentifier();
  EXPECT_EQ(test::ReadText(dir / "device_id"), id + "\n");
  EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), id);
  DeviceInfo::ResetForTests();
  eng::DataFolder::SetPath("");
}

TEST(DeviceInfo, MachineFactsAreFilledIn) {
  EXPECT_EQ(DeviceInfo::AppVersion(), TOVALIN_VERSION);
  EXPECT_TRUE(std::regex_match(DeviceInfo::AppVersion(), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
  EXPECT_EQ(DeviceInfo::DeviceType(), "Desktop");
  EXPECT_EQ(DeviceInfo::OperatingSystem().rfind("Linux ", 0), 0u) << DeviceInfo::OperatingSystem();
  EXPECT_FALSE(DeviceInfo::DeviceModel().empty());
  EXPECT_FALSE(DeviceInfo::DeviceName().empty());
  EXPECT_FALSE(DeviceInfo::ProcessorType().empty());
  EXPECT_GT(DeviceInfo::SystemMemorySize(), 0);
  for (const std::string& field : {DeviceInfo::OperatingSystem(), DeviceInfo::DeviceModel(),
                                   DeviceInfo::DeviceName(), DeviceInfo::ProcessorType()}) {
    EXPECT_EQ(field.find('\n'), std::string::npos) << "fields go into form posts and log lines";
  }
}

}  // namespace
