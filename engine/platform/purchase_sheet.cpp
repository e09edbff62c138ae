// The desktop payment sheet: built on demand over every screen, it holds the
// game still until the player buys, cancels or declines.
#include "engine/platform/purchase_sheet.h"

#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/base/log.h"
#include "engine/ui/text_label.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// Above every screen and overlay of the game.
constexpr int kSheetSortingOrder = 30000;

using Mode = PurchaseSheet::Mode;

// Holds the one purchase being asked about. A non-empty answer is what marks a sheet as showing.
// root, world and heldTimeScale describe what Close has to undo, so they are set together in Show
// and given up together in Close.
struct SheetState {
  Mode mode = Mode::Ask;
  bool hasWindow = true;
  Ref<GameObject> root;
  PurchaseAnswer answer;
  World* world = nullptr;  // whose time scale we hold
  double heldTimeScale = 1;
};

SheetState& Sheet() {
  static SheetState state;
  return state;
}

// Only Buy yields nullopt, the value that charges the player. Ask shares the UserCancelled result
// with Cancel, so a mode that is no real answer cannot charge.
std::optional<PurchaseFailureReason> OutcomeOf(Mode mode) {
  switch (mode) {
    case Mode::Buy: return std::nullopt;
    case Mode::Decline: return PurchaseFailureReason::PaymentDeclined;
    case Mode::Cancel:
    case Mode::Ask: break;
  }
  return PurchaseFailureReason::UserCancelled;
}

// These names serve both the log lines and ParseMode, so changing one also changes the setting
// text that is accepted.
const char* NameOf(Mode mode) {
  switch (mode) {
    case Mode::Ask: return "ask";
    case Mode::Buy: return "buy";
    case Mode::Cancel: return "cancel";
    case Mode::Decline: return "decline";
  }
  return "ask";
}

// Closes the sheet and gives the game its time back; returns the answer to
// call (empty when no sheet was up).
PurchaseAnswer Close() {
  SheetState& s = Sheet();
  PurchaseAnswer answer = std::move(s.answer);
  // A moved-from std::function may still hold something, and isShowing tests this field, so it is
  // emptied explicitly.
  s.answer = nullptr;
  if (GameObject* root = s.root.get()) Destroy(root);
  s.root.reset();
  // The time scale goes back only if the world that was paused is still the current one; a world
  // that has replaced it keeps its own.
  if (s.world != nullptr && s.world == World::Current()) s.world->SetTimeScale(s.heldTimeScale);
  s.world = nullptr;
  return answer;
}

GameObject* Box(GameObject* parent, const char* name, Vec2 center, Vec2 size, Color color) {
  GameObject* o = parent->CreateChild(name);
  o->rectTransform().SetSizeDelta(size);
  o->rectTransform().SetAnchoredPosition(center);
  o->AddComponent<Image>()->color = color;
  return o;
}

// The label stretches over its whole parent, so the parent's size decides the text area. Rich text
// is off so that markup characters in a store title or price appear as written.
TextLabel* Label(GameObject* parent, const std::string& text, float fontSize, Color color) {
  GameObject* o = parent->CreateChild("Label");
  o->rectTransform().SetAnchorMin({0, 0});
  o->rectTransform().SetAnchorMax({1, 1});
  o->rectTransform().SetSizeDelta({0, 0});
  auto* label = o->AddComponent<TextLabel>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = TextAnchor::MiddleCenter;
  label->richText = false;
  label->color = color;
  return label;
}

// The click goes through PurchaseSheet::Choose, the same path as a choice made from code. Buttons
// are 110 high and Show centres them 140 apart (40, -100, -240), which leaves gaps of 30.
void AddButton(GameObject* panel, const char* name, const char* text, Vec2 center, Color color, Mode answer) {
  GameObject* o = Box(panel, name, center, {560, 110}, color);
  auto* button = o->AddComponent<Button>();
  button->targetGraphic = o->GetComponent<Image>();
  button->onClick.AddListener([answer] { PurchaseSheet::Choose(answer); });
  Label(o, text, 44, Color::White());
}

