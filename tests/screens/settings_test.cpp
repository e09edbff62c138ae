// The settings screen as a signed-in player meets it, in the real scenes and
// against the stand-in backend, every step a tap on what is on screen: opened
// from the menu, the language switched (and the menu following), the
// reminder question, the way to the account deletion and back, log-out, and
// the ways back to the menu.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/app/main.h"
#include "core/app/main_scene.h"
#include "core/app/state_manager.h"
#include "core/data/pref_keys.h"
#include "core/probe_screen.h"
#include "engine/platform/device_info.h"
#include "engine/ui/input.h"
#include "engine/platform/native_dialogs.h"
#include "engine/base/screen.h"
#include "engine/ui/ui_system.h"
#include "login_fixture.h"
#include "screens/login_state.h"
#include "screens/main_menu_state.h"
#include "screens/menu_scenes.h"
#include "screens/settings_scene.h"
#include "screens/delete_account_scene.h"
#include "screens/delete_account_state.h"
#include "screens/settings_state.h"
#include "support/loopback_client.h"
#include "support/visible_click.h"

namespace {

using eng::SavedSettings;
using L = LocalizationManager;

class SettingsTest : public screentest::LoginScreensTest {
 protected:
  void SetUp() override {
    LoginScreensTest::SetUp();
    host->clock().SetWallClock(std::chrono::system_clock::now());
    eng::NativeDialogs::ResetForTests();
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host->world());
    RegisterMenuScenes();
    RegisterSettingsScene();
    RegisterDeleteAccountScene();
    eng::SceneRegistry::Register("TestMain", [](eng::Scene& scene) {
      Main* main = BuildMainScene(scene);
      main->SetupInAppPurchases = [] {};
      main->ListenForDeepLinks = [] {};
    });
  }
  void TearDown() override {
    eng::NativeDialogs::ResetForTests();
    LoginScreensTest::TearDown();
  }

  // A verified account made at the backend and saved on the device, as a
  // player who signed up earlier has it; the game then starts on the menu.
  void SignedInPlayerStartsTheGame() {
    StartBackend("pregame");
    Admin({{"show", {{"instant_verify", true}}}});
    httplib::Client client("127.0.0.1", backend->port());
    test::GenerousTimeouts(client);
    const eng::Json payload = {{"username", "remy"}, {"phone_number", "555 0142"}, {"email", "remy@mail.example"}};
    httplib::Params form{{"requestname", "LoginPlayer"}, {"json", eng::json::Dump(payload)}};
    auto res = client.Post("/v1/player/create", form);
    ASSERT_TRUE(res);
    const auto envelope = eng::json::TryParseObject(res->body);
    ASSERT_TRUE(envelope) << res->body;
    const auto result = eng::json::TryParseObject(envelope->value("result", ""));
    ASSERT_TRUE(result) << res->body;
    ASSERT_FALSE(result->value("auth_token", "").empty()) << res->body;
    ASSERT_TRUE(SavedSettings::SetString(PrefKeys::Username, "remy"));
    ASSERT_TRUE(SavedSettings::SetString(PrefKeys::PlayerToken, result->value("token", "")));
    ASSERT_TRUE(SavedSettings::SetString(PrefKeys::AuthToken, result->value("auth_token", "")));
    ASSERT_TRUE(SavedSettings::SetInt(PrefKeys::LanguageSettings, 0));

    ASSERT_TRUE(host->world().LoadFirstScene("TestMain"));
    ASSERT_TRUE(WaitFor([&] { return Current<MainMenuState>() != nullptr; })) << "the menu never came";
  }

  template <typename T>
  T* Current() {
    if (!StateManager::Instance || StateManager::Instance->isSwitching()) return nullptr;
    return dynamic_cast<T*>(StateManager::Instance->currentState());
  }

  // Frames run until `done` holds or a generous wall-clock deadline passes.
  bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      host->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // The object at `path` under the shown screen, or nullptr.
  eng::GameObject* OnScreen(const std::string& path) {
    State* shown = StateManager::Instance ? StateManager::Instance->currentState() : nullptr;
    return shown ? shown->gameObject().Find(path) : nullptr;
  }
  // Waits until the control at `path` can be tapped (fades over), then taps it.
  ::testing::AssertionResult Tap(const std::string& path) {
    eng::Ref<eng::GameObject> control = OnScreen(path);
    if (!control) return ::testing::AssertionFailure() << "no \"" << path << "\" on screen";
    WaitFor([&] { return test::WhyNotClickable(control.get()).empty(); });
    return test::ClickVisible(*host, control.get());
  }
  bool IsShown(const std::string& path) {
    eng::GameObject* object = OnScreen(path);
    return object != nullptr && object->activeInHierarchy();
  }
  std::string TextAt(const std::string& path) {
    eng::GameObject* object = OnScreen(path);
    if (object == nullptr) return "<no " + path + ">";
    auto* label = object->GetComponent<eng::TextLabel>();
    if (label == nullptr) label = object->GetComponentInChildren<eng::TextLabel>(true);
    return label ? label->text : "<no label at " + path + ">";
  }

