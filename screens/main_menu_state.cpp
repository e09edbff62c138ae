// The main menu: entry and exit animations, the redraw from the store, the two
// pages, the way on to the event, promo codes and the promo share images.
#include "screens/main_menu_state.h"

#include "core/app/loading_screen.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/device/share_image_maker.h"
#include "core/net/credential_redaction.h"
#include "core/net/kesk_api_handler.h"
#include "core/text/localization_manager.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/random.h"
#include "screens/how_to_play_config.h"

using P = PlayerDataManager;

namespace {
constexpr float kFade = 0.25f;
// Bounds in seconds of the random pause between two status requests in ValidateEventIsActive.
constexpr float kMinStatusWait = 5.0f;
constexpr float kMaxStatusWait = 15.0f;

// Joins two localised terms with a line break. An empty subTextTerm is never looked up and gives
// the title alone, with no trailing newline.
std::string ButtonText(const char* titleTerm, const std::string& subTextTerm) {
  std::string text = LocalizationManager::getLocalization(titleTerm);
  if (!subTextTerm.empty()) text += "\n" + LocalizationManager::getLocalization(subTextTerm);
  return text;
}
}  // namespace

void MainMenuState::InitState(StateConfigPtr /*config*/) {
  eng::Log::Info("[MainMenu] Init main menu state");
  // Subscribed before the requests go out, so a refresh raised while they run still reaches the
  // labels. OnDestroy removes the same pair.
  P::OnRefreshData.Add(this, &MainMenuState::RefreshPlayerInfo);
  RequestInfo();
  // Pages start inactive and the player info transparent, because LinesAnimation brings them in
  // once the band's intro is over.
  for (const auto& page : Pages) {
    if (page) page->SetActive(false);
  }
  if (PlayerInfoCanvas) PlayerInfoCanvas->alpha = 0;
  if (MenuBgAnimatior) MenuBgAnimatior->Init();
  StartRoutine(StartStateAnimation());
}

// Without this the store's event would keep a callback into a destroyed screen.
void MainMenuState::OnDestroy() { P::OnRefreshData.Remove(this, &MainMenuState::RefreshPlayerInfo); }

void MainMenuState::RequestInfo() {
  P::RequestPlayerInfo();
  P::RequestShowInfo();
}

// Fills the labels from the store first, so they hold values before the cover starts to lift. The
// cover's fade runs beside the band's intro, and the routine finishes when LinesAnimation does,
// not when the cover is gone.
eng::Routine MainMenuState::StartStateAnimation() {
  eng::Log::Info("Starting start state animation for state: " + StateName);
  RefreshPlayerInfo();
  FadeUI(1);
  StartRoutine(FadeCanvasGroup(UICanvasGroup, 1, 0, FadeInDur));
  co_await LinesAnimation();
  eng::Log::Info("Finished start state animation for state: " + StateName);
}

eng::Routine MainMenuState::LinesAnimation() {
  // Held until the home page is fully in; TryAndFadeInPage drops requests meanwhile, so a page
  // change can't overlap the intro.
  mIsChangingPage = true;
  if (MenuBgAnimatior) co_await MenuBgAnimatior->IntroAnimation();
  StartRoutine(FadeCanvasGroup(PlayerInfoCanvas, 0, 1, kFade));
  mCurrentPage = MenuPage::HomePage;
  if (auto group = PageGroup(MenuPage::HomePage)) {
    // Zeroed before the object becomes active, otherwise the page could flash at its old alpha
    // before the fade begins.
    group->alpha = 0;
    group->gameObject().SetActive(true);
    co_await FadeCanvasGroup(group, 0, 1, kFade);
  }
  mIsChangingPage = false;
}

eng::Routine MainMenuState::EndStateAnimation() {
  // The screen may be destroyed while the fade is awaited, so the reference is tested before any
  // member is touched again.
  eng::Ref<MainMenuState> self(this);
  eng::Log::Info("Starting end state animation for state: " + StateName);
  StartRoutine(FadeCanvasGroup(PlayerInfoCanvas, 1, 0, kFade));
  co_await StartRoutine(FadeCanvasGroup(UICanvasGroup, 0, 1, FadeInDur));
  if (!self) co_return;
  eng::Log::Info("Finished end state animation for state: " + StateName);
  // Called only after the cover has faded from 0 to 1, so the menu is hidden by the time the state
  // ends.
  EndState();
}

