// Account deletion in its real scene against the stand-in backend: the
// warning by lives, a deletion the server confirms (everything but the
// language forgotten, the confirmation, on to the login screen), a refusal
// and a failed request (nothing forgotten, the reason on the warning page, a
// way back), and a second press while the first deletion runs.
#include "screens/delete_account_state.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "core/app/loading_screen.h"
#include "core/app/main.h"
#include "core/app/main_scene.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/data/pref_keys.h"
#include "core/text/localization_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input.h"
#include "engine/base/saved_settings.h"
#include "engine/scene/scene.h"
#include "engine/base/screen.h"
#include "engine/ui/ui_system.h"
#include "login_fixture.h"
#include "screens/delete_account_scene.h"
#include "screens/login_state.h"
#include "screens/main_menu_state.h"
#include "screens/menu_scenes.h"
#include "support/loopback_client.h"
#include "support/visible_click.h"
#include "support/wait.h"

namespace {

using P = PlayerDataManager;
using L = LocalizationManager;
using eng::SavedSettings;
// The server-side lookup matches on this username, and the verification code is picked out of the
// backend's log with it.
constexpr const char* kPlayer = "leaver";
// Index of the language SignIn saves. It differs from the -1 default used when reading the
// setting, so a lost setting cannot pass for Spanish.
constexpr int kSpanish = 1;

// Covers the choice between the two terms: 3 and 1 fill {value} in delete_body, while 0 and -1
// both fall to delete_body_nolives, so a negative count never reaches the player. It needs neither
// world nor backend, only the static term table, which it resets before and after.
TEST(DeleteAccountWarning, NamesTheLivesOrSaysThereAreNone) {
  L::ResetForTests();
  L::UpdateTerm("delete_body", "en", "You lose {value} lives.");
  L::UpdateTerm("delete_body_nolives", "en", "You lose everything.");
  EXPECT_EQ(DeleteAccountState::WarningText(3), "You lose 3 lives.");
  EXPECT_EQ(DeleteAccountState::WarningText(1), "You lose 1 lives.");
  EXPECT_EQ(DeleteAccountState::WarningText(0), "You lose everything.");
  EXPECT_EQ(DeleteAccountState::WarningText(-1), "You lose everything.");
  L::UpdateTerm("delete_body", "en", "Gone for good.");
  EXPECT_EQ(DeleteAccountState::WarningText(3), "Gone for good.") << "a term without {value} is shown as it is";
  L::ResetForTests();
}

// Runs the real menu, deletion and login scenes against a backend process. SignIn needs a started
// backend, and OpenDeletion comes after it so that the app starts with the account already saved.
class DeleteAccountTest : public screentest::LoginScreensTest {
 protected:
  void SetUp() override {
    LoginScreensTest::SetUp();
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host->world());
    RegisterMenuScenes();
    RegisterDeleteAccountScene();
    // The purchase and deep-link hooks are replaced by empty functions, so starting the app here
    // runs neither.
    eng::SceneRegistry::Register("DeleteMain", [](eng::Scene& scene) {
      Main* main = BuildMainScene(scene);
      main->SetupInAppPurchases = [] {};
      main->ListenForDeepLinks = [] {};
    });
    host->clock().SetWallClock(std::chrono::system_clock::now());
  }
  // Input and the localization terms are global state; without these resets a held touch or a
  // changed term would carry over into the next test.
  void TearDown() override {
    eng::Input::Reset();
    LoginScreensTest::TearDown();
    L::ResetForTests();
  }

  // Polls the condition while stepping the host one frame at a time. Real network replies arrive
  // between frames, so the number of frames needed is not fixed.
  bool Until(const std::function<bool()>& done) {
    return test::WaitFor(done, [this] { host->Step(); });
  }

