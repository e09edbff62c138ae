// The lobby: the waiting room before the main event or a battle, with the
// player's name, the count of players, the hosts' scripted chat, a store
// panel for lives and, for a battle, a short countdown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app/state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/base/json.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/render/sprite.h"
#include "engine/ui/text_label.h"
#include "gameplay/lobby_type.h"
#include "screens/lobby_dialogue_handler.h"

// A screen (StateID Lobby) opened with a boxed LobbyType, or none for the
// main event. Main thread only. The main-event lobby has no way of its own
// into the game: its scene binds MoveToNextState to the show countdown.
class LobbyState : public State {
 public:
  static constexpr float kBattleCountdown = 4;
  static constexpr float kScrollHeight = 1210;
  static constexpr float kDimmedAlpha = 0.3f;
  static inline const char* const ChatPrefabPaths[] = {"Prefabs/Lobby/ChatMsg_R", "Prefabs/Lobby/ChatMsg_L"};

  // Scene fields.
  std::vector<eng::Ref<eng::GameObject>> Pages;
  std::vector<eng::Ref<eng::TextLabel>> Timers;
  eng::Ref<eng::GameObject> ChatParent;
  std::vector<eng::SpriteHandle> SpriteList;
  eng::Ref<eng::GameObject> StoreUI;
  // 0 to 2: the purchase buttons for money; 3: the cookie button.
  std::vector<eng::Ref<eng::Button>> IAPItemBtns;
  eng::Ref<eng::CanvasGroup> PtsBtn;
  eng::Ref<eng::GameObject> LoadingScreenParent;
  eng::Ref<eng::TextLabel> PtsCount;
  eng::Ref<eng::TextLabel> LivesCount;
  eng::Ref<eng::TextLabel> StoreFailedLabel;
  eng::Ref<eng::TextLabel> PlayerOneUsername;
  eng::Ref<eng::TextLabel> PlayersRemaing;
  eng::Ref<eng::TextLabel> PtsAmount;
  // The way from the store panel to the store screen; on while the server's
  // store switch is.
  eng::Ref<eng::Button> StoreScreenBtn;

  void InitState(StateConfigPtr config) override;
  void OnCompleteStartAnimation() override;

  eng::Routine ShowLobby(LobbyType type);
  void MoveToNextState();
  void RefreshPlayerInfo();
  void UpdateStoreButtons(int lives, int cookies);
  void OpenStore();
  void CloseStore();
  // Opens the store screen, which returns to the lobby.
  void OpenStoreScreen();
  void AttemptPurchaseWithCookies();
  void OnPurchasedItemSuccess();
  void OnPurchasedItemFail(const std::string& error);

  // The chat.
  eng::Routine EventDialogAnimation();
  // Drops leading lines until the delays fit the time to the show start
  // (`secondsLeft`); the last two always stay.
  static std::vector<LobbyDialogue> TrimDialoguesToShowStart(std::vector<LobbyDialogue> lines, double secondsLeft);
  // The 24 lines of the hosts' script.
  static std::vector<LobbyDialogue> Script();
  void AdjustChatPosition(float height);
  eng::Routine MoveChatToTarget(eng::Vec3 target);

  LobbyType lobbyType() const { return mLobbyType; }
  float countdown() const { return mCountdown; }
  const std::vector<eng::Ref<LobbyDialogueHandler>>& chatMessages() const { return mChatMessages; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  eng::Routine GetPlayerInfo();
  void OnPurchaseWithCookiesResult(const std::string& reply);
  // Seconds to the show start, or nullopt when the start time does not read.
  static std::optional<double> SecondsToShowStart();

  bool mCountdownRunning = false;
  float mCountdown = 300;
  LobbyType mLobbyType = LobbyType::MainEvent;
  std::vector<eng::Ref<LobbyDialogueHandler>> mChatMessages;
  bool mIsOpeningStore = false;
  std::string mTimerText;
};
