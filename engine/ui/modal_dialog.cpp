// The modal panel: one card at a time over everything, answered by a tap,
// while the game goes on underneath.
#include "engine/ui/modal_dialog.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/text_label.h"
#include "engine/ui/text_measurer.h"

namespace eng {
namespace {

// The card, in reference-canvas units (1080 wide): wide enough for a
// sentence per line, with text large enough to read in a half-size window.
constexpr float kCardWidth = 920;
constexpr float kPadding = 56;
constexpr float kTitleHeight = 96;
constexpr float kTitleFontSize = 54;
constexpr float kMessageWidth = 820;
constexpr float kMessageFontSize = 42;
constexpr float kMinMessageHeight = 60;
// A long text is cut off rather than pushing the buttons off a short window.
constexpr float kMaxMessageHeight = 760;
constexpr float kGap = 28;
constexpr float kButtonWidth = 760;
constexpr float kButtonHeight = 116;
constexpr float kButtonGap = 24;
constexpr float kButtonFontSize = 44;

constexpr Color kBackdropColor{0, 0, 0, 0.6f};
constexpr Color kCardColor{0.97f, 0.97f, 0.98f};
constexpr Color kTextColor{0.10f, 0.10f, 0.12f};
constexpr Color kFirstButtonColor{0.13f, 0.45f, 0.80f};
constexpr Color kOtherButtonColor{0.45f, 0.45f, 0.50f};

struct Entry {
  int id = 0;
  ModalDialogContent content;
  ModalDialogs::Answer answer;
};

struct State {
  std::deque<Entry> queue;  // the front is on screen
  Ref<GameObject> panel;    // the front's panel, while it exists
  int nextId = 1;
};

State& S() {
  static State state;
  return state;
}

// The back key (Escape on the desktop) presses the last button: the answer
// that commits the player to nothing, as closing a system dialog does.
class BackKeyAnswer : public Component {
 public:
  int dialogId = 0;