  // Calls the backend directly, past the game's own client, and blocks until the reply. The result
  // field is itself JSON in a string, hence the second parse:
  // {"error":"","result":"{\"token\":\"t\"}"} returns {"token":"t"}. A missing reply or a
  // non-empty error fails the test.
  eng::Json Post(const std::string& path, const eng::Json& payload) {
    httplib::Client client("127.0.0.1", backend->port());
    test::GenerousTimeouts(client);
    auto res = client.Post("/v1/" + path, httplib::Params{{"requestname", path}, {"json", payload.dump()}});
    EXPECT_TRUE(res) << path;
    auto envelope = eng::json::TryParseObject(res ? res->body : "");
    EXPECT_TRUE(envelope && (*envelope)["error"] == "") << path << ": " << (res ? res->body : "");
    return eng::json::TryParseObject(envelope ? (*envelope)["result"].get<std::string>() : "")
        .value_or(eng::Json::object());
  }
  // A verified account kept on the device as the login screen keeps it,
  // with Spanish chosen and a sponsor-item count saved.
  void SignIn() {
    // The order matters: creating the account yields the token, the code request needs that token,
    // and verification trades token and code for the auth token.
    const std::string token =
        Post("player/create", {{"username", kPlayer}, {"phone_number", "555"}, {"email", "leave@x.io"}})["token"];
    ASSERT_FALSE(token.empty());
    Post("player/code", {{"token", token}, {"username", kPlayer}});
    const std::string code = CodeFromBackendLog(kPlayer);
    ASSERT_EQ(code.size(), 6u);
    const std::string auth = Post("player/verify", {{"token", token}, {"verification_code", code}})["auth_token"];
    ASSERT_FALSE(auth.empty());
    P::SavePlayerToken(token);
    P::SetAuthToken(auth);
    P::SaveUsername(kPlayer);
    P::SetSavedLanguage(kSpanish);
    // A saved value that is no credential, so the tests can tell whether a deletion clears more
    // than the sign-in.
    SavedSettings::SetInt(PrefKeys::AdItemsCollected, 2);
    playerToken = token;
  }
  // Asks the backend's admin state, so the answer does not depend on what the client believes. The
  // entries are searched by their username field, not by key.
  bool AccountOnServer() {
    httplib::Client client("127.0.0.1", backend->port());
    test::GenerousTimeouts(client);
    auto res = client.Get("/admin/state");
    auto state = eng::json::TryParseObject(res ? res->body : "").value_or(eng::Json::object());
    for (const auto& [key, player] : state["players"].items()) {
      if (player.value("username", "") == kPlayer) return true;
    }
    return false;
  }
  // Counts from the backend's log, so it includes deletions sent through Post as well as those of
  // the screen. The space after the path keeps longer paths from matching.
  int DeleteRequests() {
    std::ifstream in(folder / "backend.log");
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      n += line.find("[Request] POST player/delete ") != std::string::npos;
    }
    return n;
  }
  // Compares the device with what SignIn stored. The auth token is only checked for presence,
  // because the fixture keeps no copy of it.
  void ExpectAccountKeptOnDevice() {
    EXPECT_EQ(SavedSettings::GetString(PrefKeys::PlayerToken), playerToken);
    EXPECT_FALSE(SavedSettings::GetString(PrefKeys::AuthToken).empty());
    EXPECT_EQ(SavedSettings::GetString(PrefKeys::Username), kPlayer);
    EXPECT_EQ(SavedSettings::GetInt(PrefKeys::AdItemsCollected), 2);
    EXPECT_EQ(SavedSettings::GetInt(PrefKeys::LanguageSettings, -1), kSpanish);
  }

  // Gives null during a state switch and when another screen is up, so polling it through Until
  // also waits out the transition.
  template <typename T>
  T* Current() {
    if (!StateManager::Instance || StateManager::Instance->isSwitching()) return nullptr;
    return dynamic_cast<T*>(StateManager::Instance->currentState());
  }
  // The app started on the menu, then the deletion screen at rest on its warning.
  DeleteAccountState* OpenDeletion() {
    if (!host->world().LoadFirstScene("DeleteMain")) return nullptr;
    // The menu must finish its own page change before the next state is requested.
    if (!Until([&] { return Current<MainMenuState>() && !Current<MainMenuState>()->isChangingPage(); })) return nullptr;
    StateManager::LoadState(StateID::DeleteAccount, nullptr);
    if (!Until([&] { return Current<DeleteAccountState>() && !Current<DeleteAccountState>()->isAnimating(); })) {
      return nullptr;
    }
    return Current<DeleteAccountState>();
  }
  // Takes a slash-separated path below the screen's object, such as WarningPage/Delete.
  eng::GameObject* Control(DeleteAccountState* screen, const std::string& path) {
    eng::GameObject* o = screen->gameObject().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }

  // Copy of the token SignIn received, for comparing with the saved one and for deleting the
  // account behind the screen's back.
  std::string playerToken;
};