void Show(const Product& product, PurchaseAnswer answer) {
  SheetState& s = Sheet();
  World* world = World::Current();
  // This exit comes before any state is touched, so there is no pause to undo, and the purchase
  // still gets its one answer.
  if (world == nullptr) {
    Log::Error("[PurchaseSheet] No world to show the purchase sheet in; the purchase is cancelled");
    answer(PurchaseFailureReason::UserCancelled);
    return;
  }
  GameObject* root = world->CreateObject("PurchaseSheet");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = kSheetSortingOrder;
  // The dimmed backdrop takes every touch, so nothing underneath is pressed.
  GameObject* backdrop = Box(root, "Backdrop", {0, 0}, {0, 0}, Color(0, 0, 0, 0.6f));
  backdrop->rectTransform().SetAnchorMin({0, 0});
  backdrop->rectTransform().SetAnchorMax({1, 1});
  GameObject* panel = Box(root, "Panel", {0, -560}, {900, 760}, Color(0.96f, 0.96f, 0.97f));
  GameObject* title = panel->CreateChild("Title");
  title->rectTransform().SetSizeDelta({840, 120});
  title->rectTransform().SetAnchoredPosition({0, 290});
  Label(title, product.metadata.localizedTitle, 48, Color::Black());
  GameObject* price = panel->CreateChild("Price");
  price->rectTransform().SetSizeDelta({840, 100});
  price->rectTransform().SetAnchoredPosition({0, 180});
  Label(price, product.metadata.localizedPriceString, 56, Color::Black());
  AddButton(panel, "Buy", "Buy", {0, 40}, Color(0.10f, 0.55f, 0.25f), Mode::Buy);
  AddButton(panel, "Cancel", "Cancel", {0, -100}, Color(0.45f, 0.45f, 0.50f), Mode::Cancel);
  AddButton(panel, "Decline", "Decline payment", {0, -240}, Color(0.70f, 0.15f, 0.15f), Mode::Decline);

  s.root = root;
  s.answer = std::move(answer);
  s.world = world;
  // The scale must be read before it is set to 0. A game running at 0.5 is held as 0.5 and gets
  // 0.5 back; read afterwards, it would be held as 0 and stay frozen once the sheet closed.
  s.heldTimeScale = world->time().timeScale;
  world->SetTimeScale(0);
  Log::Info("[PurchaseSheet] Showing the purchase sheet for " + product.definition.id + " (" +
            product.metadata.localizedPriceString + "); the game is paused");
}

// Settles the mode first: Ask without a window becomes Cancel, and anything but Ask is answered
// before this call returns. Only Ask with a window reaches Show, which keeps the answer for Choose
// or Uninstall.
void Dialog(const Product& product, PurchaseAnswer answer) {
  SheetState& s = Sheet();
  Mode mode = s.mode;
  if (mode == Mode::Ask && !s.hasWindow) {
    Log::Warning("[PurchaseSheet] No window to show the purchase sheet in; the purchase is cancelled "
                 "(set purchase_sheet=buy to buy)");
    mode = Mode::Cancel;
  }
  if (mode != Mode::Ask) {
    Log::Info(std::string("[PurchaseSheet] Purchase of ") + product.definition.id + " answered by the setting: " +
              NameOf(mode));
    answer(OutcomeOf(mode));
    return;
  }
  // The store keeps one dialog at a time; a stray sheet is answered first.
  if (PurchaseAnswer stale = Close()) stale(PurchaseFailureReason::UserCancelled);
  // Close has already restored the time scale of an earlier sheet, so Show records the game's own
  // rate and not that sheet's 0.
  Show(product, std::move(answer));
}

}  // namespace

// A sheet already on screen stays up and can still be answered; the new mode applies from the next
// purchase.
void PurchaseSheet::Install(Mode mode, bool hasWindow) {
  Sheet().mode = mode;
  Sheet().hasWindow = hasWindow;
  PurchaseService::SetPurchaseDialog(Dialog);
}

std::optional<PurchaseSheet::Mode> PurchaseSheet::ParseMode(const std::string& text) {
  for (Mode mode : {Mode::Ask, Mode::Buy, Mode::Cancel, Mode::Decline}) {
    if (text == NameOf(mode)) return mode;
  }
  return std::nullopt;
}

void PurchaseSheet::Uninstall() {
  // The dialog is removed before the open sheet is answered, so a purchase started from that
  // answer does not open this sheet again. The state is cleared last because Close needs the saved
  // world and time scale.
  PurchaseService::SetPurchaseDialog(nullptr);
  if (PurchaseAnswer answer = Close()) answer(PurchaseFailureReason::UserCancelled);
  Sheet() = SheetState();
}

bool PurchaseSheet::isShowing() { return static_cast<bool>(Sheet().answer); }

// Once a choice has closed the sheet the stored answer is empty, so a second click returns false
// and the purchase is answered once.
bool PurchaseSheet::Choose(Mode answer) {
  if (answer == Mode::Ask || !isShowing()) return false;
  Log::Info(std::string("[PurchaseSheet] The player chose ") + NameOf(answer));
  // The sheet is closed before the reply runs. If the reply leads to another purchase, its new
  // sheet and pause are not torn down by this one.
  PurchaseAnswer reply = Close();
  reply(OutcomeOf(answer));
  return true;
}

}  // namespace eng
