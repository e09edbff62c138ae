// The lobby's set-up, its store panel and countdown, and the hosts' chat.
#include "screens/lobby_state.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/app/loading_screen.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/net/credential_redaction.h"
#include "core/net/kesk_api_handler.h"
#include "core/text/localization_manager.h"
#include "core/time/time_text.h"
#include "engine/base/date_time.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/scene/resources.h"
#include "engine/scene/time.h"

namespace {
using P = PlayerDataManager;
constexpr int kShopButtons = 4;
constexpr int kCookieButton = 3;
}  // namespace

std::optional<double> LobbyState::SecondsToShowStart() {
  const std::optional<eng::DateTime> start = eng::DateTime::ParseGeneral(P::GetShowStartTime());
  if (!start) return std::nullopt;
  return start->SecondsSince(eng::DateTime::Now());
}

void LobbyState::InitState(StateConfigPtr config) {
  eng::Log::Info("[Lobby] Init Lobby state");
  P::OnRefreshData.Add(this, &LobbyState::RefreshPlayerInfo);
  for (const auto& page : Pages) {
    if (eng::GameObject* p = page.get()) p->SetActive(false);
  }
  if (auto boxed = std::dynamic_pointer_cast<const BoxedConfig<LobbyType>>(config)) {
    mLobbyType = boxed->value;
    if (mLobbyType == LobbyType::Battle) {
      mCountdown = kBattleCountdown;
    } else if (const std::optional<double> left = SecondsToShowStart()) {
      if (*left > 0) {
        mCountdown = static_cast<float>(*left);
        eng::Log::Info("[Lobby] Will trigger event in " + eng::FormatInvariant(*left));
      } else {
        mCountdown = 1;
        eng::Log::Info("[Lobby] Currently passed target time, will auto trigger event");
      }
    } else {
      mCountdown = 1;
      eng::Log::Info("[Lobby] failed to parse Count Down Timer, timer was set to 0 seconds");
    }
  }
  mCountdownRunning = true;
  P::RequestPlayerInfo();
  RefreshPlayerInfo();
  StartRoutine(ShowLobby(mLobbyType));
  StartRoutine(StartStateAnimation());
}

void LobbyState::OnDestroy() { P::OnRefreshData.Remove(this, &LobbyState::RefreshPlayerInfo); }

void LobbyState::OnCompleteStartAnimation() {
  State::OnCompleteStartAnimation();
  StartRoutine(EventDialogAnimation());
}

eng::Routine LobbyState::ShowLobby(LobbyType type) {
  const size_t index = static_cast<size_t>(type);
  if (index >= Pages.size() || !Pages[index]) {
    eng::Log::Error("[Lobby] The scene has no page for lobby type " + std::to_string(static_cast<int>(type)));
    co_return;
  }
  eng::GameObject* page = Pages[index].get();
  eng::Ref<eng::CanvasGroup> group = page->GetComponent<eng::CanvasGroup>();
  if (group) group->alpha = 0;
  page->SetActive(true);
  co_await FadeCanvasGroup(group, 0, 1, FadeInDur);
}

void LobbyState::Update() {
  if (mLobbyType != LobbyType::Battle || !mCountdownRunning || mCountdown <= 0) return;
  mCountdown = std::max(0.0f, mCountdown - static_cast<float>(eng::Time::deltaTime()));
  const size_t battle = static_cast<size_t>(LobbyType::Battle);
  if (battle < Timers.size() && Timers[battle]) {
    TimeText::FormatDuration(mCountdown, "m\\:ss", mTimerText);
    if (Timers[battle]->text != mTimerText) Timers[battle]->text = mTimerText;
  }
  if (mCountdown <= 0) MoveToNextState();
}

void LobbyState::MoveToNextState() {
  StateManager::LoadState(mLobbyType == LobbyType::Battle ? StateID::BattleMode : StateID::GamePlay, nullptr);
}

void LobbyState::RefreshPlayerInfo() {
  if (PlayerOneUsername) PlayerOneUsername->text = P::GetUserName(true);
  if (PlayersRemaing) PlayersRemaing->text = "#" + eng::FormatN0(P::sActivePlayers);
  if (PtsAmount) PtsAmount->text = std::to_string(P::PointsForLife);
  UpdateStoreButtons(P::sNumOfLives, P::sCookies);
  if (StoreScreenBtn) StoreScreenBtn->SetInteractable(P::StoreModeEnabled);
}

