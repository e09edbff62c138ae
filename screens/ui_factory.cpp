// The scene builders' widgets.
#include "screens/ui_factory.h"

#include <utility>

#include "core/text/localize_ui.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace ui {

ScreenRoot MakeScreenRoot(eng::Scene& scene, const std::string& name) {
  eng::GameObject* root = scene.CreateRoot(name);
  auto* canvas = root->AddComponent<eng::Canvas>();
  canvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceCamera;
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;
  auto* group = root->AddComponent<eng::CanvasGroup>();
  group->alpha = 0;
  return {root, canvas, group};
}

void Stretch(eng::GameObject* object, float left, float top, float right, float bottom) {
  object->rectTransform().StretchToParent(left, top, right, bottom);
}

eng::GameObject* Box(eng::GameObject* parent, const std::string& name, eng::Vec2 center, eng::Vec2 size) {
  eng::GameObject* o = parent->CreateChild(name);
  o->rectTransform().SetSizeDelta(size);
  o->rectTransform().SetAnchoredPosition(center);
  return o;
}

eng::Image* Panel(eng::GameObject* parent, const std::string& name, eng::Vec2 center, eng::Vec2 size,
                  eng::Color color) {
  auto* image = Box(parent, name, center, size)->AddComponent<eng::Image>();
  image->color = color;
  return image;
}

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
  if (onClick) button->onClick.AddPersistentListener(nullptr, std::move(onClick));
  eng::TextLabel* text = Label(&image->gameObject(), "Text", caption, {0, 0}, size, 44, eng::TextAnchor::MiddleCenter,
                               captionColor);
  Stretch(&text->gameObject());
  return button;
}

eng::TextLabel* Localized(eng::TextLabel* label, const std::string& key) {
  auto* localize = label->gameObject().AddComponent<LocalizeUI>();
  if (label->richText) {
    localize->tmpText = label;
  } else {
    localize->text = label;
  }
  localize->key = key;
  // Shown at once; objects built into a scene wake only after the build.
  localize->Localize();
  return label;
}

eng::InputField* Field(eng::GameObject* parent, const std::string& name, const std::string& placeholder,
                       eng::Vec2 center, eng::Vec2 size, eng::InputField::ContentType type) {
  eng::Image* image = Panel(parent, name, center, size, kField);
  auto* field = image->gameObject().AddComponent<eng::InputField>();
  field->targetGraphic = image;
  field->contentType = type;
  eng::TextLabel* hint = Label(&image->gameObject(), "Placeholder", placeholder, {0, 0}, size, 40,
                               eng::TextAnchor::MiddleLeft, eng::Color{0.45f, 0.42f, 0.55f, 1});
  Stretch(&hint->gameObject(), 30, 0, 30, 0);
  eng::TextLabel* text = Label(&image->gameObject(), "Text", "", {0, 0}, size, 40, eng::TextAnchor::MiddleLeft, kInk);
  Stretch(&text->gameObject(), 30, 0, 30, 0);
  field->placeholder = hint;
  field->textComponent = text;
  return field;
}

}  // namespace ui
