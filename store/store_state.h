// The store screen: the player's lives and cookies, lives bought for money
// through the purchase buttons or for cookies from the game server, shown as
// a row of pages that slide in turn.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "core/app/state.h"
#include "core/app/state_id.h"
#include "core/ui/rule_item.h"
#include "core/ui/rule_page_motion.h"
#include "engine/base/animation_curve.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/ui/text_label.h"

// A screen (StateID Store) opened with nothing (back to the main menu) or a
// boxed StateID to return to. It is revealed by dissolving a blocker, not by
// the base fade-in, and leaves by blending the camera to CameraOutColor.
// Page changes and the close are exclusive: while one runs the page buttons
// are ignored. Main thread only.
class StoreState : public State {
 public:
  static constexpr float AnimateInDuration = RulePageMotion::AnimateInDuration;
  static constexpr float AnimateOutDuration = RulePageMotion::AnimateOutDuration;
  static constexpr float kBlockerDuration = 0.25f;
  static constexpr float kCameraOutDuration = 0.2f;
  static constexpr float kDimmedAlpha = 0.3f;
  static constexpr int kCookieButton = 3;
  static constexpr const char* kSuccessText = "Success";
  static constexpr const char* kUnknownErrorText = "Opps, Something went wrong";

  // Scene fields.
  eng::Ref<eng::CanvasGroup> PlayerInfoCanvas;
  std::vector<eng::Ref<RuleItem>> ScreenItems;
  // 0 to 2: the purchase buttons for money; 3: the cookie button.
  std::vector<eng::Ref<eng::Button>> IAPItemBtns;
  eng::Ref<eng::CanvasGroup> PtsBtn;
  eng::Ref<eng::TextLabel> StoreFailedLabel;
  eng::Ref<eng::TextLabel> PtsCount;
  eng::Ref<eng::TextLabel> PtsAmount;
  eng::Ref<eng::TextLabel> LivesCount;
  eng::Ref<eng::GameObject> LoadingScreenParent;
  eng::Color CameraOutColor{0, 0, 1, 1};
  // FadeCurve, MoveInCurve, MoveOutCurve, MoveInPos, TargetPos, MoveOutPos.
  RulePageMotion Motion;
  eng::AnimationCurve BlockerCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  eng::Ref<eng::GameObject> BlockerImage;
  // The blocker's dissolve: 0 shows it whole, 1 dissolves it completely.
  eng::Ref<eng::Image> BlockerImageAffect;

  void InitState(StateConfigPtr config) override;
  eng::Routine EndStateAnimation() override;

  // The pages' buttons: the next page, or the close after the last.
  void ContinueToNextPage();
  // The close button: the shown page leaves and the return screen loads.
  void CloseStore();
  // The cookie button: one life for PointsForLife cookies, under the overlay.
  void AttemptPurchaseWithCookies();
  // The purchase buttons' outcomes: the result line.
  void OnPurchasedItemSuccess();
  void OnPurchasedItemFail(const std::any& error);

  void ResetBlockerImage();
  eng::Routine FadeBlockerImage(bool show);

  // Counts and button rules for these values, with the store switch and the
  // price from the player-data store.
  void UpdateStoreDisplay(int lives, int cookies);
  void RefreshPlayerInfo();

  // The screen a close goes to: the return screen when the switch guard lets
  // it through, else the one the start routing picks for the phase, so a
  // closed store never leaves the player on no screen at all.
  StateID CloseTarget() const;

  StateID returnState() const { return mReturnState; }
  int currentPage() const { return mCurrentPage; }
  bool isAnimating() const { return mIsAnimating; }

 protected:
  void OnDestroy() override;

 private:
  eng::Routine GetPlayerInfo();
  eng::Routine PageSwitchAnimation(int previous, int next);
  eng::Routine AnimateInPage(int index);
  eng::Routine AnimateOutPage(int index);
  eng::Routine ClosePagesAnimation();
  void OnPurchaseWithCookiesResult(const std::string& reply);
  void ShowResult(const std::string& text);
  eng::Ref<RuleItem> Page(int index) const;

  StateID mReturnState = StateID::MainMenu;
  int mCurrentPage = 0;
  bool mIsAnimating = false;
};
