// The scene builders' widgets.
#include "screens/ui_factory.h"

#include <utility>

#include <algorithm>
#include <cmath>

#include "core/text/localize_ui.h"
#include "core/ui/button_look.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/control_look.h"
#include "engine/ui/shape.h"

namespace ui {

// Makes the canvas every screen hangs from. The group starts at alpha 0, so all that is built
// under it stays invisible until the state raises the alpha.
ScreenRoot MakeScreenRoot(eng::Scene& scene, const std::string& name) {
  eng::GameObject* root = scene.CreateRoot(name);
  auto* canvas = root->AddComponent<eng::Canvas>();
  canvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceCamera;
  canvas->referenceResolution = {1080, 1920};
  // Halfway between matching the width and the height, so a screen of another shape than 1080 by
  // 1920 is scaled by a compromise of both.
  canvas->matchWidthOrHeight = 0.5f;
  auto* group = root->AddComponent<eng::CanvasGroup>();
  group->alpha = 0;
  return {root, canvas, group};
}

// The four values are insets from the parent's edges. After this the object follows the parent and
// the size given at its creation no longer counts.
void Stretch(eng::GameObject* object, float left, float top, float right, float bottom) {
  object->rectTransform().StretchToParent(left, top, right, bottom);
}

// Anchors and pivot stay as CreateChild leaves them; callers that need an edge or a stretch set
// them afterwards.
eng::GameObject* Box(eng::GameObject* parent, const std::string& name, eng::Vec2 center, eng::Vec2 size) {
  eng::GameObject* o = parent->CreateChild(name);
  o->rectTransform().SetSizeDelta(size);
  o->rectTransform().SetAnchoredPosition(center);
  return o;
}

namespace {

// Cards, panels and buttons are rounded with a soft top-to-bottom shade in
// their own colour; screen-wide backdrops and stretched strips stay square.
constexpr float kPanelRadius = 36;
constexpr float kFieldRadius = 24;
// These two carry the shade alone; the panel's own colour goes into the image's colour.
const eng::Rgba8 kShadeTop{255, 255, 255, 255};
const eng::Rgba8 kShadeBottom{222, 222, 230, 255};

// Decides by the size given at creation: 760 by 130 is rounded, while 1080 by 1920 and a drawer
// that starts with a height of 0 stay square. Resizing later does not change the choice.
bool Rounded(eng::Vec2 size) { return size.x > 0 && size.y > 0 && size.x < 1000 && size.y < 1800; }

eng::ShapeStyle Rounding(eng::Vec2 size, float radius) {
  eng::ShapeStyle style;
  // Half the shorter side is the most a corner can take: a panel 130 high keeps the full 36, one
  // 40 high gets 20.
  style.radius = std::min(radius, std::min(size.x, size.y) / 2);
  style.fill = eng::ShapeStyle::Fill::Vertical;
  style.color = kShadeTop;
  style.color2 = kShadeBottom;
  return style;
}

}  // namespace

float ContrastRatio(eng::Color a, eng::Color b) { return look::ContrastRatio(a, b); }

// Offers the shared look code just two choices, the dark ink and the light paper.
eng::Color ReadableOn(eng::Color background) { return look::ReadableOn(background, kInk, kPaper); }

eng::Image* RoundedButtonImage(eng::GameObject* object, eng::Vec2 size, eng::Color color) {
  return look::RoundedButtonImage(object, size, color);
}

// The result is a ShapeImage for rounded sizes and a plain Image otherwise. Callers that want
// another style have to test which one they got, as MakeButton and Field do.
eng::Image* Panel(eng::GameObject* parent, const std::string& name, eng::Vec2 center, eng::Vec2 size,
                  eng::Color color) {
  eng::GameObject* box = Box(parent, name, center, size);
  eng::Image* image = nullptr;
  if (Rounded(size)) {
    auto* shape = box->AddComponent<eng::ShapeImage>();
    shape->style = Rounding(size, kPanelRadius);
    image = shape;
  } else {
    image = box->AddComponent<eng::Image>();
  }
  image->color = color;
  return image;
}

// Rich text is left at the label's default; callers that show outside text turn it off themselves.
eng::TextLabel* Label(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 center,
                      eng::Vec2 size, float fontSize, eng::TextAnchor alignment, eng::Color color) {
  auto* label = Box(parent, name, center, size)->AddComponent<eng::TextLabel>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  return label;
}

eng::Button* MakeButton(eng::GameObject* parent, const std::string& name, const std::string& caption,
                        eng::Vec2 center, eng::Vec2 size, eng::Color color, std::function<void()> onClick,
                        eng::Color captionColor) {
  eng::Image* image = Panel(parent, name, center, size, color);
  auto* button = image->gameObject().AddComponent<eng::Button>();
  button->targetGraphic = image;
  // The cast gives null for a square panel, so a screen-wide blocker keeps its plain image, and
  // others swap the panel radius for the button one.
  if (auto* shape = dynamic_cast<eng::ShapeImage*>(image)) shape->style = Rounding(size, look::kButtonRadius);
  image->gameObject().AddComponent<eng::PressPunch>()->control = button;
  // An empty handler adds no listener. The listener has no owner here, so a handler must check by
  // itself that its target still exists.
  if (onClick) button->onClick.AddPersistentListener(nullptr, std::move(onClick));
  // Added even when the caption is empty, because callers look this label up afterwards to
  // localize it.
  eng::TextLabel* text = Label(&image->gameObject(), "Text", caption, {0, 0}, size, type::kButton, eng::TextAnchor::MiddleCenter,
                               captionColor);
  Stretch(&text->gameObject());
  return button;
}

eng::TextLabel* Localized(eng::TextLabel* label, const std::string& key) {
  auto* localize = label->gameObject().AddComponent<LocalizeUI>();
  // The label's rich text setting at this moment picks the field that is filled, so change
  // richText before calling this, not after.
  if (label->richText) {
    localize->tmpText = label;
  } else {
    localize->text = label;
  }
  // The key has to be in place before Localize runs.
  localize->key = key;
  // Shown at once; objects built into a scene wake only after the build.
  localize->Localize();
  return label;
}

// Builds a panel with two labels on top of each other, the hint and the typed text, and links both
// to the input field.
eng::InputField* Field(eng::GameObject* parent, const std::string& name, const std::string& placeholder,
                       eng::Vec2 center, eng::Vec2 size, eng::InputField::ContentType type) {
  eng::Image* image = Panel(parent, name, center, size, kField);
  auto* field = image->gameObject().AddComponent<eng::InputField>();
  field->targetGraphic = image;
  field->contentType = type;
  eng::TextLabel* hint = Label(&image->gameObject(), "Placeholder", placeholder, {0, 0}, size, type::kBody,
                               eng::TextAnchor::MiddleLeft, eng::Color{0.45f, 0.42f, 0.55f, 1});
  Stretch(&hint->gameObject(), 30, 0, 30, 0);
  eng::TextLabel* text = Label(&image->gameObject(), "Text", "", {0, 0}, size, type::kBody, eng::TextAnchor::MiddleLeft, kInk);
  // The same insets as the hint's, so typed text begins exactly where the hint stood.
  Stretch(&text->gameObject(), 30, 0, 30, 0);
  field->placeholder = hint;
  field->textComponent = text;
  // Replaces the panel's shaded look with a flat fill and a thin border. A field 1000 or more
  // units wide is square, so it gets neither.
  if (auto* shape = dynamic_cast<eng::ShapeImage*>(image)) {
    shape->style = Rounding(size, kFieldRadius);
    shape->style.fill = eng::ShapeStyle::Fill::Solid;
    shape->style.borderWidth = 3;
    shape->style.borderColor = {150, 140, 180, 255};
  }
  // The focus ring takes the field's own radius, so it follows the rounded corners; change the two
  // together through kFieldRadius.
  auto* decor = image->gameObject().AddComponent<eng::InputFieldDecor>();
  decor->field = field;
  decor->caretColor = kInk;
  decor->ringColor = kAccent;
  decor->ringRadius = kFieldRadius;
  return field;
}

// --- Shadows ---
eng::DropShadow* DropShadowUnder(eng::GameObject* object, look::Lift lift) { return look::AddShadow(object, lift); }

}  // namespace ui
