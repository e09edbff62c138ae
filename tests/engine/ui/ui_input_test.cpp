// Input frames, pointer routing through canvases and groups, buttons and
// typing into text fields, driven frame by frame as the game runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/input_field.h"
#include "engine/base/screen.h"
#include "engine/scene/test_host.h"
#include "engine/ui/ui_system.h"

using eng::Button;
using eng::Canvas;
using eng::CanvasGroup;
using eng::GameObject;
using eng::Image;
using eng::Input;
using eng::InputField;
using eng::TestHost;
using eng::TouchPhase;
using eng::Vec2;

namespace {

// Each event becomes a "name:down" or "name:click" entry, so a test can compare both the receiver
// and the order with one vector. The probe holds a bare pointer to that vector, which must outlast
// every event delivered to it.
class ClickProbe : public eng::Component, public eng::PointerClickHandler, public eng::PointerDownHandler {
 public:
  explicit ClickProbe(std::vector<std::string>* log) : mLog(log) {}
  void OnPointerClick(const eng::PointerEventData&) override { mLog->push_back(gameObject().name() + ":click"); }
  void OnPointerDown(const eng::PointerEventData&) override { mLog->push_back(gameObject().name() + ":down"); }

 private:
  std::vector<std::string>* mLog;
};

// An overlay canvas of 1080 x 1920 units on a 1080 x 1920 screen: canvas
// units are pixels with the origin at the screen's centre.
class UiTest : public testing::Test {
 protected:
  // The screen size has to match the offset in Screen(), which adds half of 1080 and half of 1920.
  // Changing one without the other makes every injected touch land in the wrong place.
  void SetUp() override {
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host.world());
    canvas = MakeCanvas("canvas", 0);
  }
  Canvas* MakeCanvas(const char* name, int order) {
    GameObject* o = host.CreateObject(name);
    auto* c = o->AddComponent<Canvas>();
    c->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    c->sortingOrder = order;
    return c;
  }
  // A box with an image, centred at `center` (canvas units from the middle).
  GameObject* Box(GameObject* parent, const char* name, Vec2 center, Vec2 size = {200, 100}) {
    // With the default size a box at (0, 0) covers x from -100 to 100 and y from -50 to 50. The
    // image is what a press can hit, so a component added to the box later receives events through
    // it. Boxes made later under the same parent lie on top.
    GameObject* o = parent->CreateChild(name);
    o->rectTransform().SetSizeDelta(size);
    o->rectTransform().SetAnchoredPosition(center);
    o->AddComponent<Image>();
    return o;
  }
  // Screen pixels of a canvas point.
  static Vec2 Screen(Vec2 canvasPoint) { return canvasPoint + Vec2{540, 960}; }
  // Press and release get a frame each, and the second step has already run when this returns, so
  // callers can check results at once. A tap at (10, 10) is injected at pixel (550, 970).
  void Tap(Vec2 canvasPoint) {
    Input::InjectTouch(0, TouchPhase::Began, Screen(canvasPoint));
    host.Step();
    Input::InjectTouch(0, TouchPhase::Ended, Screen(canvasPoint));
    host.Step();
  }

  TestHost host;
  Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

TEST_F(UiTest, InjectedInputShowsInTheNextFrameAndLastsOneFrame) {
  Input::InjectTouch(3, TouchPhase::Began, {10, 20});
  Input::InjectBack();
  Input::InjectText("ab\b");
  // Injected events wait in a queue until a step reads them, so a test must step before it looks
  // at the input state.
  EXPECT_EQ(Input::touchCount(), 0) << "nothing before the input phase";
  host.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The single touch also drives mouse button 0, although its finger id is 3.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKeyDown(eng::KeyCode::Escape));
  EXPECT_EQ(Input::inputString(), "ab\b");
  host.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  // With no new event the finger stays down and turns Stationary, while the key press and the
  // typed text are gone after their one frame.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKeyDown(eng::KeyCode::Escape));
  EXPECT_EQ(Input::inputString(), "");
  Input::InjectTouch(3, TouchPhase::Moved, {15, 20});
  host.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the previous position: 15 - 10 = 5 across and 20 - 20 = 0 up.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 0));
  Input::InjectTouch(3, TouchPhase::Ended, {15, 20});
  host.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The ended touch is still listed during its own frame; it takes one more step to drop out.
  host.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition().xy(), Vec2(15, 20)) << "the pointer keeps its last place";
}

