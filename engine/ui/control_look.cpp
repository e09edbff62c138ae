// Motion and focus cues of controls, kept apart from the controls' own logic
// so a screen opts in per control.
#include "engine/ui/control_look.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/time.h"
#include "engine/ui/text_layout.h"

namespace eng {

// Animates a control's scale and shows a text field's focus ring and caret. PressPunch polls its
// control in each Update and moves between shrinking, springing back and rest, with mReleaseAge
// telling whether a spring is running. InputFieldDecor creates its helper objects once in Build,
// then Update toggles them and places the caret from text widths taken with a separate label.
void PressPunch::Update() {
  Selectable* c = control.get();
  const bool pressed = c && c->isPressed();
  const float dt = static_cast<float>(Time::unscaledDeltaTime());
  if (pressed) {
    // A linear shrink: with the defaults and dt 0.016 the step is 0.016, so the scale runs 0.984,
    // 0.968, 0.952 and is then held at 0.94. A zero pressTime jumps there at once.
    const float step = pressTime > 0 ? (1 - pressedScale) * dt / pressTime : 1;
    mScale = std::max(pressedScale, mScale - step);
    mReleaseAge = -1;
  } else if (mWasPressed) {
    // The spring starts from the scale actually reached, so a tap too short for the full shrink
    // does not jump.
    mReleaseFrom = mScale;
    mReleaseAge = 0;
  } else if (mReleaseAge >= 0) {
    mReleaseAge += dt;
    const float t = releaseTime > 0 ? static_cast<float>(mReleaseAge) / releaseTime : 1;
    if (t >= 1) {
      mScale = 1;
      mReleaseAge = -1;
    } else {
      // Back out (overshoots a little past 1, then settles).
      constexpr float kBack = 1.70158f;
      const float u = t - 1;
      // At t = 0 this is 0 and at t = 1 it is 1; at t = 0.5 it is about 1.088, which from 0.94
      // gives a scale near 1.005.
      const float eased = 1 + (kBack + 1) * u * u * u + kBack * u * u;
      mScale = mReleaseFrom + (1 - mReleaseFrom) * eased;
    }
  }
  mWasPressed = pressed;
  gameObject().rectTransform().SetLocalScale(Vec3{mScale, mScale, 1});
}

// Update stops running while disabled, so a half-finished press or spring must be reset here or
// the object would stay shrunk.
void PressPunch::OnDisable() {
  mScale = 1;
  mWasPressed = false;
  mReleaseAge = -1;
  gameObject().rectTransform().SetLocalScale(Vec3{1, 1, 1});
}

void InputFieldDecor::Start() { Build(); }

void InputFieldDecor::Build() {
  InputField* f = field.get();
  // The ring doubles as the "already built" mark, which lets Update call this every frame and
  // still pick up a field assigned after Start.
  if (!f || mRing.get()) return;
  GameObject* ringObject = f->gameObject().CreateChild("Focus Ring");
  RectTransform& rr = ringObject->rectTransform();
  rr.SetAnchorMin(Vec2{0, 0});
  rr.SetAnchorMax(Vec2{1, 1});
  rr.SetOffsetMin(Vec2{-ringOutset, -ringOutset});
  rr.SetOffsetMax(Vec2{ringOutset, ringOutset});
  Shape* ring = ringObject->AddComponent<Shape>();
  ring->raycastTarget = false;
  ring->style.color = {0, 0, 0, 0};
  ring->style.borderWidth = ringWidth;
  // Growing the radius by the outset keeps the ring's curve parallel to a corner of ringRadius: 22
  // + 6 = 28.
  ring->style.radius = ringRadius + ringOutset;
  ring->color = ringColor;
  ringObject->SetActive(false);
  mRing = ring;

  TextLabel* label = f->textComponent.get();
  if (!label) return;
  GameObject* caretObject = label->gameObject().CreateChild("Caret");
  RectTransform& cr = caretObject->rectTransform();
  cr.SetAnchorMin(Vec2{0, 0.5f});
  cr.SetAnchorMax(Vec2{0, 0.5f});
  Shape* caret = caretObject->AddComponent<Shape>();
  caret->raycastTarget = false;
  caret->style.radius = caretWidth / 2;
  caret->color = caretColor;
  caretObject->SetActive(false);
  mCaret = caret;

  GameObject* measureObject = label->gameObject().CreateChild("Caret Measure");
  TextLabel* measure = measureObject->AddComponent<TextLabel>();
  measure->SetEnabled(false);
  // Typed tags must count as plain characters, and the text must stay on one line, for the width
  // to match the caret's place.
  measure->richText = false;
  measure->wrapping = false;
  mMeasure = measure;
}

void InputFieldDecor::Update() {
  InputField* f = field.get();
  if (!f) return;
  Build();
  const bool focused = f->isFocused();
  if (Shape* ring = mRing.get()) {
    if (ring->gameObject().activeSelf() != focused) ring->gameObject().SetActive(focused);
  }
  Shape* caret = mCaret.get();
  TextLabel* label = f->textComponent.get();
  TextLabel* measure = mMeasure.get();
  if (!caret || !label || !measure) return;
  const bool show = f->caretVisible();
  if (caret->gameObject().activeSelf() != show) caret->gameObject().SetActive(show);
  if (!show) return;
  // The width of the text before the caret, then of the whole text for the
  // alignment's offset.
  const std::string shown = f->displayText();
  size_t pos = 0;
  // The caret position counts characters while substr needs bytes, so this steps over whole code
  // points and stops at the end of the text.
  for (int i = 0; i < f->caretPosition() && pos < shown.size(); ++i) NextCodepoint(shown, pos);
  measure->fontSize = label->fontSize;
  measure->text = shown.substr(0, pos);
  const float before = shown.empty() ? 0 : measure->preferredWidth();
  measure->text = shown;
  const float whole = shown.empty() ? 0 : measure->preferredWidth();
  const float boxWidth = label->rectTransform().rect().width;
  float offset = 0;
  switch (label->alignment) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: offset = (boxWidth - whole) / 2; break;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: offset = boxWidth - whole; break;
    default: break;
  }
  RectTransform& cr = caret->gameObject().rectTransform();
  cr.SetSizeDelta(Vec2{caretWidth, label->fontSize * 1.15f});
  // For centred text 100 wide in a box of 300, offset is 100; with 40 before the caret, x is 140
  // plus half the caret width. The clamp holds the caret at the box edge when text overflows, and
  // the inner max keeps its upper bound from falling below 0, which std::clamp does not allow.
  cr.SetAnchoredPosition(Vec2{std::clamp(offset + before, 0.0f, std::max(0.0f, boxWidth)) + caretWidth / 2, 0});
}

}  // namespace eng