void LobbyState::UpdateStoreButtons(int lives, int cookies) {
  if (PtsCount) PtsCount->text = std::to_string(cookies);
  if (LivesCount) LivesCount->text = std::to_string(lives);
  if (static_cast<int>(IAPItemBtns.size()) < kShopButtons) {
    eng::Log::Error("[Lobby] The store panel needs four buttons");
    return;
  }
  const bool on[kShopButtons] = {lives < 1, lives < 2, lives < 3, lives < 3 && cookies >= P::PointsForLife};
  for (int i = 0; i < kShopButtons; ++i) {
    if (eng::Button* b = IAPItemBtns[static_cast<size_t>(i)].get()) b->SetInteractable(on[i]);
  }
  if (PtsBtn) PtsBtn->alpha = on[kCookieButton] ? 1.0f : kDimmedAlpha;
}

void LobbyState::OpenStore() {
  eng::Log::Info("Open Store");
  if (StoreFailedLabel) StoreFailedLabel->text = "";
  if ((StoreUI && StoreUI->activeSelf()) || mIsOpeningStore) return;
  StartRoutine(GetPlayerInfo());
}

eng::Routine LobbyState::GetPlayerInfo() {
  mIsOpeningStore = true;
  if (StoreUI) StoreUI->SetActive(true);
  co_await P::RequestPlayerInfoCoroutine();
  RefreshPlayerInfo();
  mIsOpeningStore = false;
}

void LobbyState::CloseStore() {
  if (StoreUI) StoreUI->SetActive(false);
}

void LobbyState::OpenStoreScreen() {
  StateManager::LoadState(StateID::Store, std::make_shared<BoxedConfig<StateID>>(StateID::Lobby));
}

void LobbyState::AttemptPurchaseWithCookies() {
  LoadingScreen::CreateNewLoadingScreen(LoadingScreenParent.get(), nullptr, true, -1);
  eng::Json payload = {{"token", P::GetPlayerToken()}};
  eng::Json sample = {{"lives", P::sNumOfLives + 1}, {"cookies", P::sCookies - P::PointsForLife}};
  eng::Ref<LobbyState> self(this);
  KeskApiHandler::RequestData(ApiRequest::PurchaseWithCookies, std::move(payload), std::move(sample),
                              [self](const std::string& reply) {
                                if (LobbyState* s = self.get()) s->OnPurchaseWithCookiesResult(reply);
                              });
}

void LobbyState::OnPurchaseWithCookiesResult(const std::string& reply) {
  LoadingScreen::StopLoadingScreen();
  eng::Log::Info("[PurchaseWithCookiesResult] came back with: " + RedactCredentials(reply));
  std::string why;
  const std::optional<eng::Json> result = eng::json::TryParseObject(reply, &why);
  if (!result) {
    OnPurchasedItemFail(RedactParseError(why));
    return;
  }
  const std::string error = result->contains("error") ? eng::json::ToString((*result)["error"]) : "";
  if (error.empty()) {
    P::SetPlayerStats(reply);
  } else {
    OnPurchasedItemFail(error);
  }
}

void LobbyState::OnPurchasedItemSuccess() {
  eng::Log::Info("Succesfully purchased item");
  if (StoreFailedLabel) StoreFailedLabel->text = "";
}

void LobbyState::OnPurchasedItemFail(const std::string& error) {
  eng::Log::Error("Failed to purchased item, triggered error: " + error);
  if (StoreFailedLabel) StoreFailedLabel->text = LocalizationManager::getLocalization(error);
}

std::vector<LobbyDialogue> LobbyState::Script() {
  using S = LobbySpeaker;
  const ChatSide R = ChatSide::Right;
  const ChatSide Lt = ChatSide::Left;
  return {
      {5, S::Tamsel, R, "lobbyDialogue_0"},          {5, S::Tamsel, R, "lobbyDialogue_1"},
      {5, S::Dulan, Lt, "lobbyDialogue_2"},          {10, S::Tamsel, R, "lobbyDialogue_3"},
      {5, S::Quibb, Lt, "lobbyDialogue_4"},          {5, S::Tamsel, R, "lobbyDialogue_5"},
      {5, S::Tamsel, R, "lobbyDialogue_6"},          {60, S::Tamsel, R, "lobbyDialogue_7", "shop"},
      {5, S::Vemo, Lt, "lobbyDialogue_8"},           {5, S::Tamsel, R, "lobbyDialogue_9"},
      {5, S::Tamsel, R, "lobbyDialogue_10"},         {5, S::Tamsel, R, "lobbyDialogue_11"},
      {20, S::Dulan, Lt, "lobbyDialogue_12"},        {5, S::Quibb, Lt, "lobbyDialogue_13"},
      {5, S::Vemo, Lt, "lobbyDialogue_14"},          {5, S::Tamsel, R, "lobbyDialogue_15"},
      {5, S::Tamsel, R, "lobbyDialogue_16"},         {5, S::Tamsel, R, "lobbyDialogue_17"},
      {5, S::Dulan, Lt, "lobbyDialogue_18"},         {5, S::Vemo, Lt, "lobbyDialogue_19"},
      {20, S::Quibb, Lt, "lobbyDialogue_20"},        {5, S::Tamsel, R, "lobbyDialogue_21"},
      {20, S::Tamsel, R, "lobbyDialogue_22", "shop"}, {5, S::Tamsel, R, "lobbyDialogue_23"},
  };
}

