// The lobby: store buttons by lives and cookies, the battle countdown, the
// chat script trimmed to the show start, bubbles and the scroll rule.
#include "screens/lobby_state.h"

#include <gtest/gtest.h>

#include <any>
#include <map>

#include "core/app/loading_screen.h"
#include "core/data/player_data_manager.h"
#include "core/text/localization_manager.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "login_fixture.h"
#include "store/iap_button_handler.h"
#include "store/iap_manager.h"

namespace {

using P = PlayerDataManager;

// Opens the lobby scene on the login fixture. Tests that open it set the show time first, because
// the chat script is cut to the time left until the show.
class LobbyTest : public screentest::LoginScreensTest {
 protected:
  // Calls InitState directly on the scene's first root, so no screen change leads up to it. The
  // result is null when the scene does not load.
  LobbyState* Open(StateConfigPtr config) {
    eng::Scene* scene = host->world().LoadFirstScene("Lobby");
    if (scene == nullptr) return nullptr;
    LobbyState* lobby = scene->root(0)->GetComponent<LobbyState>();
    lobby->InitState(std::move(config));
    return lobby;
  }
  // Stored as ISO text in UTC, counted from now. A negative value means the show has already
  // begun.
  void ShowStartsIn(double seconds) {
    P::sShowStartTime = eng::DateTime::UtcNow().AddSeconds(seconds).ToIso8601();
  }
};

TEST_F(LobbyTest, StoreButtonsFollowLivesAndCookies) {
  ShowStartsIn(600);
  const eng::Ref<LobbyState> lobby = Open(nullptr);
  ASSERT_NE(lobby, nullptr);
  struct Case {
    int lives, cookies;
    bool on[4];
    float alpha;
  };
  // Buttons 0 to 2 sell one, two and three lives, and button i is on while the player has at most
  // i lives: with 2 lives only the third of them stays on. The last button spends cookies and
  // needs at least 300 of them and fewer than 3 lives, so 299 cookies fail at 0 lives and 9000
  // fail at 3. PtsBtn is drawn at 0.3 while that button is off.
  const Case kCases[] = {{0, 299, {true, true, true, false}, 0.3f},
                         {2, 300, {false, false, true, true}, 1.0f},
                         {3, 9000, {false, false, false, false}, 0.3f},
                         {1, 300, {false, true, true, true}, 1.0f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.lives) + " lives, " + std::to_string(c.cookies) + " cookies");
    lobby->UpdateStoreButtons(c.lives, c.cookies);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lobby->IAPItemBtns[static_cast<size_t>(i)]->interactable(), c.on[i]) << i;
    EXPECT_FLOAT_EQ(lobby->PtsBtn->alpha, c.alpha);
    EXPECT_EQ(lobby->PtsCount->text, std::to_string(c.cookies));
    EXPECT_EQ(lobby->LivesCount->text, std::to_string(c.lives));
  }
  P::sActivePlayers = 1234567;
  lobby->RefreshPlayerInfo();
  EXPECT_EQ(lobby->PlayersRemaing->text, "#1,234,567");
  // The way on to the store screen follows the server's store switch.
  for (bool storeSwitch : {false, true}) {
    P::StoreModeEnabled = storeSwitch;
    // The button picks up the changed switch through a refresh.
    lobby->RefreshPlayerInfo();
    EXPECT_EQ(lobby->StoreScreenBtn->interactable(), storeSwitch);
  }
}

