// Controls' cues on the test clock: a pressed button punches in and springs
// back, a focused field shows a caret that follows typing and a focus ring.
#include <gtest/gtest.h>

#include "engine/base/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/test_host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control_look.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"

namespace {

using eng::GameObject;
using eng::Input;
using eng::TouchPhase;
using eng::Vec2;

// The canvas is a screen-space overlay at 1080 x 1920, so tests can aim touches in canvas units
// and let Screen convert them. Touches and typing are only queued by the Inject calls; the
// controls see them at the next host step, which is why each injection is followed by one.
class ControlLook : public testing::Test {
 protected:
  void SetUp() override {
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host.world());
    GameObject* o = host.CreateObject("canvas");
    canvas = o->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceOverlay;
    // Step counts in the tests stand for times at this rate: 10 steps are about 0.17 s and 20
    // steps a third of a second. Changing it changes what those counts prove.
    host.SetFrameTime(1.0 / 60);
  }
  // The box is left where CreateChild puts it and the tests tap canvas point (0, 0), so it has to
  // cover the middle of the canvas.
  GameObject* Box(const char* name, Vec2 size = {400, 120}) {
    GameObject* o = canvas->gameObject().CreateChild(name);
    o->rectTransform().SetSizeDelta(size);
    o->AddComponent<eng::Shape>();
    return o;
  }
  // Canvas coordinates start at the centre and screen coordinates at a corner, so half of 1080 x
  // 1920 is added: (0, 0) becomes (540, 960). The offset holds only for the size set in SetUp.
  static Vec2 Screen(Vec2 canvasPoint) { return canvasPoint + Vec2{540, 960}; }

  eng::TestHost host;
  eng::Canvas* canvas = nullptr;
};

TEST_F(ControlLook, PressedButtonPunchesInAndSpringsBackToRest) {
  GameObject* o = Box("button");
  auto* button = o->AddComponent<eng::Button>();
  button->targetGraphic = o->GetComponent<eng::Shape>();
  auto* punch = o->AddComponent<eng::PressPunch>();
  punch->control = button;
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  host.Steps(3);
  EXPECT_FLOAT_EQ(punch->currentScale(), 1);

  Input::InjectTouch(0, TouchPhase::Began, Screen({0, 0}));
  // The comparison below is for the exact pressed scale, so the inward punch must have finished
  // within these frames.
  host.Steps(10);  // held for a sixth of a second
  EXPECT_FLOAT_EQ(punch->currentScale(), punch->pressedScale);
  EXPECT_FLOAT_EQ(o->rectTransform().localScale().x, punch->pressedScale);

  Input::InjectTouch(0, TouchPhase::Ended, Screen({0, 0}));
  host.Step();
  EXPECT_EQ(clicks, 1) << "the punch does not get in the click's way";
  // The overshoot peaks at a frame the test does not know, so the highest scale of all 20 frames
  // is kept. It must lie above 1 and below 1.05, and the last frame must be back at 1.
  float highest = 0;
  for (int i = 0; i < 20; ++i) {
    host.Step();
    highest = std::max(highest, punch->currentScale());
  }
  EXPECT_GT(highest, 1.0f) << "springs a little past its size";
  EXPECT_LT(highest, 1.05f);
  EXPECT_FLOAT_EQ(punch->currentScale(), 1);
}

TEST_F(ControlLook, DisabledButtonDoesNotPunchAndShowsItsDisabledTint) {
  GameObject* o = Box("button");
  auto* button = o->AddComponent<eng::Button>();
  auto* shape = o->GetComponent<eng::Shape>();
  button->targetGraphic = shape;
  auto* punch = o->AddComponent<eng::PressPunch>();
  punch->control = button;
  // Disabling comes before the touch, so the press meets a button that is already not
  // interactable.
  button->SetInteractable(false);
  Input::InjectTouch(0, TouchPhase::Began, Screen({0, 0}));
  host.Steps(5);
  EXPECT_FLOAT_EQ(punch->currentScale(), 1);
  EXPECT_LT(shape->drawColor().a, 0.75f) << "reads as disabled";
  // Ends the touch begun above, so the test does not finish with finger 0 still down.
  Input::InjectTouch(0, TouchPhase::Ended, Screen({0, 0}));
  host.Step();
}

TEST_F(ControlLook, FocusedFieldShowsRingAndACaretThatFollowsTyping) {
  GameObject* o = Box("field", {600, 120});
  auto* field = o->AddComponent<eng::InputField>();
  GameObject* textObject = o->CreateChild("Text");
  textObject->rectTransform().SetAnchorMin(Vec2{0, 0});
  textObject->rectTransform().SetAnchorMax(Vec2{1, 1});
  auto* label = textObject->AddComponent<eng::TextLabel>();
  label->alignment = eng::TextAnchor::MiddleLeft;
  label->fontSize = 40;
  field->textComponent = label;
  field->caretBlinkRate = 0;  // steady, so every frame can be checked
  auto* decor = o->AddComponent<eng::InputFieldDecor>();
  decor->field = field;
  // One frame is enough for the decor to have its ring and caret. Both exist from then on but stay
  // inactive until the field has focus; the ASSERTs stop the test before a null one is used.
  host.Step();
  ASSERT_NE(decor->ring(), nullptr);
  ASSERT_NE(decor->caret(), nullptr);
  EXPECT_FALSE(decor->ring()->activeSelf());
  EXPECT_FALSE(decor->caret()->activeSelf());
  EXPECT_FALSE(decor->caret()->GetComponent<eng::Shape>()->raycastTarget) << "the caret never blocks taps";

  Input::InjectTouch(0, TouchPhase::Began, Screen({0, 0}));
  host.Step();
  Input::InjectTouch(0, TouchPhase::Ended, Screen({0, 0}));
  host.Step();
  ASSERT_TRUE(field->isFocused());
  // Gives the decor one more frame after the field took focus before its ring and caret are
  // checked.
  host.Step();
  EXPECT_TRUE(decor->ring()->activeSelf());
  EXPECT_TRUE(decor->caret()->activeSelf());
  // Caret positions are compared with each other, not with fixed numbers: the empty field gives
  // the base, two letters must move it by more than 20 units, and index 1 must fall between the
  // two.
  const float empty = decor->caret()->rectTransform().anchoredPosition().x;
  Input::InjectText("ab");
  host.Steps(2);
  const float two = decor->caret()->rectTransform().anchoredPosition().x;
  EXPECT_GT(two, empty + 20);
  field->SetCaretPosition(1);
  host.Step();
  const float one = decor->caret()->rectTransform().anchoredPosition().x;
  EXPECT_GT(one, empty);
  EXPECT_LT(one, two);

  // A carriage return ends the editing, which takes the focus away and hides both cues again.
  Input::InjectText("\r");
  host.Steps(2);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(decor->ring()->activeSelf());
  EXPECT_FALSE(decor->caret()->activeSelf());
}

}  // namespace
