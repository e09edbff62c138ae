// The hub a signed-in player sees before the show: prize, cookies and lives,
// the server's message, the battle and store buttons as the server switches
// them, the start time, the way on to the event, and a page for promo codes.
#pragma once

#include <string>
#include <vector>

#include "core/app/state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"
#include "screens/main_menu_bg_animator.h"

// Loaded as StateID MainMenu; its configuration is ignored. Its UICanvasGroup
// is a cover over the menu, faded away on entry and back on exit. Until the
// intro ends, and while a page change runs, page requests are dropped.
// Main thread only.
class MainMenuState : public State {
 public:
  using MenuPage = ::MenuPage;

  // Scene fields.
  std::vector<eng::Ref<eng::GameObject>> Pages;  // in MenuPage order, each with a canvas group
  eng::Ref<MainMenuBgAnimator> MenuBgAnimatior;
  eng::Ref<eng::CanvasGroup> HandBtnCanvas;
  eng::Ref<eng::CanvasGroup> PlayerInfoCanvas;
  eng::Ref<eng::TextLabel> GrandPrizeLabel;
  eng::Ref<eng::TextLabel> CookeLabel;
  eng::Ref<eng::TextLabel> LivesLabel;
  eng::Ref<eng::TextLabel> HubMsgLabel;
  eng::Ref<eng::InputField> Promo_Code;
  eng::Ref<eng::TextLabel> PromoResult;
  eng::Ref<eng::Button> BattleModeBtn;
  eng::Ref<eng::TextLabel> BattleModeSubtext;
  eng::Ref<eng::Button> StoreModeBtn;
  eng::Ref<eng::TextLabel> StoreModeSubtext;
  eng::Color GeryedOut{0.5f, 0.5f, 0.5f, 0.5f};
  eng::Color White = eng::Color::White();
  eng::Ref<eng::TextLabel> InLabel;
  eng::Ref<eng::TextLabel> EventLabel;

  void InitState(StateConfigPtr config) override;
  eng::Routine StartStateAnimation() override;
  eng::Routine EndStateAnimation() override;

  // Asks for the player's data and the show status.
  void RequestInfo();
  void ShowPage_Home();
  void ShowPage_PromoAndShare();
  // On the promo page, back to the home page; else nothing.
  void HandleBackBtn();
  void TryAndFadeInPage(MenuPage nextPage);
  // Polls the show status until the lobby opens (once per screen).
  void ContinueToEvent();
  // The battle's rules page, then the battle.
  void GoToBattleMode();
  // Sends the typed code to "player/promo" (one request at a time).
  void SubmitPromoCode();
  void SharePromoCodeTwitter();
  void SharePromoCodeInstagram();

  MenuPage currentPage() const { return mCurrentPage; }
  bool isChangingPage() const { return mIsChangingPage; }
  bool isSubmittingPromo() const { return mIsSubmittingPromo; }
  // The two texts of a promo share image.
  static std::vector<std::string> PromoShareTexts();

 protected:
  void OnDestroy() override;

 private:
  void RefreshPlayerInfo();
  eng::Routine FadeInPage(MenuPage nextPage);
  eng::Routine LinesAnimation();
  eng::Routine ValidateEventIsActive();
  // The reply of "player/promo"; `self` is gone when the screen was left
  // meanwhile, and then only the store and the overlay hear of the reply.
  static void OnSubmitPromoCodeResult(eng::Ref<MainMenuState> self, const std::string& reply);
  eng::Ref<eng::CanvasGroup> PageGroup(MenuPage page) const;

  MenuPage mCurrentPage = MenuPage::None;
  bool mIsChangingPage = false;
  bool mIsContinuingToEvent = false;
  bool mIsSubmittingPromo = false;
};
