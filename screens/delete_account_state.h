// The account deletion screen: a warning that names the lives the player
// will lose, the deletion itself, and pages that confirm it.
#pragma once

#include <string>
#include <vector>

#include "core/app/state.h"
#include "core/app/state_id.h"
#include "core/ui/rule_item.h"
#include "core/ui/rule_page_motion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/ui/text_label.h"

// A screen (StateID DeleteAccount) opened with nothing (back to the main
// menu) or a boxed StateID to return to. The first page warns and its button
// deletes; the later pages confirm. The device forgets the account only once
// the server has answered that it is gone: until then the loading overlay
// covers the screen and every other press is ignored, and a refusal or a
// failed request is shown on the warning page with nothing forgotten.
// Page changes and the close are exclusive. Main thread only.
class DeleteAccountState : public State {
 public:
  static constexpr float AnimateInDuration = RulePageMotion::AnimateInDuration;
  static constexpr float AnimateOutDuration = RulePageMotion::AnimateOutDuration;

  // Scene fields.
  std::vector<eng::Ref<RuleItem>> ScreenItems;
  eng::Ref<eng::TextLabel> WarningLabel;
  // On the warning page: why the last deletion did not go through.
  eng::Ref<eng::TextLabel> DeleteFailedLabel;
  // Parent of the loading overlay while the deletion runs (none: the screen).
  eng::Ref<eng::GameObject> LoadingScreenParent;
  // FadeCurve, MoveInCurve, MoveOutCurve, MoveInPos, TargetPos, MoveOutPos.
  RulePageMotion Motion;

  void InitState(StateConfigPtr config) override;
  // The warning page's button: asks the server to delete the account.
  void DeleteAccount();
  // The other pages' buttons: the next page, or the close after the last.
  void ContinueToNextPage();
  // A cancel button: back to the return screen.
  void CloseMenu();
  // A button after the deletion: on to the login screen.
  void CloseMenuOnDeletedAccount();

  // The warning for `lives`: "delete_body_nolives" at 0 or fewer, else
  // "delete_body" with "{value}" replaced by the count.
  static std::string WarningText(int lives);

  StateID returnState() const { return mReturnState; }
  int currentIndex() const { return mCurrentIndex; }
  bool isAnimating() const { return mIsAnimating; }
  bool isDeleting() const { return mIsDeleting; }

 private:
  eng::Routine PageSwitchAnimation(int previous, int next);
  eng::Routine AnimateInPage(int index);
  eng::Routine AnimateOutPage(int index);
  eng::Routine ClosePagesAnimation(bool deletedAccount);
  eng::Routine ContinueOnceStill();
  void OnDeleteAccountResult(const std::string& reply);
  void ShowDeleteFailed(const std::string& error);
  eng::Ref<RuleItem> Page(int index) const;

  StateID mReturnState = StateID::MainMenu;
  int mCurrentIndex = 0;
  bool mIsAnimating = false;
  bool mIsDeleting = false;
};