TEST_F(DeleteAccountTest, TheServerDeletesTheDeviceForgetsAllButTheLanguageAndConfirms) {
  StartBackend("pregame");
  SignIn();
  DeleteAccountState* screen = OpenDeletion();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(L::GetCurrentLangaugeIndex(), kSpanish);
  EXPECT_EQ(screen->WarningLabel->text, DeleteAccountState::WarningText(3)) << "a new account has three lives";
  // The check above builds its expectation with the same function; this one shows that the number
  // itself reached the label.
  EXPECT_NE(screen->WarningLabel->text.find('3'), std::string::npos);

  ASSERT_TRUE(test::ClickVisible(*host, Control(screen, "WarningPage/Delete")));
  EXPECT_TRUE(screen->isDeleting());
  EXPECT_NE(LoadingScreen::sActiveLoadingScreen.get(), nullptr) << "the overlay covers the wait";
  ExpectAccountKeptOnDevice();  // nothing is forgotten before the server answers

  // Page 2 is the confirmation. Waiting for the animation as well lets the warning page finish
  // leaving before it is checked below.
  ASSERT_TRUE(Until([&] { return screen->currentIndex() == 2 && !screen->isAnimating(); }));
  EXPECT_FALSE(AccountOnServer());
  EXPECT_EQ(DeleteRequests(), 1);
  EXPECT_TRUE(SavedSettings::GetString(PrefKeys::PlayerToken).empty());
  EXPECT_TRUE(SavedSettings::GetString(PrefKeys::AuthToken).empty());
  EXPECT_TRUE(SavedSettings::GetString(PrefKeys::Username).empty());
  // Asks for the key itself, since a count reset to 0 would still be a leftover.
  EXPECT_FALSE(SavedSettings::HasKey(PrefKeys::AdItemsCollected));
  EXPECT_EQ(SavedSettings::GetInt(PrefKeys::LanguageSettings, -1), kSpanish) << "the language stays";
  EXPECT_FALSE(Control(screen, "WarningPage")->activeInHierarchy()) << "the warning has left";
  EXPECT_EQ(screen->DeleteFailedLabel->text, "");

  // The confirmation's button leads to the login screen.
  ASSERT_TRUE(test::ClickVisible(*host, Control(screen, "DeletedPage/Done")));
  ASSERT_TRUE(Until([&] { return Current<LoginState>() != nullptr; }));
  EXPECT_TRUE(log().Contains("[DeleteAccount] CloseMenuOnDeletedAccount: 2"));
}