TEST_F(LobbyTest, MoneyButtonsBuyTheirLivesUnderTheOverlayAndShowTheOutcome) {
  // The overlay is built from this template, so it is registered before a press needs it.
  LoadingScreen::RegisterTemplate();
  // The manager keeps static state, so it is reset here and again at the end.
  IAPManager::ResetForTests();
  ShowStartsIn(600);
  LobbyState* lobby = Open(nullptr);
  ASSERT_NE(lobby, nullptr);
  // The store panel is hidden when the lobby opens.
  lobby->StoreUI->SetActive(true);
  // Zero lives turns on all three money buttons.
  lobby->UpdateStoreButtons(0, 0);
  const IAPManager::ItemID kItems[] = {IAPManager::ItemID::Consumable_1_Life, IAPManager::ItemID::Consumable_2_Lives,
                                       IAPManager::ItemID::Consumable_3_Lives};
  for (size_t i = 0; i < 3; ++i) {
    auto* purchase = lobby->IAPItemBtns[i]->gameObject().GetComponent<IAPButtonHandler>();
    ASSERT_NE(purchase, nullptr) << i;
    // The position of a button decides what it sells, so reordering IAPItemBtns in the scene would
    // sell the wrong number of lives.
    EXPECT_EQ(purchase->itemID, kItems[i]) << i;
    EXPECT_EQ(purchase->LoadingScreenParent.get(), lobby->LoadingScreenParent.get()) << i;
  }

  // The store is not ready: the press covers the lobby, then the failure shows.
  lobby->IAPItemBtns[1]->onClick.Invoke();
  // The overlay is up as soon as the press returns, before a frame has run, and it sits under the
  // lobby's own parent object.
  ASSERT_TRUE(LoadingScreen::sActiveLoadingScreen);
  EXPECT_EQ(LoadingScreen::sActiveLoadingScreen->gameObject().parent(), lobby->LoadingScreenParent.get());
  host->RunFor(0.6);
  // The label shows the localized message, while the log keeps the raw key.
  EXPECT_EQ(lobby->StoreFailedLabel->text, LocalizationManager::getLocalization("StoreError_NotInitialized"));
  EXPECT_TRUE(log().Contains("Failed to purchased item, triggered error: StoreError_NotInitialized"));
  host->RunFor(1);
  EXPECT_FALSE(LoadingScreen::sActiveLoadingScreen);

  // A confirmed purchase clears the line.
  lobby->IAPItemBtns[0]->gameObject().GetComponent<IAPButtonHandler>()->OnPurchaseSuccess(
      std::any(std::map<std::string, std::string>{{"lives", "1"}}));
  EXPECT_EQ(lobby->StoreFailedLabel->text, "");
  EXPECT_TRUE(log().Contains("Succesfully purchased item"));
  IAPManager::ResetForTests();
}

TEST_F(LobbyTest, BattleCountsDownFourSecondsThenAsksForTheBattle) {
  ShowStartsIn(600);
  P::sShowState = ShowState::Pregame;
  P::BattleModeEnabled = true;  // the guard lets a battle through before the show
  const eng::Ref<LobbyState> lobby = Open(std::make_shared<BoxedConfig<LobbyType>>(LobbyType::Battle));
  ASSERT_NE(lobby, nullptr);
  std::vector<std::string> shown;
  // Runs at most 300 frames, about five seconds, and stops at the first state request, so a
  // countdown that never ends fails the test and does not hang it.
  for (int i = 0; i < 5 * 60 && !log().Contains("Load the state: "); ++i) {
    host->Step();
    const std::string& text = lobby->Timers[1]->text;
    // Keeps a text only when it differs from the one before, which turns hundreds of frames into
    // the sequence of texts shown.
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  }
  // The text is first read after a frame has run, so the sequence begins at 0:03.
  EXPECT_EQ(shown, (std::vector<std::string>{"0:03", "0:02", "0:01", "0:00"}));
  EXPECT_EQ(log().Count("Load the state: BattleMode"), 1);
  // A further second past zero must not ask for the battle again.
  host->RunFor(1);
  EXPECT_EQ(log().Count("Load the state: "), 1) << "asked once";
}

TEST_F(LobbyTest, MainEventLogsTheTimeToTheStart) {
  ShowStartsIn(90);
  Open(std::make_shared<BoxedConfig<LobbyType>>(LobbyType::MainEvent));
  EXPECT_TRUE(log().Contains("[Lobby] Will trigger event in 9"));
  EXPECT_TRUE(log().Contains("[Lobby] Will trigger event in 8") || log().Contains("[Lobby] Will trigger event in 9"));
}

TEST_F(LobbyTest, ScriptIsTrimmedToTheTimeLeft) {
  struct Case {
    double left;
    size_t lines;
    const char* first;
    float firstDelay;
  };
  const Case kCases[] = {{300, 24, "lobbyDialogue_0", 5},
                         {225, 24, "lobbyDialogue_0", 5},
                         {100, 11, "lobbyDialogue_13", 5},
                         {-5, 2, "lobbyDialogue_22", 0}};
  const auto script = LobbyState::Script();
  float total = 0;
  for (const auto& line : script) total += line.Delay;
  // The delays add up to exactly the second case above, the shortest time that still fits the
  // whole script. Changing a delay in the script moves that limit and the cases with it.
  EXPECT_FLOAT_EQ(total, 225);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.left);
    const auto lines = LobbyState::TrimDialoguesToShowStart(script, c.left);
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.front().MessageKey, c.first);
    EXPECT_FLOAT_EQ(lines.front().Delay, c.firstDelay);
    // Trimming never touches the end, so the closing line is the same in all cases.
    EXPECT_EQ(lines.back().MessageKey, "lobbyDialogue_23");
  }
}

