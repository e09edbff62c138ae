// The store screen's pages, its purchase rules and result line, and its way out.
#include "store/store_state.h"

#include <optional>

#include "core/app/camera_background_setter.h"
#include "core/app/loading_screen.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/net/kesk_api_handler.h"
#include "core/text/localization_manager.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/scene/time.h"

namespace {
using P = PlayerDataManager;
// Runs the store screen from opening to leaving. InitState covers the screen, hides the pages,
// brings in the first one and listens for player data, which sets the counters and decides which
// purchase buttons can be pressed. Purchases report back to one result line, and a successful
// cookie purchase also passes its reply to the player data. Page changes and closing are routines
// that share mIsAnimating, so one must finish before another starts. Between them mCurrentPage is
// the index of the next page, and the page on show is the one before it.
constexpr int kStoreButtons = 4;
constexpr int kMaxLives = 3;

std::string Indexed(const char* text, int index) { return std::string(text) + std::to_string(index); }
}  // namespace

void StoreState::InitState(StateConfigPtr config) {
  eng::Log::Info("[Store] Init Store state");
  // The blocker goes up before anything else changes, so the pages are set up behind it; the fade
  // at the end of this method takes it away.
  ResetBlockerImage();
  StartRoutine(GetPlayerInfo());
  mCurrentPage = 0;
  // The configuration may carry the screen to return to. With none, mReturnState keeps its value
  // silently; one of another type is logged and otherwise ignored.
  if (auto boxed = std::dynamic_pointer_cast<const BoxedConfig<StateID>>(config)) {
    mReturnState = boxed->value;
  } else if (config) {
    eng::Log::Error("[Store] The configuration is no StateID; closing returns to " + StateIDName(mReturnState));
  }
  // The header starts hidden because the page motion is handed this canvas group along with each
  // page.
  if (PlayerInfoCanvas) PlayerInfoCanvas->alpha = 0;
  for (const auto& page : ScreenItems) {
    if (page) page->gameObject().SetActive(false);
  }
  // With mCurrentPage at 0 this brings in the first page; the page before it is index -1, which
  // Page answers with an empty reference, so nothing is animated out.
  ContinueToNextPage();
  P::OnRefreshData.Add(this, &StoreState::RefreshPlayerInfo);
  StartRoutine(FadeBlockerImage(true));
}

// Pairs with the Add in InitState; without it a later data refresh would call into a destroyed
// screen.
void StoreState::OnDestroy() { P::OnRefreshData.Remove(this, &StoreState::RefreshPlayerInfo); }

eng::Routine StoreState::GetPlayerInfo() {
  P::RequestPlayerInfo();
  // Waits one frame after the request, then shows whatever the player data holds by then; later
  // changes arrive through OnRefreshData.
  co_await eng::NextFrame();
  RefreshPlayerInfo();
}

void StoreState::RefreshPlayerInfo() { UpdateStoreDisplay(P::GetNumOfLives(), P::GetNumberOfPlayerCookies()); }

void StoreState::UpdateStoreDisplay(int lives, int cookies) {
  if (PtsCount) PtsCount->text = eng::FormatN0(cookies);
  if (LivesCount) LivesCount->text = std::to_string(lives);
  if (PtsAmount) PtsAmount->text = std::to_string(P::PointsForLife);
  // Index i of the money buttons adds 3 - i lives, so none can take the
  // player past three.
  const bool on[kStoreButtons] = {lives <= 0 && P::StoreModeEnabled, lives <= 1 && P::StoreModeEnabled,
                                  lives <= 2 && P::StoreModeEnabled, lives < kMaxLives && cookies >= P::PointsForLife};
  // Bounded by both counts, so a scene with fewer buttons is not read past its end.
  for (int i = 0; i < kStoreButtons && i < static_cast<int>(IAPItemBtns.size()); ++i) {
    if (eng::Button* button = IAPItemBtns[static_cast<size_t>(i)].get()) button->SetInteractable(on[i]);
  }
  // The cookie button is also dimmed through its canvas group, so its look agrees with whether it
  // can be pressed.
  if (PtsBtn) PtsBtn->alpha = on[kCookieButton] ? 1.0f : kDimmedAlpha;
}