// Runs on entry and on each store refresh. It rewrites everything from the store, so it can be
// repeated at will, and any label or button left unset in the scene is skipped.
void MainMenuState::RefreshPlayerInfo() {
  if (GrandPrizeLabel) GrandPrizeLabel->text = P::GetGrandPrizeString();
  if (CookeLabel) CookeLabel->text = eng::FormatN0(P::GetNumberOfPlayerCookies());
  if (LivesLabel) LivesLabel->text = std::to_string(P::GetNumOfLives());
  if (BattleModeBtn) BattleModeBtn->SetInteractable(P::BattleModeEnabled);
  if (StoreModeBtn) StoreModeBtn->SetInteractable(P::StoreModeEnabled);
  if (HubMsgLabel) HubMsgLabel->text = P::GetHubMessage();

  // Being switched off and looking grey are separate store values: a disabled button keeps white
  // as its disabled colour unless its GreyedOut value is set.
  if (BattleModeBtn) BattleModeBtn->disabledColor = P::BattleModeGreyedOut ? GeryedOut : White;
  eng::Log::Info("BattleModeBtnSubText: " + P::BattleModeBtnSubText);
  if (BattleModeSubtext) BattleModeSubtext->text = ButtonText("hub_button_Battle", P::BattleModeBtnSubText);

  if (StoreModeBtn) StoreModeBtn->disabledColor = P::StoreModeGreyedOut ? GeryedOut : White;
  if (StoreModeSubtext) StoreModeSubtext->text = ButtonText("hub_button_GetExtraLives", P::StoreModeBtnSubText);

  // An override replaces the "In" caption and hides EventLabel, which carries the countdown. Both
  // branches set both labels, so the screen also recovers when the override is withdrawn.
  const std::string startOverride = P::GetShowTimeOverride();
  if (startOverride.empty()) {
    if (InLabel) InLabel->text = LocalizationManager::getLocalization("hub_title_In");
    if (EventLabel) EventLabel->SetEnabled(true);
  } else {
    if (InLabel) InLabel->text = startOverride;
    if (EventLabel) EventLabel->SetEnabled(false);
  }
}

void MainMenuState::ShowPage_Home() { TryAndFadeInPage(MenuPage::HomePage); }

void MainMenuState::ShowPage_PromoAndShare() { TryAndFadeInPage(MenuPage::PromoAndShare); }

void MainMenuState::HandleBackBtn() {
  if (mCurrentPage == MenuPage::PromoAndShare) TryAndFadeInPage(MenuPage::HomePage);
}

void MainMenuState::TryAndFadeInPage(MenuPage nextPage) {
  if (mIsChangingPage) return;
  // Set here rather than inside the routine, so a second press finds it already set. FadeInPage
  // clears it as its last step.
  mIsChangingPage = true;
  StartRoutine(FadeInPage(nextPage));
}

// Gives an empty reference for None (-1), for an index past the list and for an unset entry;
// callers then skip that page's fade.
eng::Ref<eng::CanvasGroup> MainMenuState::PageGroup(MenuPage page) const {
  const int index = static_cast<int>(page);
  if (index < 0 || index >= static_cast<int>(Pages.size()) || !Pages[static_cast<size_t>(index)]) return {};
  return Pages[static_cast<size_t>(index)]->GetComponent<eng::CanvasGroup>();
}

// Runs in strict order: old page out, background moved, new page in. From home to promo with the
// default Duration that is 0.25 + 0.5 + 0.25, about 1 second.
eng::Routine MainMenuState::FadeInPage(MenuPage nextPage) {
  if (mCurrentPage != MenuPage::None) {
    if (nextPage == MenuPage::PromoAndShare && HandBtnCanvas) {
      // Starts from the current alpha, not from 1, so the buttons don't jump if they are already
      // partly faded.
      StartRoutine(FadeCanvasGroup(HandBtnCanvas, HandBtnCanvas->alpha, 0, kFade));
    }
    if (auto shown = PageGroup(mCurrentPage)) {
      co_await FadeCanvasGroup(shown, 1, 0, kFade);
      // Tested again because the page may have been destroyed during the awaited fade.
      if (shown) shown->gameObject().SetActive(false);
    }
  }
  mCurrentPage = nextPage;
  if (MenuBgAnimatior) co_await MenuBgAnimatior->ChangeMenuBg(nextPage);
  if (nextPage == MenuPage::HomePage) {
    if (HandBtnCanvas) StartRoutine(FadeCanvasGroup(HandBtnCanvas, HandBtnCanvas->alpha, 1, kFade));
    if (PlayerInfoCanvas && PlayerInfoCanvas->alpha == 0) StartRoutine(FadeCanvasGroup(PlayerInfoCanvas, 0, 1, kFade));
  }
  // Clears the last promo reply while no page is visible, so it doesn't reappear on the next
  // visit.
  if (PromoResult) PromoResult->text.clear();
  if (auto next = PageGroup(nextPage)) {
    next->alpha = 0;
    next->gameObject().SetActive(true);
    co_await FadeCanvasGroup(next, 0, 1, kFade);
  }
  mIsChangingPage = false;
}

