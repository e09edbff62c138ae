// The stats screen's redraw, its social buttons and its result share images.
#include "screens/stats_state.h"

#include <algorithm>
#include <cctype>

#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/device/share_image_maker.h"
#include "core/text/localization_manager.h"
#include "core/time/time_text.h"
#include "core/ui/util.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/net/url_opener.h"

using P = PlayerDataManager;

namespace {
constexpr const char* kClockSessionID = "0000000";

// Works byte by byte, so a letter made of several UTF-8 bytes is not converted as one letter. The
// unsigned char parameter matters: passing a negative char to toupper is undefined.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}
}  // namespace

// Subscribes before anything is requested, so no refresh is missed, then hides the screen until
// RequestStats has drawn it once.
void StatsState::InitState(StateConfigPtr /*config*/) {
  P::OnRefreshData.Add(this, &StatsState::RefreshPlayerInfo);
  eng::Log::Info("Init state: " + StateName);
  FadeUI(0);
  StartRoutine(RequestStats());
}

// Takes the same object and method as the Add in InitState; without it the static event would go
// on calling a destroyed screen.
void StatsState::OnDestroy() { P::OnRefreshData.Remove(this, &StatsState::RefreshPlayerInfo); }

// Sends both requests without waiting for their answers. After one frame it draws what the store
// holds and fades in, so a slow network does not keep the screen hidden; later data arrives
// through OnRefreshData.
eng::Routine StatsState::RequestStats() {
  P::RequestPlayerInfo();
  P::RequestShowInfo();
  co_await eng::NextFrame();
  RefreshPlayerInfo();
  StartRoutine(StartStateAnimation());
}

// May run any number of times. Each scene field is optional and skipped when unset.
void StatsState::RefreshPlayerInfo() {
  if (GrandPrizeText) GrandPrizeText->text = P::GetGrandPrizeString();
  if (StillInText) StillInText->text = "#" + eng::FormatN0(P::GetAcivePlayers());
  // Each redraw takes the server's game time over again; the session id is a
  // placeholder because this clock sends no pings.
  if (EventTimer) EventTimer->StartTimer(kClockSessionID, nullptr, nullptr);
  if (PlayerTime) {
    PlayerTime->text =
        TimeText::Monospace(TimeText::FormatDuration(P::GetPlayerTime(), TimerFormat), MonoSpacing, true);
  }
  if (PlayerRank) PlayerRank->text = "#" + eng::FormatN0(P::GetPlayerRank());
  if (TotalPlayers) TotalPlayers->text = "OUT OF " + eng::FormatN0(P::GetTotalPlayers()) + " PLAYERS";
  // The position in the list is the index of the social entry in the store. Both lists count from
  // 0, so the same position shows the same link in either.
  for (size_t i = 0; i < SocialUI.size(); ++i) UpdateSocialBtns(SocialUI[i], static_cast<int>(i));
  for (size_t i = 0; i < NoAuthSocialUI.size(); ++i) UpdateSocialBtns(NoAuthSocialUI[i], static_cast<int>(i));
  // A non-empty token counts as signed in. The two objects get opposite states, so they are not
  // shown together.
  const bool signedIn = !P::GetAuthToken().empty();
  if (StatsBtn) StatsBtn->SetActive(signedIn);
  if (NoAuthObj) NoAuthObj->SetActive(!signedIn);
  if (OutAtCountdownText) OutAtCountdownText->gameObject().SetActive(P::WasOutAtCountdownEnd());
}

void StatsState::CheckShowStatus() {
  if (mCheckingShowStatus) return;
  // Set before the routine starts, so a second press cannot start another request.
  mCheckingShowStatus = true;
  if (ShowStatusNotice) ShowStatusNotice->text = "";
  StartRoutine(CheckShowStatusCoroutine());
}

eng::Routine StatsState::CheckShowStatusCoroutine() {
  co_await P::RequestShowInfoCoroutine();
  // Cleared before the routing below, so a player who has to stay can ask again.
  mCheckingShowStatus = false;
  const StateID next = P::FirstScreen(P::GetShowState(), P::HasCachedPlayer());
  if (next != StateID::Stats) {
    eng::Log::Info("[Stats] The show moved on, loading " + StateIDName(next));
    StateManager::LoadState(next, nullptr);
    co_return;
  }
  eng::Log::Info("[Stats] The show is still live or over, staying on the stats screen");
  if (ShowStatusNotice) {
    // Any phase other than Gameover that keeps the player here is reported as live.
    const bool over = P::GetShowState() == ShowState::Gameover;
    ShowStatusNotice->text =
        LocalizationManager::getLocalization(over ? "scene_stats_show_over" : "scene_stats_show_live");
  }
}

void StatsState::UpdateSocialBtns(SocialUIData& entry, int index) {
  const EventSocialInfo info = P::GetSocialInfo(index);
  if (entry.button) entry.button->SetInteractable(info.enabled);
  if (entry.label) entry.label->text = info.label;
  // A type without a sprite leaves the icon as it was: with three sprites, 0 to 2 are drawn, while
  // -1 and 3 change nothing.
  if (entry.icon && info.social >= 0 && info.social < static_cast<int>(SocialMediaSprites.size())) {
    entry.icon->sprite = SocialMediaSprites[static_cast<size_t>(info.social)];
  }
}

void StatsState::OpenSocialLink(int index) {
  // Read from the store at the press, so it is the current link even if the buttons were drawn
  // earlier.
  const std::string link = P::GetSocialInfo(index).link;
  if (link.empty()) return;
  // The opener refuses anything that is not a web address, whatever the server sent.
  eng::OpenURL(link);
}

void StatsState::ClickOnBtn_1() { OpenSocialLink(0); }

void StatsState::ClickOnBtn_2() { OpenSocialLink(1); }

// Pairs of heading and value, then the total. For a player "Ann" ranked 5 of 80: "ANN'S TIME", the
// time, "ANN'S RANK", "#5", "of 80". The order must stay, since the texts are matched to slots by
// position.
std::vector<std::string> StatsState::ShareTexts() {
  const std::string name = Upper(P::GetUserName(true));
  return {name + "'S TIME", Util::GetFormattedTime(P::GetPlayerTime()), name + "'S RANK",
          "#" + eng::FormatN0(P::GetPlayerRank()), "of " + eng::FormatN0(P::GetTotalPlayers())};
}

void StatsState::ShareInstagram() {
  ShareImageMaker::CreateNewShareImage(ShareImageMaker::ShareImageType::Square, ShareTexts(), nullptr);
}

void StatsState::ShareTwitter() {
  ShareImageMaker::CreateNewShareImage(ShareImageMaker::ShareImageType::Rectangle, ShareTexts(), nullptr);
}
