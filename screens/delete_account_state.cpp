// The account deletion screen's pages, the deletion and its ways out.
#include "screens/delete_account_state.h"

#include <optional>

#include "core/app/loading_screen.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/net/kesk_api_handler.h"
#include "core/text/localization_manager.h"
#include "engine/base/json.h"
#include "engine/base/log.h"

namespace {
using P = PlayerDataManager;

// Runs the deletion screen as a row of pages around one server request. InitState hides and wires
// the pages and brings in the first; DeleteAccount sends the request, and OnDeleteAccountResult
// either shows the error or clears the player's settings and moves to the next page. mCurrentIndex
// is the page to show next, so the visible one is at mCurrentIndex - 1. Page changes and closes
// set mIsAnimating before they start their routine, so a second press is refused at once.
std::string Indexed(const char* text, int index) { return std::string(text) + std::to_string(index); }

// The server's verdict on a deletion: nullopt when the account is gone, else
// why not. A reply that cannot be read counts as a refusal, so nothing is
// forgotten on a guess.
std::optional<std::string> DeletionError(const std::string& reply) {
  std::string why;
  const std::optional<eng::Json> result = eng::json::TryParseObject(reply, &why);
  if (!result) return why.empty() ? std::string("The reply could not be read") : why;
  // An object without "error", such as {}, means the account is gone, and so does an error that
  // converts to empty text.
  const std::string error = result->contains("error") ? eng::json::ToString((*result)["error"]) : "";
  if (error.empty()) return std::nullopt;
  return error;
}
}  // namespace

std::string DeleteAccountState::WarningText(int lives) {
  return LocalizationManager::getLocalization(lives <= 0 ? "delete_body_nolives" : "delete_body", "{value}",
                                              std::to_string(lives));
}

void DeleteAccountState::InitState(StateConfigPtr config) {
  eng::Log::Info("[DeleteAccount] Init DeleteAccount state");
  mCurrentIndex = 0;
  // A null configuration keeps the current return state without a word; one of another type keeps
  // it too, but is logged.
  if (auto boxed = std::dynamic_pointer_cast<const BoxedConfig<StateID>>(config)) {
    mReturnState = boxed->value;
  } else if (config) {
    eng::Log::Error("[DeleteAccount] The configuration is no StateID; closing returns to " +
                    StateIDName(mReturnState));
  }
  // The callbacks can outlive this screen, so they hold a reference and test it before each call.
  eng::Ref<DeleteAccountState> self(this);
  for (size_t i = 0; i < ScreenItems.size(); ++i) {
    RuleItem* page = ScreenItems[i].get();
    if (page == nullptr) continue;
    page->gameObject().SetActive(false);
    // The first page's button goes to the deletion, not to the next page, so pressing it cannot
    // reach the confirmation without the server's answer.
    if (i == 0) {
      page->Init(std::nullopt, [self] {
        if (self) self->DeleteAccount();
      });
    } else {
      page->Init(std::nullopt, [self] {
        if (self) self->ContinueToNextPage();
      });
    }
  }
  if (WarningLabel) WarningLabel->text = WarningText(P::GetNumOfLives());
  if (DeleteFailedLabel) DeleteFailedLabel->text = "";
  ContinueToNextPage();
}

void DeleteAccountState::ContinueToNextPage() {
  if (mIsAnimating || mIsDeleting) return;
  mIsAnimating = true;
  eng::Log::Info(Indexed("[DeleteAccount] ContinueToNextPage: ", mCurrentIndex));
  if (mCurrentIndex < static_cast<int>(ScreenItems.size())) {
    // On opening, the index is 0: previous is -1, which names no page, so nothing leaves and page
    // 0 enters. After a deletion the index is 1, so page 0 leaves and page 1 enters.
    StartRoutine(PageSwitchAnimation(mCurrentIndex - 1, mCurrentIndex));
  } else {
    StartRoutine(ClosePagesAnimation(false));
  }
}

