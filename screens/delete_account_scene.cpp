// The account deletion scene: the warning page with its delete and keep
// buttons and the line that says why a deletion failed, then the page that
// confirms it and leads to the login screen.
#include "screens/delete_account_scene.h"

#include <functional>
#include <string>

#include "core/text/localization_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "screens/delete_account_state.h"
#include "screens/ui_factory.h"

namespace {

using eng::TextAnchor;
using L = LocalizationManager;

const eng::Color kBackground{0.20f, 0.08f, 0.22f, 1};
const eng::Color kDanger{0.80f, 0.20f, 0.25f, 1};  // deep enough for its white caption

std::function<void()> Call(eng::Ref<DeleteAccountState> screen, void (DeleteAccountState::*op)()) {
  return [screen, op] {
    if (DeleteAccountState* s = screen.get()) (s->*op)();
  };
}

// A page with its card, title and body; `button` is the page's own button.
RuleItem* MakePage(DeleteAccountState* screen, const std::string& name, const char* title, const char* body) {
  eng::GameObject* page = screen->gameObject().CreateChild(name);
  ui::Stretch(page);
  auto* item = page->AddComponent<RuleItem>();
  item->canvas = page->AddComponent<eng::CanvasGroup>();
  ui::Panel(page, "Card", {0, 0}, {960, 1400}, ui::kPanel);
  item->TitleLabel = ui::Label(page, "Title", "", {0, 520}, {880, 140}, 68, TextAnchor::MiddleCenter, ui::kAccent);
  item->DescriptionLabel = ui::Label(page, "Body", "", {0, 180}, {860, 480}, 44);
  item->TitleKey = title;
  item->DescriptionKey = body;
  screen->ScreenItems.push_back(item);
  return item;
}

void BuildDeleteAccount(eng::Scene& scene) {
  ui::ScreenRoot root = ui::MakeScreenRoot(scene, "DeleteAccount");
  root.group->alpha = 1;  // no fade-in of its own: the first page animates in
  auto* screen = root.object->AddComponent<DeleteAccountState>();
  screen->StateName = "DeleteAccount";
  screen->UICanvas = root.canvas;
  screen->UICanvasGroup = root.group;
  screen->CameraColor = kBackground;
  screen->LoadingScreenParent = root.object;
  screen->Motion.MoveInPos = {1080, 0, 0};
  screen->Motion.MoveOutPos = {-1080, 0, 0};
  const eng::Ref<DeleteAccountState> self(screen);
  ui::Stretch(&ui::Panel(root.object, "Backdrop", {0, 0}, {1080, 1920}, kBackground)->gameObject());

  // The warning: its button deletes, the other keeps the account.
  RuleItem* warning = MakePage(screen, "WarningPage", "delete_title", "");
  eng::GameObject* warningPage = &warning->gameObject();
  screen->WarningLabel = warning->DescriptionLabel;
  eng::Ref<RuleItem> warningRef(warning);
  eng::Button* remove = ui::MakeButton(warningPage, "Delete", L::getLocalization("delete_button_delete"),
                                       {0, -260}, {760, 140}, kDanger, [warningRef] {
                                         if (warningRef) warningRef->OnClickedRuleBtn();
                                       }, ui::kPaper);
  warning->BtnLabel = remove->gameObject().GetComponentInChildren<eng::TextLabel>();
  warning->BtnKey = "delete_button_delete";
  ui::MakeButton(warningPage, "Cancel", L::getLocalization("delete_button_cancel"), {0, -430}, {760, 130},
                 ui::kPaper, Call(self, &DeleteAccountState::CloseMenu));
  screen->DeleteFailedLabel = ui::Label(warningPage, "DeleteFailed", "", {0, -90}, {900, 140}, 36,
                                        TextAnchor::MiddleCenter, ui::kError);

  // The confirmation: the account is gone, so its button leads to the login screen.
  RuleItem* done = MakePage(screen, "DeletedPage", "delete_done_title", "delete_done_body");
  eng::Button* finish = ui::MakeButton(&done->gameObject(), "Done", L::getLocalization("delete_button_done"),
                                       {0, -430}, {760, 140}, ui::kAccent,
                                       Call(self, &DeleteAccountState::CloseMenuOnDeletedAccount));
  done->BtnLabel = finish->gameObject().GetComponentInChildren<eng::TextLabel>();
  done->BtnKey = "delete_button_done";
}

}  // namespace

void RegisterDeleteAccountScene() { eng::SceneRegistry::Register("DeleteAccount", BuildDeleteAccount); }