TEST_F(DeleteAccountTest, ARefusalOrAFailedRequestKeepsEverythingAndSaysWhy) {
  StartBackend("pregame");
  SignIn();
  DeleteAccountState* screen = OpenDeletion();
  ASSERT_NE(screen, nullptr);

  // The server no longer knows the token (deleted from another device).
  Post("player/delete", {{"token", playerToken}});
  ASSERT_TRUE(test::ClickVisible(*host, Control(screen, "WarningPage/Delete")));
  ASSERT_TRUE(Until([&] { return !screen->isDeleting(); }));
  // The expected text is built in two steps: the server's reason is localized first, then put into
  // the {value} of delete_failed.
  EXPECT_EQ(screen->DeleteFailedLabel->text,
            L::getLocalization("delete_failed", "{value}", L::getLocalization("Unknown player token")));
  EXPECT_TRUE(screen->DeleteFailedLabel->gameObject().activeInHierarchy());
  // An active label can still be faded out by a canvas group above it, so its effective alpha is
  // checked too.
  EXPECT_GT(eng::CanvasGroup::EffectiveAlpha(screen->DeleteFailedLabel->gameObject()), 0.9f);
  ExpectAccountKeptOnDevice();
  EXPECT_EQ(screen->currentIndex(), 1) << "still on the warning";
  // The overlay may outlast the deletion by some frames, and the next click needs the button
  // uncovered.
  ASSERT_TRUE(Until([&] { return LoadingScreen::sActiveLoadingScreen.get() == nullptr; })) << "the overlay closes";

  // No server at all: the transport failure is shown the same way.
  backend->Stop();
  ASSERT_TRUE(test::ClickVisible(*host, Control(screen, "WarningPage/Delete")));
  EXPECT_EQ(screen->DeleteFailedLabel->text, "") << "a new attempt clears the old reason";
  ASSERT_TRUE(Until([&] { return !screen->isDeleting(); }));
  EXPECT_FALSE(screen->DeleteFailedLabel->text.empty());
  // The wording of a transport failure is not fixed here; differing from the message with an empty
  // reason shows that some reason was filled in.
  EXPECT_NE(screen->DeleteFailedLabel->text, L::getLocalization("delete_failed", "{value}", ""));
  ExpectAccountKeptOnDevice();
  ASSERT_TRUE(Until([&] { return LoadingScreen::sActiveLoadingScreen.get() == nullptr; }));

  // The player keeps the account and goes back.
  ASSERT_TRUE(test::ClickVisible(*host, Control(screen, "WarningPage/Cancel")));
  ASSERT_TRUE(Until([&] { return Current<MainMenuState>() != nullptr; }));
  ExpectAccountKeptOnDevice();
}

TEST_F(DeleteAccountTest, ASecondPressWhileTheDeletionRunsSendsNothingMore) {
  StartBackend("pregame");
  SignIn();
  DeleteAccountState* screen = OpenDeletion();
  ASSERT_NE(screen, nullptr);
  // Called directly, because the overlay could stop a second click before it reached the screen's
  // own guard.
  screen->DeleteAccount();
  screen->DeleteAccount();
  screen->CloseMenu();  // the way back waits for the answer too
  host->Step();
  // A tap too: it is ignored whether or not the overlay already covers the button.
  (void)test::ClickVisible(*host, Control(screen, "WarningPage/Delete"));
  // The second direct call accounts for one such line; the tap may add another, so only a minimum
  // is fixed.
  EXPECT_GE(log().Count("[DeleteAccount] A deletion is already running; the press is ignored"), 1);
  ASSERT_TRUE(Until([&] { return screen->currentIndex() == 2 && !screen->isAnimating(); }));
  // Leaves time for a wrongly sent second request to reach the backend's log before the count.
  host->RunFor(1);
  EXPECT_EQ(DeleteRequests(), 1);
  // The line above counts what the server received, this one what the client sent.
  EXPECT_EQ(log().Count("[KeskAPI-WebRequest] Post request DeleteAcount"), 1);
  // The CloseMenu call made during the deletion must have had no effect, not even a delayed one.
  EXPECT_EQ(log().Count("[DeleteAccount] Close DeleteAccount: "), 0);
  EXPECT_FALSE(AccountOnServer());
}

TEST_F(DeleteAccountTest, EveryPageHasAVisibleWayOut) {
  StartBackend("pregame");
  SignIn();
  DeleteAccountState* screen = OpenDeletion();
  ASSERT_NE(screen, nullptr);
  // The warning: delete or keep.
  EXPECT_EQ(test::WhyNotClickable(Control(screen, "WarningPage/Delete")), "");
  EXPECT_EQ(test::WhyNotClickable(Control(screen, "WarningPage/Cancel")), "");
  // Kept: back where the screen was opened from, the menu by default.
  EXPECT_EQ(screen->returnState(), StateID::MainMenu);
  ASSERT_TRUE(test::ClickVisible(*host, Control(screen, "WarningPage/Cancel")));
  ASSERT_TRUE(Until([&] { return Current<MainMenuState>() != nullptr; }));
  // The logged number is the page the screen was closed from: 1 for the warning, against 2 after a
  // confirmed deletion.
  EXPECT_TRUE(log().Contains("[DeleteAccount] Close DeleteAccount: 1"));
}

}  // namespace