  SettingsState* OpenSettingsFromTheMenu() {
    if (!Tap("HomePage/HandButtons/Settings")) return nullptr;
    if (!WaitFor([&] { return Current<SettingsState>() != nullptr; })) return nullptr;
    return Current<SettingsState>();
  }
  // Taps the drop-down and then the row of `language`.
  ::testing::AssertionResult PickLanguage(int language) {
    if (auto tapped = Tap("Language"); !tapped) return tapped;
    return Tap("LanguageList/Rows/Option" + std::to_string(language));
  }
};

TEST_F(SettingsTest, SwitchingTheLanguageChangesTheSettingsAndTheMenuAndIsKept) {
  SignedInPlayerStartsTheGame();
  EXPECT_EQ(TextAt("HomePage/HandButtons/Settings"), "SETTINGS");
  EXPECT_EQ(TextAt("HomePage/HandButtons/HowToPlay"), "HOW TO PLAY");

  SettingsState* settings = OpenSettingsFromTheMenu();
  ASSERT_NE(settings, nullptr);
  eng::Ref<SettingsState> settingsRef = settings;
  EXPECT_EQ(TextAt("Title"), "SETTINGS");
  EXPECT_EQ(TextAt("Language/Caption"), "English");
  EXPECT_EQ(TextAt("Version"), "Version " + eng::DeviceInfo::AppVersion());

  // A tap beside the open list closes it and changes nothing.
  ASSERT_TRUE(Tap("Language"));
  ASSERT_TRUE(WaitFor([&] { return IsShown("LanguageList"); }));
  EXPECT_EQ(TextAt("LanguageList/Rows/Option0"), "English");
  EXPECT_EQ(TextAt("LanguageList/Rows/Option1"), "Español");
  ASSERT_TRUE(Tap("ListBlocker"));
  ASSERT_TRUE(WaitFor([&] { return !IsShown("LanguageList"); }));
  EXPECT_EQ(L::GetCurrentLangaugeIndex(), 0);

  ASSERT_TRUE(PickLanguage(1));
  EXPECT_EQ(L::GetCurrentLangaugeIndex(), 1);
  EXPECT_EQ(SavedSettings::GetInt(PrefKeys::LanguageSettings, -1), 1);
  ASSERT_TRUE(settingsRef);
  EXPECT_EQ(TextAt("Title"), "AJUSTES") << "the screen follows at once";
  EXPECT_EQ(TextAt("LogOut"), "CERRAR SESIÓN");
  EXPECT_EQ(TextAt("Language/Caption"), "Español");
  ASSERT_TRUE(WaitFor([&] { return !IsShown("LanguageList"); })) << "the list closes";

  // Back to the menu, now in Spanish.
  ASSERT_TRUE(Tap("Back"));
  ASSERT_TRUE(WaitFor([&] { return Current<MainMenuState>() != nullptr; }));
  EXPECT_EQ(TextAt("HomePage/HandButtons/Settings"), "AJUSTES");
  EXPECT_EQ(TextAt("HomePage/HandButtons/HowToPlay"), "CÓMO JUGAR");
  EXPECT_EQ(TextAt("PlayerInfo/PrizeTitle"), "GRAN PREMIO");
  EXPECT_FALSE(settingsRef) << "the settings screen is gone";

  // The back key is a way back too, and the choice is still shown.
  ASSERT_NE(OpenSettingsFromTheMenu(), nullptr);
  EXPECT_EQ(TextAt("Language/Caption"), "Español");
  ASSERT_TRUE(WaitFor([&] {
    SettingsState* shown = Current<SettingsState>();
    return shown != nullptr && shown->UICanvasGroup && shown->UICanvasGroup->alpha >= 1;
  }));
  eng::Input::InjectBack();
  ASSERT_TRUE(WaitFor([&] { return Current<MainMenuState>() != nullptr; }));
  EXPECT_EQ(log().Count("Load the state: MainMenu"), 3) << "start-up, the back button and the back key";
}

