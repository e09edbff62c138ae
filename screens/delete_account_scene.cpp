// The account deletion scene: the warning page with its danger button, the
// way back and the line that says why a deletion failed, then the page that
// confirms it and leads to the login screen.
#include "screens/delete_account_scene.h"

#include <functional>
#include <string>

#include "core/text/localization_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/shape.h"
#include "engine/ui/vector_image.h"
#include "screens/delete_account_state.h"
#include "screens/ui_factory.h"

namespace {

using eng::TextAnchor;
using eng::Vec2;
using L = LocalizationManager;

const eng::Color kBackground{0.14f, 0.06f, 0.20f, 1};
const eng::Rgba8 kBackdropTop{58, 18, 62, 255};
const eng::Rgba8 kBackdropBottom{16, 8, 30, 255};
// Deep enough for white captions at 4.5:1 across the button's shade.
const eng::Color kDanger{0.78f, 0.12f, 0.22f, 1};
const eng::Rgba8 kDangerGlow{235, 50, 70, 150};
const eng::Color kBodyText{0.90f, 0.88f, 0.97f, 1};
const eng::Color kFaint{1, 1, 1, 0.12f};

constexpr Vec2 kCard{960, 1280};
constexpr float kCardY = 10;
constexpr Vec2 kWide{800, 140};
constexpr float kIconSide = 190;
constexpr float kIconY = 500;
constexpr float kTitleY = 340;
constexpr float kBodyY = 140;
constexpr float kFailedY = -80;
constexpr float kDangerY = -270;
constexpr float kBackY = -450;
constexpr float kDoneY = -340;
constexpr float kCaptionSize = 52;
constexpr float kButtonIcon = 72;

std::function<void()> Call(eng::Ref<DeleteAccountState> screen, void (DeleteAccountState::*op)()) {
  return [screen, op] {
    if (DeleteAccountState* s = screen.get()) (s->*op)();
  };
}

// Our art in a square of `side` centred at `center`.
void Picture(eng::GameObject* parent, const char* name, const char* path, Vec2 center, float side) {
  auto* art = ui::Box(parent, name, center, {side, side})->AddComponent<eng::VectorGraphic>();
  art->path = path;
}

// A button whose caption is in the display face (the captions are capitals).
eng::Button* PageButton(eng::GameObject* parent, const std::string& name, const char* term, float y,
                        eng::Color color, std::function<void()> onClick, eng::Color captionColor) {
  eng::Button* button =
      ui::MakeButton(parent, name, L::getLocalization(term), {0, y}, kWide, color, std::move(onClick), captionColor);
  eng::TextLabel* caption = button->gameObject().GetComponentInChildren<eng::TextLabel>();
  caption->font = "Display";
  caption->fontSize = kCaptionSize;
  return button;
}

// A page with its card, picture, title and body.
RuleItem* MakePage(DeleteAccountState* screen, const std::string& name, const char* title, const char* body,
                   const char* picture) {
  eng::GameObject* page = screen->gameObject().CreateChild(name);
  ui::Stretch(page);
  auto* item = page->AddComponent<RuleItem>();
  item->canvas = page->AddComponent<eng::CanvasGroup>();
  ui::Panel(page, "Card", {0, kCardY}, kCard, ui::kPanel)->raycastTarget = false;
  Picture(page, "Picture", picture, {0, kIconY}, kIconSide);
  item->TitleLabel = ui::Label(page, "Title", "", {0, kTitleY}, {880, 110}, ui::type::kHeading,
                               TextAnchor::MiddleCenter, ui::kPaper);
  item->DescriptionLabel = ui::Label(page, "Body", "", {0, kBodyY}, {840, 300}, ui::type::kBody,
                                     TextAnchor::MiddleCenter, kBodyText);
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
  eng::GameObject* backdrop = root.object->CreateChild("Backdrop");
  ui::Stretch(backdrop);
  auto* shade = backdrop->AddComponent<eng::Shape>();
  shade->raycastTarget = false;
  shade->style.fill = eng::ShapeStyle::Fill::Vertical;
  shade->style.color = kBackdropTop;
  shade->style.color2 = kBackdropBottom;

  // The warning: the red button deletes; the white one and the cross keep
  // the account and go back.
  RuleItem* warning = MakePage(screen, "WarningPage", "delete_title", "", "Art/warning.svg");
  eng::GameObject* warningPage = &warning->gameObject();
  screen->WarningLabel = warning->DescriptionLabel;
  eng::Ref<RuleItem> warningRef(warning);
  // A red glow under the danger button, so it reads as the dangerous one.
  auto* glow = ui::Box(warningPage, "DeleteGlow", {0, kDangerY - 6}, kWide + Vec2{70, 70})->AddComponent<eng::Shape>();
  glow->raycastTarget = false;
  glow->style.radius = 100;
  glow->style.color = kDangerGlow;
  glow->style.softness = 34;
  eng::Button* remove = PageButton(warningPage, "Delete", "delete_button_delete", kDangerY, kDanger,
                                   [warningRef] {
                                     if (warningRef) warningRef->OnClickedRuleBtn();
                                   },
                                   ui::kPaper);
  Picture(&remove->gameObject(), "Icon", "Art/warning.svg", {-kWide.x / 2 + 70, 0}, kButtonIcon);
  warning->BtnLabel = remove->gameObject().GetComponentInChildren<eng::TextLabel>();
  warning->BtnKey = "delete_button_delete";
  PageButton(warningPage, "Cancel", "delete_button_cancel", kBackY, ui::kPaper,
             Call(self, &DeleteAccountState::CloseMenu), ui::kInk);
  ui::MakeButton(warningPage, "Close", "X", {kCard.x / 2 - 90, kCardY + kCard.y / 2 - 90}, {110, 110}, kFaint,
                 Call(self, &DeleteAccountState::CloseMenu), ui::kPaper);
  screen->DeleteFailedLabel = ui::Label(warningPage, "DeleteFailed", "", {0, kFailedY}, {880, 130},
                                        ui::type::kCaption, TextAnchor::MiddleCenter, ui::kError);

  // The confirmation: the account is gone, so its button leads to the login screen.
  RuleItem* done = MakePage(screen, "DeletedPage", "delete_done_title", "delete_done_body", "Art/account_deleted.svg");
  eng::Button* finish = PageButton(&done->gameObject(), "Done", "delete_button_done", kDoneY, ui::kAccent,
                                   Call(self, &DeleteAccountState::CloseMenuOnDeletedAccount), ui::kInk);
  done->BtnLabel = finish->gameObject().GetComponentInChildren<eng::TextLabel>();
  done->BtnKey = "delete_button_done";
}

}  // namespace

void RegisterDeleteAccountScene() { eng::SceneRegistry::Register("DeleteAccount", BuildDeleteAccount); }