void StoreState::AttemptPurchaseWithCookies() {
  LoadingScreen::CreateNewLoadingScreen(LoadingScreenParent.get(), nullptr, true, -1);
  eng::Json payload = {{"token", P::GetPlayerToken()}};
  // Describes the balance after a successful purchase: one life more and the price taken off the
  // cookies.
  eng::Json sample = {{"lives", P::GetNumOfLives() + 1}, {"cookies", P::GetNumberOfPlayerCookies() - P::PointsForLife}};
  // The reply may come after the screen is destroyed, so the callback holds a reference it can
  // test instead of a bare this.
  eng::Ref<StoreState> self(this);
  KeskApiHandler::RequestData(ApiRequest::PurchaseWithCookies, std::move(payload), std::move(sample),
                              [self](const std::string& reply) {
                                if (StoreState* s = self.get()) {
                                  s->OnPurchaseWithCookiesResult(reply);
                                } else {
                                  // The screen went while the request ran: the
                                  // bought life still reaches the store.
                                  LoadingScreen::StopLoadingScreen();
                                  const auto result = eng::json::TryParseObject(reply);
                                  // A missing error field reads as empty text and counts as
                                  // success; a reply that does not parse changes nothing.
                                  if (result && eng::json::ToString(result->value("error", eng::Json(""))).empty()) {
                                    P::SetPlayerStats(reply);
                                  }
                                }
                              });
}

void StoreState::OnPurchaseWithCookiesResult(const std::string& reply) {
  // Takes the overlay down before looking at the reply, so that every outcome, including an
  // unreadable reply, gives the screen back to the player.
  LoadingScreen::StopLoadingScreen();
  eng::Log::Info("[PurchaseWithCookiesResult] came back with: " + reply);
  std::string why;
  const std::optional<eng::Json> result = eng::json::TryParseObject(reply, &why);
  if (!result) {
    // The parser's message goes in as a std::string, one of the two types OnPurchasedItemFail can
    // take out of the std::any.
    OnPurchasedItemFail(std::string(why));
    return;
  }
  const std::string error = result->contains("error") ? eng::json::ToString((*result)["error"]) : "";
  if (error.empty()) {
    // Stores the whole reply as the new player stats; no success text is shown on this path.
    P::SetPlayerStats(reply);
  } else {
    OnPurchasedItemFail(error);
  }
}

void StoreState::ShowResult(const std::string& text) {
  if (!StoreFailedLabel) return;
  // The scene builds the line inactive, so it is switched on with the first result.
  StoreFailedLabel->gameObject().SetActive(true);
  StoreFailedLabel->text = text;
}

void StoreState::OnPurchasedItemSuccess() {
  eng::Log::Info("Succesfully purchased item");
  ShowResult(kSuccessText);
}

void StoreState::OnPurchasedItemFail(const std::any& error) {
  // Stays empty only when the error holds something that is not text. No value at all, or a null
  // character pointer, becomes an empty string and takes the normal path.
  std::optional<std::string> e;
  if (!error.has_value()) {
    e = "";
  } else if (const auto* text = std::any_cast<std::string>(&error)) {
    e = *text;
  } else if (const auto* chars = std::any_cast<const char*>(&error)) {
    e = *chars ? std::string(*chars) : std::string();
  }
  if (!e) {
    eng::Log::Error("Failed to purchased item, triggered error: (not a text)");
    eng::Log::Error("[OnPurchasedItemFail] failed: the error is no text");
    ShowResult(kUnknownErrorText);
    return;
  }
  eng::Log::Error("Failed to purchased item, triggered error: " + *e);
  // The error text serves as the localization key for what the player reads.
  ShowResult(LocalizationManager::getLocalization(*e));
}

// With two pages, the call from InitState shows index 0 and leaves mCurrentPage at 1, the next
// press shows index 1 and leaves it at 2, and the press after that finds no page left and closes
// the store.
void StoreState::ContinueToNextPage() {
  if (mIsAnimating) return;
  // Set before the routine starts, so a second press cannot begin another switch; the routine
  // clears it at its end.
  mIsAnimating = true;
  if (mCurrentPage < static_cast<int>(ScreenItems.size())) {
    eng::Log::Info(Indexed("[Store] ContinueToNextPage: ", mCurrentPage));
    StartRoutine(PageSwitchAnimation(mCurrentPage - 1, mCurrentPage));
  } else {
    eng::Log::Info(Indexed("[Store] Close Store: ", mCurrentPage));
    StartRoutine(ClosePagesAnimation());
  }
}