TEST_F(LobbyTest, ChatShowsBubblesAndTheShopLineOpensTheStore) {
  ShowStartsIn(-5);  // only the last two lines remain
  const eng::Ref<LobbyState> lobby = Open(nullptr);
  ASSERT_TRUE(host->RunUntil([&] { return lobby->chatMessages().size() == 2; }, 600));
  host->RunFor(1);
  const auto& bubbles = lobby->chatMessages();
  EXPECT_EQ(bubbles[0]->gameObject().name(), "msg_0");
  EXPECT_EQ(bubbles[1]->gameObject().name(), "msg_1");
  EXPECT_EQ(bubbles[0]->VisableMessage->text, LocalizationManager::getLocalization("lobbyDialogue_22"));
  EXPECT_GT(bubbles[0]->GetHeight(), 150);
  // Bubbles stack downwards: the second sits below the first by the first one's height.
  EXPECT_FLOAT_EQ(bubbles[1]->ParentTransform->rectTransform().localPosition().y, -bubbles[0]->GetHeight());
  EXPECT_TRUE(bubbles[0]->IAPBtn->gameObject().activeSelf());
  EXPECT_FALSE(bubbles[1]->IAPBtn->gameObject().activeSelf());
  EXPECT_FALSE(lobby->StoreUI->activeSelf());
  bubbles[0]->OnClick();
  EXPECT_TRUE(lobby->StoreUI->activeSelf());
  EXPECT_TRUE(log().Contains("Open Store"));
  // The chat makes way for the store card, and is back as it was once the card closes.
  const eng::Ref<eng::CanvasGroup> chat = lobby->ChatParent->parent()->GetComponent<eng::CanvasGroup>();
  ASSERT_TRUE(chat);
  // The chat is hidden through the alpha of the group around it.
  EXPECT_FLOAT_EQ(chat->alpha, 0);
  lobby->CloseStore();
  EXPECT_FLOAT_EQ(chat->alpha, 1);
  EXPECT_TRUE(bubbles[0]->gameObject().activeInHierarchy());
}

TEST_F(LobbyTest, ColumnScrollsOnceBubblesPassTheHeight) {
  ShowStartsIn(600);
  const eng::Ref<LobbyState> lobby = Open(nullptr);
  // A scripted line arriving during the run would add its own height and spoil the sums below.
  lobby->StopAllRoutines();  // no scripted chat: only the bubbles below
  eng::GameObject* column = lobby->ChatParent.get();
  // Bubbles of measured heights, as the chat leaves them.
  auto add = [&](float height) {
    eng::GameObject* bubble = column->CreateChild("b");
    auto* handler = bubble->AddComponent<LobbyDialogueHandler>();
    handler->ParentTransform = bubble;
    // The height is given outright, so no text has to be measured. AdjustFormatting runs before
    // the column is told of the new bubble.
    handler->HeightOffset = height;
    handler->AdjustFormatting();
    lobby->AdjustChatPosition(height);
  };
  const float y0 = column->rectTransform().localPosition().y;
  add(400);
  add(400);
  add(400);
  host->RunFor(1);
  EXPECT_FLOAT_EQ(column->rectTransform().localPosition().y, y0);
  // Three bubbles of 400 make 1200 and fit. This one brings the total to 1500, past the limit, and
  // the column moves by the bubble's full 300, not by the part that sticks out.
  add(300);
  host->RunFor(1);
  EXPECT_NEAR(column->rectTransform().localPosition().y, y0 + 300, 0.01);
  add(200);
  host->RunFor(1);
  // Once the column is full a new bubble adds its own height to the scroll: 300 + 200 = 500.
  EXPECT_NEAR(column->rectTransform().localPosition().y, y0 + 500, 0.01);
}

}  // namespace
