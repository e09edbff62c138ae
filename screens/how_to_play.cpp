// The rules screen's pages, its start-date text and its way out.
#include "screens/how_to_play.h"

#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/device/os_notification_manager.h"
#include "core/text/localization_manager.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"

namespace {
// Steps through the rules pages, fills in the event and prize texts and leaves for the state the
// configuration named. Here mCurrentIndex is the visible page itself: -1 before the first, and the
// page count once the last has left. The next, back and close actions check and set mIsAnimating
// before starting a routine, so one movement runs at a time, and RuleSwitchAnimation or
// CloseRulesAnimation clears it at the end.
std::string Indexed(const char* text, int index) { return std::string(text) + std::to_string(index); }

// 1st, 2nd, 3rd, but the 11th to 13th like every other day.
const char* DaySuffix(int day) {
  // Tested before the last digit, because 11 % 10 is 1 and would give "11st"; 21 passes on to the
  // switch and gets "st".
  if (day >= 11 && day <= 13) return "th";
  switch (day % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}
}  // namespace

void HowToPlay::InitState(StateConfigPtr config) {
  eng::Log::Info("[HowToPlay] Init HowToPlay state");
  mCurrentIndex = -1;
  // The three settings are taken together or not at all; with a null or unsuitable configuration
  // they keep the values they had.
  if (auto howTo = std::dynamic_pointer_cast<const HowToPlayConfig>(config)) {
    mReturnState = howTo->ReturnState;
    mMode = howTo->Mode;
    mLobbyType = howTo->LobbyType;
  } else if (config) {
    eng::Log::Error("[HowToPlay] The configuration is no HowToPlayConfig; showing all pages and returning to the menu");
  }
  if (mMode != HowToPlayMode::Default) {
    for (const auto& button : ExitBtns) {
      if (button) button->SetActive(false);
    }
  }
  if (Dots) Dots->gameObject().SetActive(mMode != HowToPlayMode::Battle);
  eng::Ref<HowToPlay> self(this);
  for (const auto& page : RulesItems) {
    if (!page) continue;
    page->gameObject().SetActive(false);
    page->Init(std::nullopt, [self] {
      if (self) self->ContinueToNextRule();
    });
  }
  // With the index at -1 this hides the button, whatever the scene had set.
  ShowAfterLastPageBtn();
  StartRoutine(GetTextValues());
  ContinueToNextRule();
}

void HowToPlay::ContinueToNextRule() {
  if (mIsAnimating) return;
  mIsAnimating = true;
  const int pages = static_cast<int>(RulesItems.size());
  // Battle mode shows page 0 only, and the next press closes. Otherwise, with three pages, the
  // press at index 2 moves to 3, where no page is shown, and the press at 3 closes.
  const bool showNext = mMode == HowToPlayMode::Battle ? mCurrentIndex == -1 : mCurrentIndex < pages;
  if (showNext) {
    eng::Log::Info(Indexed("[HowToPlay] ContinueToNextRule: ", mCurrentIndex));
    StartRoutine(RuleSwitchAnimation(mCurrentIndex, mCurrentIndex + 1));
  } else {
    eng::Log::Info(Indexed("[HowToPlay] Close howToPlay: ", mCurrentIndex));
    StartRoutine(CloseRulesAnimation());
  }
}

void HowToPlay::PressedBackBtn() {
  // There is nothing before page 0. From the position after the last page, going back brings the
  // last page in again.
  if (mCurrentIndex <= 0 || mIsAnimating) return;
  mIsAnimating = true;
  StartRoutine(RuleSwitchAnimation(mCurrentIndex, mCurrentIndex - 1));
}

void HowToPlay::CloseHowToPlay() {
  if (mIsAnimating) return;
  mIsAnimating = true;
  eng::Log::Info(Indexed("[HowToPlay] Close howToPlay: ", mCurrentIndex));
  StartRoutine(CloseRulesAnimation());
}

void HowToPlay::OpenNotificationPrompt() {
  eng::Ref<HowToPlay> self(this);
  OSNotificationManager::ShowNotificationPrompt([self](bool granted) {
    if (self) self->CompletedNotification(granted);
  });
}

void HowToPlay::CompletedNotification(bool granted) {
  eng::Log::Info(std::string("Completed asking for notification permission, result: ") + (granted ? "True" : "False"));
  // A refused permission leaves the screen open. A grant closes it, unless a page is moving, when
  // CloseHowToPlay ignores the call.
  if (granted) CloseHowToPlay();
}

eng::Ref<RuleItem> HowToPlay::Page(int index) const {
  if (index < 0 || index >= static_cast<int>(RulesItems.size())) return {};
  return RulesItems[static_cast<size_t>(index)];
}

void HowToPlay::ShowAfterLastPageBtn() {
  if (!AfterLastPageBtn) return;
  // Shown only at rest in the position after the last page, so this has to be called again
  // whenever the index or the flag changes.
  AfterLastPageBtn->SetActive(!mIsAnimating && mCurrentIndex == static_cast<int>(RulesItems.size()));
}

eng::Routine HowToPlay::RuleSwitchAnimation(int previous, int next) {
  mIsAnimating = true;
  // Called with the flag set, this hides the button for the length of the switch; the call at the
  // end, with the flag cleared, can show it again.
  ShowAfterLastPageBtn();
  co_await AnimateOutRule(previous);
  mCurrentIndex = next > 0 ? next : 0;
  co_await AnimateInRule(mCurrentIndex);
  mIsAnimating = false;
  ShowAfterLastPageBtn();
}

eng::Routine HowToPlay::AnimateInRule(int index) {
  eng::Ref<RuleItem> page = Page(index);
  if (!page) co_return;
  eng::Log::Info(Indexed("[HowToPlay] animate in rule: ", index));
  co_await Motion.AnimateIn(page);
}

eng::Routine HowToPlay::AnimateOutRule(int index) {
  eng::Ref<RuleItem> page = Page(index);
  if (!page) co_return;
  eng::Log::Info(Indexed("[HowToPlay] animate out rule: ", index));
  co_await Motion.AnimateOut(page);
}

eng::Routine HowToPlay::CloseRulesAnimation() {
  mIsAnimating = true;
  co_await AnimateOutRule(mCurrentIndex);
  mIsAnimating = false;
  // The lobby is loaded with the lobby type kept from the configuration; other return states get
  // no configuration.
  if (mReturnState == StateID::Lobby) {
    StateManager::LoadState(StateID::Lobby, std::make_shared<BoxedConfig<LobbyType>>(mLobbyType));
  } else {
    StateManager::LoadState(mReturnState, nullptr);
  }
}

std::string HowToPlay::FormatStartText(const eng::DateTime& start) {
  return "\n" + start.Format("dddd") + ", " + start.Format("MMMM") + " " + start.Format("dd") +
         DaySuffix(start.Day()) + " " + start.Format("yyyy") + " at " + start.Format("h:mm tt");
}

// An override is returned as it stands, with neither translation nor start time. Without one, a
// start time that cannot be parsed puts "[Coming Soon]" in the localized text.
std::string HowToPlay::EventText(const std::string& rulesOverride, const std::string& startTime) {
  if (!rulesOverride.empty()) return rulesOverride;
  const auto start = eng::DateTime::ParseGeneral(startTime);
  const std::string when = start ? FormatStartText(*start) : std::string("[Coming Soon]");
  return LocalizationManager::getLocalization("instructions_screen_3_body", "{start_time}", when);
}

eng::Routine HowToPlay::GetTextValues() {
  if (EventLabel) {
    EventLabel->text =
        EventText(PlayerDataManager::GetEventRulesPageOverride(), PlayerDataManager::GetShowStartTime());
  }
  if (PrizeLabel) PrizeLabel->text = PlayerDataManager::GetGrandPrizeString();
  // The labels are already filled by now; this wait is what makes the function a coroutine, as its
  // return type needs.
  co_await eng::NextFrame();
}