void StoreState::CloseStore() {
  // A press during a page change is dropped, not queued.
  if (mIsAnimating) return;
  mIsAnimating = true;
  eng::Log::Info(Indexed("[Store] Close Store: ", mCurrentPage));
  StartRoutine(ClosePagesAnimation());
}

// An index outside the list gives an empty reference, which the animation routines take as nothing
// to move.
eng::Ref<RuleItem> StoreState::Page(int index) const {
  if (index < 0 || index >= static_cast<int>(ScreenItems.size())) return {};
  return ScreenItems[static_cast<size_t>(index)];
}

eng::Routine StoreState::PageSwitchAnimation(int previous, int next) {
  mIsAnimating = true;
  // The old page is fully out before the new one starts to come in.
  co_await AnimateOutPage(previous);
  co_await AnimateInPage(next);
  // Counts the page only once it is in place, so mCurrentPage - 1 names the visible page whenever
  // the lock is open.
  ++mCurrentPage;
  mIsAnimating = false;
}

eng::Routine StoreState::AnimateInPage(int index) {
  eng::Ref<RuleItem> page = Page(index);
  if (!page) co_return;
  co_await Motion.AnimateIn(page, PlayerInfoCanvas);
}

eng::Routine StoreState::AnimateOutPage(int index) {
  eng::Ref<RuleItem> page = Page(index);
  if (!page) co_return;
  co_await Motion.AnimateOut(page, PlayerInfoCanvas);
}

StateID StoreState::CloseTarget() const {
  // Asked at closing time, since what can be opened may have changed while the store was up. If
  // the return screen is refused, the first screen for the current show state and cached player is
  // used.
  if (StateManager::CanLoadState(mReturnState)) return mReturnState;
  const StateID fallBack = P::FirstScreen(P::GetShowState(), P::HasCachedPlayer());
  eng::Log::Warning("[Store] " + StateIDName(mReturnState) + " cannot open now; closing to " +
                    StateIDName(fallBack) + " instead");
  return fallBack;
}

eng::Routine StoreState::ClosePagesAnimation() {
  mIsAnimating = true;
  // The visible page is one behind mCurrentPage; when none has come in yet the index is -1 and
  // this step does nothing.
  co_await AnimateOutPage(mCurrentPage - 1);
  StateManager::LoadState(CloseTarget(), nullptr);
  mIsAnimating = false;
}

void StoreState::ResetBlockerImage() {
  if (BlockerImageAffect) BlockerImageAffect->dissolve = 0;
  if (BlockerImage) BlockerImage->SetActive(true);
}

// With show set, dissolve runs from 0 to 1 and uncovers the screen; without it, the blocker comes
// back and stays active.
eng::Routine StoreState::FadeBlockerImage(bool show) {
  const float start = show ? 0.0f : 1.0f;
  const float end = show ? 1.0f : 0.0f;
  float t = 0;
  if (BlockerImageAffect) BlockerImageAffect->dissolve = start;
  if (BlockerImage) BlockerImage->SetActive(true);
  while (t < 1) {
    // Clamping makes the last step land exactly on 1, so one long frame cannot carry the fade past
    // its end.
    t = eng::Clamp01(t + static_cast<float>(eng::Time::deltaTime()) / kBlockerDuration);
    const float blend = eng::Clamp01(BlockerCurve.Evaluate(t));
    if (BlockerImageAffect) BlockerImageAffect->dissolve = start + (end - start) * blend;
    co_await eng::NextFrame();
  }
  // An active blocker still takes presses even when fully dissolved, so it has to be switched off
  // for the store to respond.
  if (show && BlockerImage) BlockerImage->SetActive(false);
}

eng::Routine StoreState::EndStateAnimation() {
  // Run by the state manager, so it may outlive the screen.
  eng::Ref<StoreState> self(this);
  eng::Log::Info("Starting end state animation for state: " + StateName);
  co_await CameraBackgroundSetter::ColourChangeAnimation(CameraOutColor, kCameraOutDuration);
  // The screen may have been destroyed during the colour change, so no member is touched before
  // this test.
  if (!self) co_return;
  OnCompleteEndAnimation();
  EndState();
}