TEST_F(UiTest, ATapBetweenTwoFramesIsSeenBeganThenEnded) {
  // Both events are queued before a single step and arrive as touches. They must be spread over
  // two frames, or code that polls once a frame would miss the press.
  Input::InjectMouseButton(true, {1, 2});
  Input::InjectMouseButton(false, {1, 2});
  host.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  host.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(UiTest, TouchesUseABottomLeftOrigin) {
  // The conversion flips y against the screen height: 1920 - 0 = 1920 and 1920 - 1920 = 0.
  EXPECT_FLOAT_EQ(Input::BottomLeftY(0), 1920);
  EXPECT_FLOAT_EQ(Input::BottomLeftY(1920), 0);
  // A box in the bottom-left corner of the canvas is hit by a touch near (0, 0).
  GameObject* corner = Box(&canvas->gameObject(), "corner", {-490, -910});
  corner->AddComponent<ClickProbe>(&log);
  // In pixels the box spans x from -50 to 150 and y from 0 to 100. The touch falls at (10, 1920 -
  // 1910) = (10, 10), inside it. Without the flip, y would be 1910 and miss.
  Input::InjectTouch(0, TouchPhase::Began, {10, Input::BottomLeftY(1910)});
  host.Step();
  // No release is injected, so the down event is the only entry.
  EXPECT_EQ(log, (std::vector<std::string>{"corner:down"}));
}

TEST_F(UiTest, PressesGoToTheTopmostTargetHonouringGroups) {
  // The flags describe the upper box's group and image and whether the second canvas is active.
  // The last field is the expected log entry, empty when no button may fire.
  struct Case {
    const char* name;
    bool topBlocks, topInteractable, topRaycastTarget, highCanvasOn;
    const char* clicked;
  };
  // The first row is the baseline and each later row flips a single flag, so a failing row points
  // at the rule that broke.
  const Case kCases[] = {
      {"later sibling on top", true, true, true, false, "top"},
      {"group that lets hits through", false, true, true, false, "bottom"},
      {"non-interactable group still blocks", true, false, true, false, ""},
      {"graphic that is no raycast target", true, true, false, false, "bottom"},
      {"higher sorting order wins", true, true, true, true, "high"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // All rows share one fixture, so entries of the previous row have to go first.
    log.clear();
    GameObject* bottom = Box(&canvas->gameObject(), "bottom", {0, 0});
    bottom->AddComponent<Button>()->onClick.AddListener([&] { log.push_back("bottom"); });
    GameObject* topGroup = canvas->gameObject().CreateChild("group");
    auto* group = topGroup->AddComponent<CanvasGroup>();
    // The two group flags act differently. Without blocksRaycasts the press passes through to the
    // bottom button; without interactable the top box still takes the press but nothing clicks.
    group->blocksRaycasts = c.topBlocks;
    group->interactable = c.topInteractable;
    GameObject* top = Box(topGroup, "top", {0, 0});
    top->GetComponent<Image>()->raycastTarget = c.topRaycastTarget;
    top->AddComponent<Button>()->onClick.AddListener([&] { log.push_back("top"); });
    Canvas* high = MakeCanvas("high", 5);
    // This box covers x from -50 to 150, so the tap at (10, 10) lies inside all three boxes and
    // only the ordering rules decide.
    GameObject* highBox = Box(&high->gameObject(), "highBox", {50, 0});
    highBox->AddComponent<Button>()->onClick.AddListener([&] { log.push_back("high"); });
    high->gameObject().SetActive(c.highCanvasOn);
    // A frame before the tap lets layout place the new boxes.
    host.Step();
    Tap({10, 10});
    // An empty name must turn into an empty vector, since a vector holding one empty string would
    // not equal an untouched log.
    EXPECT_EQ(log, std::string(c.clicked).empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{c.clicked});
    // Destroying the group takes its child "top" along. The step afterwards lets the removal
    // finish before the next row builds boxes in the same places.
    eng::Destroy(bottom);
    eng::Destroy(topGroup);
    eng::Destroy(&high->gameObject());
    host.Step();
  }
}

TEST_F(UiTest, AButtonClicksOnlyWhenReleasedOverItself) {
  GameObject* a = Box(&canvas->gameObject(), "a", {0, 0});
  // This box covers y from 250 to 350 and the other y from -50 to 50, so no point belongs to both.
  GameObject* b = Box(&canvas->gameObject(), "b", {0, 300});
  int clicksA = 0, clicksB = 0;
  a->AddComponent<Button>()->onClick.AddListener([&] { ++clicksA; });
  b->AddComponent<Button>()->onClick.AddListener([&] { ++clicksB; });
  // Down on a, up on b: neither clicks.
  Input::InjectTouch(0, TouchPhase::Began, Screen({0, 0}));
  host.Step();
  Input::InjectTouch(0, TouchPhase::Ended, Screen({0, 300}));
  host.Step();
  EXPECT_EQ(clicksA + clicksB, 0);
  // Down on a, drag away and back, up on a: a clicks once.
  Input::InjectTouch(0, TouchPhase::Began, Screen({0, 0}));
  host.Step();
  // The finger passes over b while a holds the press. What counts is where the press began and
  // where it ends, not the path between, so a release at (20, 10) still clicks a.
  Input::InjectTouch(0, TouchPhase::Moved, Screen({0, 300}));
  host.Step();
  Input::InjectTouch(0, TouchPhase::Ended, Screen({20, 10}));
  host.Step();
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
  // A cancelled touch never clicks.
  Input::InjectTouch(0, TouchPhase::Began, Screen({0, 0}));
  host.Step();
  // The cancel comes at the very point of the press, so the phase alone separates it from a click.
  // The count stays at the 1 reached above.
  Input::InjectTouch(0, TouchPhase::Canceled, Screen({0, 0}));
  host.Step();
  EXPECT_EQ(clicksA, 1);
}

TEST_F(UiTest, ADisabledButtonShowsItsDisabledColourAndDoesNotClick) {
  GameObject* o = Box(&canvas->gameObject(), "b", {0, 0});
  auto* button = o->AddComponent<Button>();
  auto* image = o->GetComponent<Image>();
  button->targetGraphic = image;
  button->disabledColor = {1, 0, 0, 0.5f};
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  button->SetInteractable(false);
  host.Step();
  // The tint shows in drawColor, the colour used for drawing, after a frame has run with the new
  // state.
  EXPECT_EQ(image->drawColor(), eng::Color(1, 0, 0, 0.5f));
  Tap({0, 0});
  EXPECT_EQ(clicks, 0);
  button->SetInteractable(true);
  host.Step();
  EXPECT_EQ(image->drawColor(), eng::Color::White());
  // The same tap that did nothing before now counts, which rules out a missed position as the
  // reason for the first zero.
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, GroupAlphaMultipliesDownTheTree) {
  GameObject* outer = canvas->gameObject().CreateChild("outer");
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = outer->CreateChild("inner");
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->alpha = 0.5f;
  auto* image = Box(inner, "img", {0, 0})->GetComponent<Image>();
  image->color = {1, 1, 1, 0.8f};
  // The alphas multiply along the chain: 0.5 * 0.5 * 0.8 = 0.2. Ignoring parent groups drops the
  // outer factor, leaving 0.5 * 0.8 = 0.4. No frame is stepped here, so drawColor must follow the
  // groups at once.
  EXPECT_FLOAT_EQ(image->drawColor().a, 0.2f);
  innerGroup->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(image->drawColor().a, 0.4f);
}

TEST_F(UiTest, TypingIntoAFocusedFieldWithBackspaceAndLimit) {
  GameObject* o = Box(&canvas->gameObject(), "field", {0, 0});
  auto* field = o->AddComponent<InputField>();
  field->characterLimit = 4;
  std::vector<std::string> changes, ends;
  field->onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
  field->onEndEdit.AddListener([&](std::string t) { ends.push_back(t); });
  // Text arriving without focus is dropped, not saved: none of it appears once the field is
  // focused below.
  Input::InjectText("ignored");
  host.Step();
  EXPECT_EQ(field->text(), "") << "no focus, no typing";
  Tap({0, 0});
  ASSERT_TRUE(field->isFocused());
  Input::InjectText("ab\bcd");
  host.Step();
  EXPECT_EQ(field->text(), "acd");
  // The callback runs once per character, backspace included, so one frame's text gives five
  // changes.
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "a", "ac", "acd"}));
  // The field already holds three characters, so the accented one fills the limit of 4 and "xyz"
  // is discarded. Limit and caret count characters: the text is five bytes long but the caret
  // stands at 4.
  Input::InjectText("\xC3\xA9xyz");  // e-acute is one character
  host.Step();
  EXPECT_EQ(field->text(), "acd\xC3\xA9");
  EXPECT_EQ(field->caretPosition(), 4);
  // Five backspaces meet four characters; the extra one on the empty field does nothing.
  Input::InjectText("\b\b\b\b\b");
  host.Step();
  EXPECT_EQ(field->text(), "");
  // The carriage return ends the edit and is not stored, so the callback receives just "ok".
  Input::InjectText("ok\r");
  host.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"ok"}));
  EXPECT_FALSE(field->touchScreenKeyboardVisible());
}

TEST_F(UiTest, PressingElsewhereEndsTheEdit) {
  auto* field = Box(&canvas->gameObject(), "field", {0, 0})->AddComponent<InputField>();
  std::vector<std::string> ends;
  field->onEndEdit.AddListener([&](std::string t) { ends.push_back(t); });
  Tap({0, 0});
  Input::InjectText("hi");
  host.Step();
  // This point is inside the canvas but outside the field, and nothing else is there. A press on
  // empty space is enough to take the focus, and the end callback then reports the text once.
  Tap({400, 800});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"hi"}));
}

}  // namespace