 protected:
  void Update() override {
    if (!Input::GetRawKeyDown(KeyCode::Escape)) return;
    const State& s = S();
    if (!s.queue.empty() && s.queue.front().id == dialogId) {
      ModalDialogs::Press(static_cast<int>(s.queue.front().content.buttons.size()) - 1);
    }
  }
};

GameObject* Box(GameObject* parent, const char* name, Vec2 center, Vec2 size, Color color) {
  GameObject* o = parent->CreateChild(name);
  o->rectTransform().SetSizeDelta(size);
  o->rectTransform().SetAnchoredPosition(center);
  o->AddComponent<Image>()->color = color;
  return o;
}

TextLabel* Label(GameObject* o, const std::string& text, float fontSize, TextAnchor alignment, Color color) {
  auto* label = o->AddComponent<TextLabel>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->richText = false;  // the texts come from callers; tags are not ours to read
  label->color = color;
  return label;
}

void Stretch(GameObject* o) {
  o->rectTransform().SetAnchorMin({0, 0});
  o->rectTransform().SetAnchorMax({1, 1});
  o->rectTransform().SetSizeDelta({0, 0});
}

void Build(World& world, const Entry& entry) {
  const ModalDialogContent& c = entry.content;
  GameObject* root = world.CreateObject(ModalDialogs::kObjectName);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = ModalDialogs::kSortingOrder;
  root->AddComponent<BackKeyAnswer>()->dialogId = entry.id;
  GameObject* backdrop = Box(root, "Backdrop", {0, 0}, {0, 0}, kBackdropColor);
  Stretch(backdrop);

  GameObject* card = Box(root, "Card", {0, 0}, {kCardWidth, 0}, kCardColor);
  GameObject* title = card->CreateChild("Title");
  Label(title, c.title, kTitleFontSize, TextAnchor::MiddleCenter, kTextColor);
  GameObject* message = card->CreateChild("Message");
  TextLabel* text = Label(message, c.message, kMessageFontSize, TextAnchor::UpperCenter, kTextColor);
  const float measured = TextMeasurer::Current().Measure(*text, kMessageWidth).y;
  const float messageHeight = std::clamp(measured, kMinMessageHeight, kMaxMessageHeight);
  const int buttons = static_cast<int>(c.buttons.size());
  const float buttonsHeight = buttons * kButtonHeight + (buttons - 1) * kButtonGap;
  const float cardHeight = 2 * kPadding + kTitleHeight + kGap + messageHeight + 2 * kGap + buttonsHeight;
  card->rectTransform().SetSizeDelta({kCardWidth, cardHeight});

  float top = cardHeight / 2 - kPadding;  // from the card's centre, going down
  title->rectTransform().SetSizeDelta({kMessageWidth, kTitleHeight});
  title->rectTransform().SetAnchoredPosition({0, top - kTitleHeight / 2});
  top -= kTitleHeight + kGap;
  message->rectTransform().SetSizeDelta({kMessageWidth, messageHeight});
  message->rectTransform().SetAnchoredPosition({0, top - messageHeight / 2});
  top -= messageHeight + 2 * kGap;

  for (int i = 0; i < buttons; ++i) {
    const std::string name = "Button" + std::to_string(i);
    GameObject* o = Box(card, name.c_str(), {0, top - kButtonHeight / 2}, {kButtonWidth, kButtonHeight},
                        i == 0 ? kFirstButtonColor : kOtherButtonColor);
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = o->GetComponent<Image>();
    button->onClick.AddListener([id = entry.id, i] {
      if (!S().queue.empty() && S().queue.front().id == id) ModalDialogs::Press(i);
    });
    GameObject* label = o->CreateChild("Label");
    Stretch(label);
    Label(label, c.buttons[i], kButtonFontSize, TextAnchor::MiddleCenter, Color::White());
    top -= kButtonHeight + kButtonGap;
  }
  S().panel = root;
  Input::SetHeldByModal(true);
}

// Puts the front dialog on screen when its panel is missing (first shown, or
// its world went away and another took its place).
void ShowFront() {
  State& s = S();
  if (s.queue.empty() || s.panel) return;
  World* world = World::Current();
  if (!world) return;
  Build(*world, s.queue.front());
  Log::Info("[ModalDialogs] Showing \"" + s.queue.front().content.title + "\"");
}

void TakeDown() {
  State& s = S();
  if (GameObject* panel = s.panel.get()) {
    // Inactive at once, so no later tap of this frame lands on it.
    panel->SetActive(false);
    Destroy(panel);
  }
  s.panel.reset();
  Input::SetHeldByModal(false);
}

}  // namespace

int ModalDialogs::Show(ModalDialogContent content, Answer answer) {
  const size_t count = content.buttons.size();
  if (count == 0 || count > static_cast<size_t>(kMaxButtons)) {
    Log::Error("[ModalDialogs] \"" + content.title + "\" has " + std::to_string(count) +
               " buttons; a dialog takes 1 to " + std::to_string(kMaxButtons) + ". Nothing shown");
    return 0;
  }
  if (!World::Current()) {
    Log::Error("[ModalDialogs] No world to show \"" + content.title + "\" in");
    return 0;
  }
  State& s = S();
  const int id = s.nextId++;
  s.queue.push_back(Entry{id, std::move(content), std::move(answer)});
  if (s.queue.size() > 1 && s.panel) {
    Log::Info("[ModalDialogs] \"" + s.queue.back().content.title + "\" waits behind " +
              std::to_string(s.queue.size() - 1) + " dialog(s)");
  }
  ShowFront();
  return id;
}

bool ModalDialogs::isShowing() { return !S().queue.empty() && static_cast<bool>(S().panel); }

const ModalDialogContent* ModalDialogs::current() { return isShowing() ? &S().queue.front().content : nullptr; }

int ModalDialogs::waiting() { return S().queue.empty() ? 0 : static_cast<int>(S().queue.size()) - 1; }

bool ModalDialogs::Press(int button) {
  State& s = S();
  if (!isShowing() || button < 0 || static_cast<size_t>(button) >= s.queue.front().content.buttons.size()) {
    return false;
  }
  Entry entry = std::move(s.queue.front());
  s.queue.pop_front();
  TakeDown();
  Log::Info("[ModalDialogs] \"" + entry.content.title + "\": pressed " + std::to_string(button) + " \"" +
            entry.content.buttons[button] + "\"");
  if (entry.answer) entry.answer(button);
  // The answer may have queued another dialog, which is then already up.
  ShowFront();
  return true;
}

void ModalDialogs::ResetForTests() {
  TakeDown();
  State& s = S();
  s.queue.clear();
  s.nextId = 1;
}

}  // namespace eng