TEST_F(SettingsTest, LogOutLandsOnTheLoginScreenKeepingOnlyTheLanguage) {
  SignedInPlayerStartsTheGame();
  ASSERT_NE(OpenSettingsFromTheMenu(), nullptr);
  ASSERT_TRUE(PickLanguage(1));
  ASSERT_TRUE(SavedSettings::SetInt(PrefKeys::TotalPlayCount, 4));

  ASSERT_TRUE(Tap("LogOut"));
  ASSERT_TRUE(WaitFor([&] { return Current<LoginState>() != nullptr; }));
  EXPECT_EQ(SavedSettings::GetString(PrefKeys::PlayerToken), "");
  EXPECT_EQ(SavedSettings::GetString(PrefKeys::AuthToken), "");
  EXPECT_EQ(SavedSettings::GetString(PrefKeys::Username), "");
  EXPECT_EQ(SavedSettings::GetInt(PrefKeys::TotalPlayCount, -1), -1);
  EXPECT_EQ(SavedSettings::GetInt(PrefKeys::LanguageSettings, -1), 1) << "the language is kept";
  EXPECT_EQ(TextAt("Tagline"), L::getLocalization("login_tagline"));
  EXPECT_EQ(TextAt("Tagline"), "El show en vivo que juegas con un dedo");
}

TEST_F(SettingsTest, TheReminderQuestionAndTheWayToTheAccountDeletionAndBack) {
  SignedInPlayerStartsTheGame();
  ASSERT_NE(OpenSettingsFromTheMenu(), nullptr);
  // Once the screen is in, its hints step through, one every 5 s.
  ASSERT_TRUE(WaitFor([&] { return TextAt("Hint") == "Pick the language of the game above."; })) << TextAt("Hint");
  const double shownAt = host->world().time().time;
  ASSERT_TRUE(WaitFor([&] { return TextAt("Hint") == "Turn on show reminders so you never miss a show."; }));
  EXPECT_NEAR(host->world().time().time - shownAt, 5.0, 0.05);

  // The player says no to reminders; the screen stays.
  eng::NativeDialogs::SetAnswerPolicy([](const eng::NativeDialog&) { return std::optional<int>(1); });
  ASSERT_TRUE(Tap("Notifications"));
  ASSERT_TRUE(WaitFor([&] { return log().Contains("Completed asking for notification permission, result: False"); }));
  ASSERT_FALSE(eng::NativeDialogs::calls().empty());
  EXPECT_EQ(eng::NativeDialogs::calls().back().method, "ShowDialogPopup");
  EXPECT_NE(Current<SettingsState>(), nullptr);

  ASSERT_TRUE(Tap("DeleteAccount"));
  ASSERT_TRUE(WaitFor([&] { return Current<DeleteAccountState>() != nullptr; }));
  EXPECT_FALSE(SavedSettings::GetString(PrefKeys::AuthToken).empty()) << "opening the screen deletes nothing";

  // Keeping the account comes back to the settings, whose close leads to the menu.
  // The screen takes no press while its first page slides in.
  ASSERT_TRUE(WaitFor([&] {
    if (log().Contains("[DeleteAccount] Close DeleteAccount")) return true;
    (void)Tap("WarningPage/Cancel");
    return false;
  }));
  ASSERT_TRUE(WaitFor([&] { return Current<SettingsState>() != nullptr; }));
  EXPECT_FALSE(SavedSettings::GetString(PrefKeys::AuthToken).empty());
  ASSERT_TRUE(Tap("Close"));
  ASSERT_TRUE(WaitFor([&] { return Current<MainMenuState>() != nullptr; }));
}

TEST_F(SettingsTest, WhenTheShowEndsWhileItIsShownLogOutStillLeadsOn) {
  SignedInPlayerStartsTheGame();
  ASSERT_NE(OpenSettingsFromTheMenu(), nullptr);
  // The show is over: the menu may no longer load, the login screen may.
  PlayerDataManager::sShowState = ShowState::Gameover;

  ASSERT_TRUE(Tap("Back"));
  host->Steps(5);
  SettingsState* settings = Current<SettingsState>();
  ASSERT_NE(settings, nullptr) << "the refused switch leaves the screen as it was";
  EXPECT_TRUE(log().Contains("[Settings] Cannot open MainMenu now"));
  EXPECT_FALSE(settings->isLeaving());

  ASSERT_TRUE(Tap("LogOut"));
  ASSERT_TRUE(WaitFor([&] { return Current<LoginState>() != nullptr; }));
}

}  // namespace