std::vector<LobbyDialogue> LobbyState::TrimDialoguesToShowStart(std::vector<LobbyDialogue> lines, double secondsLeft) {
  double total = 0;
  for (const LobbyDialogue& line : lines) total += line.Delay;
  size_t first = 0;
  while (total > secondsLeft && first < lines.size()) {
    if (lines.size() - first <= 2) {
      lines[first].Delay = 0;
      break;
    }
    total -= lines[first].Delay;
    ++first;
  }
  lines.erase(lines.begin(), lines.begin() + static_cast<long>(first));
  return lines;
}

eng::Routine LobbyState::EventDialogAnimation() {
  const std::optional<double> left = SecondsToShowStart();
  if (!left) {
    eng::Log::Error("[Lobby] Cannot read the show start time; the chat stops before its first line");
    co_return;
  }
  const std::vector<LobbyDialogue> lines = TrimDialoguesToShowStart(Script(), *left);
  mChatMessages.clear();
  eng::Vec3 pos{0, 0, 0};
  const eng::Vec3 spawn{0, -1500, 0};
  eng::Ref<LobbyState> self(this);
  for (const LobbyDialogue& line : lines) {
    std::function<void()> action;
    if (line.ActionKey == "shop") {
      action = [self] {
        if (LobbyState* s = self.get()) s->OpenStore();
      };
    } else if (line.ActionKey == "skip") {
      action = [self] {
        if (LobbyState* s = self.get()) s->MoveToNextState();
      };
    } else if (!line.ActionKey.empty()) {
      eng::Log::Error("[Lobby] Unknown chat action \"" + line.ActionKey + "\"; the chat stops here");
      co_return;
    }
    const size_t side = static_cast<size_t>(line.Side);
    eng::GameObject* bubble = eng::Resources::Instantiate(ChatPrefabPaths[side], ChatParent.get());
    LobbyDialogueHandler* handler = bubble ? bubble->GetComponent<LobbyDialogueHandler>() : nullptr;
    if (handler == nullptr) {
      eng::Log::Error(std::string("[Lobby] The chat template ") + ChatPrefabPaths[side] + " holds no bubble");
      if (bubble) eng::Destroy(bubble);
      co_return;
    }
    bubble->SetName("msg_" + std::to_string(mChatMessages.size()));
    bubble->rectTransform().SetLocalPosition(spawn);
    eng::SpriteHandle portrait;
    if (line.SpeakerIndex != -1 && line.SpeakerIndex >= 0 &&
        line.SpeakerIndex < static_cast<int>(SpriteList.size())) {
      portrait = SpriteList[static_cast<size_t>(line.SpeakerIndex)];
    }
    handler->Setup(line, pos, std::move(action), portrait);
    mChatMessages.emplace_back(handler);
    co_await eng::EndOfFrame();
    if (!handler) co_return;
    const float h = handler->AdjustFormatting();
    pos.y -= h;
    AdjustChatPosition(h);
    co_await eng::WaitSeconds{line.Delay};
  }
}

void LobbyState::AdjustChatPosition(float height) {
  eng::GameObject* column = ChatParent.get();
  if (column == nullptr) return;
  float total = 0;
  for (int i = 0; i < column->childCount(); ++i) {
    if (auto* bubble = column->child(i)->GetComponent<LobbyDialogueHandler>()) total += bubble->GetHeight();
  }
  eng::Log::Info("total: " + eng::FormatInvariant(total));
  if (total > kScrollHeight) {
    StartRoutine(MoveChatToTarget(column->rectTransform().localPosition() + eng::Vec3(0, height, 0)));
  }
}

eng::Routine LobbyState::MoveChatToTarget(eng::Vec3 target) {
  float t = 0;
  while (t < 1) {
    t = std::min(1.0f, t + static_cast<float>(eng::Time::deltaTime()) / LobbyDialogueHandler::kMoveDuration);
    if (eng::GameObject* column = ChatParent.get()) {
      column->rectTransform().SetLocalPosition(eng::Lerp(column->rectTransform().localPosition(), target, t));
    }
    co_await eng::NextFrame();
  }
}
