// How controls answer a touch: a button that punches in when pressed, and a
// text field that shows where typing goes (a caret) and that it has focus
// (a ring).
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/shape.h"

namespace eng {

// Scales its object down to `pressedScale` over `pressTime` while `control`
// is held and springs back (a small overshoot) over `releaseTime` when let
// go; on the frame clock's unscaled time, so it runs in menus with the game
// paused and in tests stepping the test clock. Leaves the scale at 1 when
// idle. Main thread only.
class PressPunch : public Component {
 public:
  Ref<Selectable> control;
  float pressedScale = 0.94f;
  float pressTime = 0.06f;
  float releaseTime = 0.18f;

  // The scale shown this frame (1 at rest).
  float currentScale() const { return mScale; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool mWasPressed = false;
  float mScale = 1;
  float mReleaseFrom = 1;
  double mReleaseAge = -1;  // seconds since release; < 0 when not springing back
};

// Gives `field` a blinking caret after the character it types at and a
// focus ring around it while it has focus. Both are objects it creates on
// Awake (the caret under the field's text label, the ring on the field) and
// shows or hides each frame; the caret follows the typed text, measured
// with the label's own measurer. Main thread only.
class InputFieldDecor : public Component {
 public:
  Ref<InputField> field;
  Color caretColor{0.1f, 0.1f, 0.15f, 1};
  Color ringColor{0.33f, 0.55f, 1, 1};
  float caretWidth = 4;
  // The ring's thickness and its distance outside the field, canvas units.
  float ringWidth = 5;
  float ringOutset = 6;
  float ringRadius = 22;

  GameObject* caret() const { return mCaret.get() ? &mCaret->gameObject() : nullptr; }
  GameObject* ring() const { return mRing.get() ? &mRing->gameObject() : nullptr; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Build();
  Ref<Shape> mCaret;
  Ref<Shape> mRing;
  Ref<TextLabel> mMeasure;  // disabled: measures the text before the caret
};

}  // namespace eng