void MainMenuState::ContinueToEvent() {
  if (mIsContinuingToEvent) return;
  mIsContinuingToEvent = true;
  StartRoutine(ValidateEventIsActive());
}

eng::Routine MainMenuState::ValidateEventIsActive() {
  // Skipped entirely when the show has already left Pregame. Otherwise the state is read again
  // right after each request, so a change moves the player on without another pause of 5 to 15
  // seconds.
  while (P::GetShowState() == ShowState::Pregame) {
    co_await P::RequestShowInfoCoroutine();
    if (P::GetShowState() != ShowState::Pregame) break;
    co_await eng::WaitSeconds{eng::Random::Range(kMinStatusWait, kMaxStatusWait)};
  }
  // Any state other than Pregame and Lobby leads to the stats screen.
  if (P::GetShowState() == ShowState::Lobby) {
    StateManager::LoadState(StateID::Lobby, std::make_shared<BoxedConfig<LobbyType>>(LobbyType::MainEvent));
  } else {
    StateManager::LoadState(StateID::Stats, nullptr);
  }
}

void MainMenuState::GoToBattleMode() {
  auto config = std::make_shared<HowToPlayConfig>();
  // The rules page is given the battle as the place to go on to.
  config->ReturnState = StateID::BattleMode;
  config->Mode = HowToPlayMode::Battle;
  config->LobbyType = LobbyType::Battle;
  StateManager::LoadState(StateID::HowToPlay, config);
}

void MainMenuState::SubmitPromoCode() {
  if (mIsSubmittingPromo) return;
  mIsSubmittingPromo = true;
  if (PromoResult) PromoResult->text.clear();
  LoadingScreen::CreateNewLoadingScreen(UICanvasGroup ? &UICanvasGroup->gameObject() : &gameObject(), nullptr, true,
                                        -1);
  eng::Json payload = eng::Json::object();
  payload["token"] = P::GetPlayerToken();
  payload["promo_code"] = Promo_Code ? Promo_Code->text() : std::string();
  eng::Json placeholder = {{"error", "Invalid Promo Code"}};
  // The reply can arrive after the screen is gone, so the callback holds this reference and calls
  // a static handler instead of capturing this.
  eng::Ref<MainMenuState> self(this);
  KeskApiHandler::RequestData(ApiRequest::SubmitPromoCode, std::move(payload), std::move(placeholder),
                              [self](const std::string& reply) { OnSubmitPromoCodeResult(self, reply); });
}

void MainMenuState::OnSubmitPromoCodeResult(eng::Ref<MainMenuState> self, const std::string& reply) {
  eng::Log::Info("Got response back: " + RedactCredentials(reply));
  // The overlay and the store are dealt with before self is tested, because both must hear of the
  // reply even when the screen has been left.
  LoadingScreen::StopLoadingScreen();
  P::SetPlayerStats(reply);
  if (self) self->mIsSubmittingPromo = false;
  std::string error;
  std::string shown;
  auto object = eng::json::TryParseObject(reply, &error);
  // True only for an object whose members are all plain values. A reply that fails to parse keeps
  // the parser's error; {"a":[1]} gets the message about member "a".
  bool flat = object.has_value();
  if (object) {
    for (const auto& [key, value] : object->items()) {
      // Numbers and switches read as their text, as the device's reader does.
      if (value.is_object() || value.is_array()) {
        flat = false;
        error = "the member \"" + key + "\" is not a plain value";
        break;
      }
    }
  }
  if (!flat) {
    error = RedactParseError(error);
    eng::Log::Error("Error occured for promo: " + error);
    shown = error;
  } else {
    const auto it = object->find("error");
    std::string text;
    // {"error":"Used"} shows Used and {"error":5} shows 5. A missing, null or empty error counts
    // as success.
    if (it != object->end() && !it->is_null()) text = it->is_string() ? it->get<std::string>() : it->dump();
    shown = text.empty() ? std::string("Success!") : text;
  }
  if (self && self->PromoResult) self->PromoResult->text = shown;
}

std::vector<std::string> MainMenuState::PromoShareTexts() {
  return {"Join " + P::GetUserName(true) + " + get bonus cookies", P::GetPromoCode()};
}

void MainMenuState::SharePromoCodeTwitter() {
  ShareImageMaker::CreateNewShareImage(ShareImageMaker::ShareImageType::Promo, PromoShareTexts(), nullptr);
}

// Differs from the Twitter share only in the image type; the texts are the same.
void MainMenuState::SharePromoCodeInstagram() {
  ShareImageMaker::CreateNewShareImage(ShareImageMaker::ShareImageType::PromoSquare, PromoShareTexts(), nullptr);
}