void DeleteAccountState::DeleteAccount() {
  if (mIsDeleting) {
    eng::Log::Info("[DeleteAccount] A deletion is already running; the press is ignored");
    return;
  }
  // Set before the request goes out, so that a reply arriving during the call itself would still
  // find the flag to clear.
  mIsDeleting = true;
  if (DeleteFailedLabel) DeleteFailedLabel->text = "";
  eng::GameObject* parent = LoadingScreenParent ? LoadingScreenParent.get() : &gameObject();
  LoadingScreen::CreateNewLoadingScreen(parent, nullptr, true, -1);
  eng::Log::Info("[DeleteAccount] Asking the server to delete the account");
  eng::Ref<DeleteAccountState> self(this);
  KeskApiHandler::RequestData(ApiRequest::DeleteAcount, eng::Json{{"token", P::GetPlayerToken()}}, std::nullopt,
                              [self](const std::string& reply) {
                                if (DeleteAccountState* screen = self.get()) {
                                  screen->OnDeleteAccountResult(reply);
                                  return;
                                }
                                // The screen went meanwhile; an account the
                                // server deleted is still forgotten here.
                                LoadingScreen::StopLoadingScreen();
                                if (!DeletionError(reply)) P::ClearPlayerSettings(true);
                              });
}

void DeleteAccountState::OnDeleteAccountResult(const std::string& reply) {
  LoadingScreen::StopLoadingScreen();
  // Must be cleared before the next page is asked for, because ContinueToNextPage returns at once
  // while it is set. After a failure it also lets the player try again or leave.
  mIsDeleting = false;
  if (const std::optional<std::string> error = DeletionError(reply)) {
    ShowDeleteFailed(*error);
    return;
  }
  eng::Log::Info("[DeleteAccount] The server deleted the account");
  P::ClearPlayerSettings(true);
  // A press during the warning page's entrance still deletes; the
  // confirmation follows once that animation has ended.
  StartRoutine(ContinueOnceStill());
}

void DeleteAccountState::ShowDeleteFailed(const std::string& error) {
  eng::Log::Error("[DeleteAccount] The account was not deleted: " + error);
  if (DeleteFailedLabel) {
    // The error is itself looked up as a localization key, and the result fills "{value}" in the
    // failure text.
    DeleteFailedLabel->text =
        LocalizationManager::getLocalization("delete_failed", "{value}", LocalizationManager::getLocalization(error));
  }
}

// ContinueToNextPage drops a call made during an animation rather than queueing it, so without
// this wait the confirmation could be lost.
eng::Routine DeleteAccountState::ContinueOnceStill() {
  while (mIsAnimating) co_await eng::NextFrame();
  ContinueToNextPage();
}

void DeleteAccountState::CloseMenu() {
  if (mIsAnimating || mIsDeleting) return;
  mIsAnimating = true;
  eng::Log::Info(Indexed("[DeleteAccount] Close DeleteAccount: ", mCurrentIndex));
  StartRoutine(ClosePagesAnimation(false));
}

void DeleteAccountState::CloseMenuOnDeletedAccount() {
  if (mIsAnimating || mIsDeleting) return;
  mIsAnimating = true;
  eng::Log::Info(Indexed("[DeleteAccount] CloseMenuOnDeletedAccount: ", mCurrentIndex));
  StartRoutine(ClosePagesAnimation(true));
}

// Gives an empty reference for an index out of range or an unset entry; the animation routines
// then finish without moving anything.
eng::Ref<RuleItem> DeleteAccountState::Page(int index) const {
  if (index < 0 || index >= static_cast<int>(ScreenItems.size())) return {};
  return ScreenItems[static_cast<size_t>(index)];
}

eng::Routine DeleteAccountState::PageSwitchAnimation(int previous, int next) {
  mIsAnimating = true;
  co_await AnimateOutPage(previous);
  co_await AnimateInPage(next);
  // The index advances before the flag clears, so the next call to pass the guard already finds
  // the new page at mCurrentIndex - 1.
  ++mCurrentIndex;
  mIsAnimating = false;
}

eng::Routine DeleteAccountState::AnimateInPage(int index) {
  eng::Ref<RuleItem> page = Page(index);
  if (!page) co_return;
  co_await Motion.AnimateIn(page);
}

eng::Routine DeleteAccountState::AnimateOutPage(int index) {
  eng::Ref<RuleItem> page = Page(index);
  if (!page) co_return;
  co_await Motion.AnimateOut(page);
}

eng::Routine DeleteAccountState::ClosePagesAnimation(bool deletedAccount) {
  mIsAnimating = true;
  // The visible page leaves before the state switch is requested; with the index at 2, that is
  // page 1.
  co_await AnimateOutPage(mCurrentIndex - 1);
  mIsAnimating = false;
  StateManager::LoadState(deletedAccount ? StateID::LoginScreen : mReturnState, nullptr);
}
