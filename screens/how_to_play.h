// The rules screen: the game's rules as a row of pages, one at a time, with
// the show's start date written out in words and the grand prize, opened in
// full, for one page before a battle, or as the new player's tutorial.
#pragma once

#include <vector>

#include "core/app/state.h"
#include "core/app/state_id.h"
#include "core/ui/page_dots.h"
#include "core/ui/rule_item.h"
#include "core/ui/rule_page_motion.h"
#include "engine/base/animation_curve.h"
#include "engine/base/date_time.h"
#include "engine/scene/game_object.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"
#include "gameplay/lobby_type.h"
#include "screens/how_to_play_config.h"

// Loaded as StateID HowToPlay with a HowToPlayConfig or nothing (all pages,
// the exit buttons, back to the main menu). Page changes and the close are
// exclusive: while one runs every button is ignored. Main thread only.
class HowToPlay : public State {
 public:
  using HowToPlayMode = ::HowToPlayMode;
  using HowToPlayConfig = ::HowToPlayConfig;

  static constexpr float AnimateInDuration = RulePageMotion::AnimateInDuration;
  static constexpr float AnimateOutDuration = RulePageMotion::AnimateOutDuration;

  // Scene fields.
  std::vector<eng::Ref<RuleItem>> RulesItems;
  std::vector<eng::Ref<eng::GameObject>> ExitBtns;
  eng::Ref<eng::TextLabel> EventLabel;
  eng::Ref<eng::TextLabel> PrizeLabel;
  // A control outside ExitBtns, bound to ContinueToNextRule, shown only once
  // the last page has gone: in the modes without exit buttons it is the
  // player's way on from the empty screen after the last page.
  eng::Ref<eng::GameObject> AfterLastPageBtn;
  // The dots under the card that follow the pages; hidden in the battle's
  // one-page mode, where a lone dot would say nothing.
  eng::Ref<PageDots> Dots;
  // FadeCurve, MoveInCurve, MoveOutCurve, MoveInPos, TargetPos, MoveOutPos.
  RulePageMotion Motion;

  void InitState(StateConfigPtr config) override;
  // Every page's button: the next page, or the close after the last.
  void ContinueToNextRule();
  // The back button: the previous page, never before the first.
  void PressedBackBtn();
  // The exit buttons: the shown page leaves and the return screen loads.
  void CloseHowToPlay();
  // Asks whether notifications may be sent; a yes closes the screen.
  void OpenNotificationPrompt();
  void CompletedNotification(bool granted);

  // The start text for a local start time: a line break, then e.g.
  // "Saturday, January 02nd 2021 at 7:00 PM".
  static std::string FormatStartText(const eng::DateTime& start);
  // What EventLabel shows: the rules override when the server sent one, else
  // "instructions_screen_3_body" with "{start_time}" filled from `startTime`
  // (the store's local start-time text), or "[Coming Soon]" when it does not read.
  static std::string EventText(const std::string& rulesOverride, const std::string& startTime);

  StateID returnState() const { return mReturnState; }
  HowToPlayMode mode() const { return mMode; }
  int currentIndex() const { return mCurrentIndex; }
  bool isAnimating() const { return mIsAnimating; }

 private:
  eng::Routine GetTextValues();
  eng::Routine RuleSwitchAnimation(int previous, int next);
  eng::Routine AnimateInRule(int index);
  eng::Routine AnimateOutRule(int index);
  eng::Routine CloseRulesAnimation();
  eng::Ref<RuleItem> Page(int index) const;
  void ShowAfterLastPageBtn();

  StateID mReturnState = StateID::MainMenu;
  HowToPlayMode mMode = HowToPlayMode::Default;
  LobbyType mLobbyType = LobbyType::Battle;
  int mCurrentIndex = -1;
  bool mIsAnimating = false;
};
