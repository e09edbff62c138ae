// The modal panel over a running screen: the game goes on behind it, nothing
// beneath it is pressed, its buttons answer by index, and dialogs queue.
#include "engine/ui/modal_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/screen.h"
#include "engine/scene/routine.h"
#include "engine/scene/test_host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"

namespace {

using eng::GameObject;
using eng::ModalDialogs;
using eng::Vec2;

// Counts frames, game time and routine resumes, as a screen's clock and its
// waits would.
class Ticker : public eng::Component {
 public:
  // Tests compare these counters with values noted earlier, so only the differences matter and the
  // frames spent on setting up do not.
  int updates = 0;
  double gameTime = 0;
  int routineSteps = 0;

 protected:
  void Start() override { StartRoutine(Tick()); }
  void Update() override {
    ++updates;
    gameTime += world().time().deltaTime;
  }

 private:
  // The loop has no end of its own; the wait hands control back to the world each time, so it
  // resumes about twice per second of game time.
  eng::Routine Tick() {
    for (;;) {
      co_await eng::WaitSeconds{0.5};
      ++routineSteps;
    }
  }
};

// What the screen's own code reads from Input each frame, as the battle's
// finger and swipe readers and the back button do.
class InputReader : public eng::Component {
 public:
  // Counts frames with at least one touch, not touches: a finger held for three frames adds three.
  int touchFrames = 0;
  int buttonFrames = 0;
  int releases = 0;
  int backKeys = 0;
  std::string typed;

 protected:
  void Update() override {
    if (eng::Input::touchCount() > 0) ++touchFrames;
    if (eng::Input::GetMouseButton(0)) ++buttonFrames;
    if (eng::Input::GetMouseButtonUp(0)) ++releases;
    if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) ++backKeys;
    // Text is appended every frame, so anything that slips through stays visible to the check at
    // the end of the test.
    typed += eng::Input::inputString();
  }
};

// The dialogs are static state shared by all tests, while the host and its world are new for each
// one. The queue is therefore cleared both before and after a test, and the screen size is set
// again because one test changes it.
class ModalDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ModalDialogs::ResetForTests();
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host.world());
  }
  void TearDown() override { ModalDialogs::ResetForTests(); }

  // A canvas with a higher order lies over the lower ones, both in the picture and for taps.
  eng::Canvas* MakeCanvas(const char* name, int order) {
    GameObject* o = host.CreateObject(name);
    auto* c = o->AddComponent<eng::Canvas>();
    c->renderMode = eng::Canvas::RenderMode::ScreenSpaceOverlay;
    c->sortingOrder = order;
    return c;
  }
  // A button counting its clicks, centred at `center` (canvas units).
  eng::Button* MakeButton(GameObject* parent, const char* name, Vec2 center, Vec2 size, int* clicks) {
    GameObject* o = parent->CreateChild(name);
    o->rectTransform().SetSizeDelta(size);
    o->rectTransform().SetAnchoredPosition(center);
    o->AddComponent<eng::Image>();
    auto* b = o->AddComponent<eng::Button>();
    // The lambda keeps the pointer, so the counter must live at least as long as the button can
    // still be clicked.
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // A screen the way the game builds one: a canvas with a button over all of
  // it, and the loading overlay (a full-size canvas group) inside it.
  void BuildScreen() {
    // The button covers the whole canvas, so a tap that gets past the panel anywhere shows up in
    // underClicks.
    GameObject* screen = &MakeCanvas("Screen", 0)->gameObject();
    MakeButton(screen, "Under", {0, 0}, {1080, 1920}, &underClicks);
    GameObject* loading = screen->CreateChild("LoadingScreen");
    loading->rectTransform().SetAnchorMin({0, 0});
    loading->rectTransform().SetAnchorMax({1, 1});
    loading->rectTransform().SetSizeDelta({0, 0});
    loading->AddComponent<eng::CanvasGroup>()->alpha = 1;
    MakeButton(loading, "LoadingButton", {0, 400}, {200, 200}, &loadingClicks);
    ticker = host.CreateObject("Ticker")->AddComponent<Ticker>();
  }

  // With a null camera the world position is taken as screen pixels, which suits the overlay
  // canvases used here. The point is the object's pivot.
  static Vec2 ScreenPointOf(const GameObject& o) {
    return eng::RectTransformUtility::WorldToScreenPoint(nullptr, o.rectTransform().position());
  }
  // The panel's button `i`, or nullptr.
  GameObject* DialogButton(int i) {
    // The panel is looked up afresh each time because it goes away with its answer; a pointer kept
    // from an earlier dialog could dangle.
    GameObject* panel = host.world().FindObject(ModalDialogs::kObjectName);
    return panel ? panel->Find("Card/Button" + std::to_string(i)) : nullptr;
  }
  // The press and the release go into separate frames, so the UI sees a full tap. When this
  // returns, the click has been handled and its callbacks have run.
  void Tap(Vec2 at) {
    eng::Input::InjectTouch(0, eng::TouchPhase::Began, at);
    host.Step();
    eng::Input::InjectTouch(0, eng::TouchPhase::Ended, at);
    host.Step();
  }
  // Taps button `i` of the panel on screen where the player sees it.
  ::testing::AssertionResult TapDialogButton(int i) {
    // A missing button is returned as a failure with its index, so the ASSERT_TRUE around the call
    // stops the test before anything is dereferenced.
    GameObject* b = DialogButton(i);
    if (!b) return ::testing::AssertionFailure() << "no button " << i << " on the panel";
    Tap(ScreenPointOf(*b));
    return ::testing::AssertionSuccess();
  }

  eng::TestHost host;
  Ticker* ticker = nullptr;
  int underClicks = 0;
  int loadingClicks = 0;
};

TEST_F(ModalDialogTest, TheGameRunsOnBehindThePanelAndNothingBeneathIsPressed) {
  BuildScreen();
  int overClicks = 0;
  // Any other overlay of the game, such as the payment sheet, sorts beneath.
  MakeButton(&MakeCanvas("Sheet", 30000)->gameObject(), "Over", {-440, 860}, {160, 160}, &overClicks);
  host.Step();
  std::vector<int> answers;
  ASSERT_NE(ModalDialogs::Show({"Tovalin", "Would you like to enable Notifications?", {"Yes", "No"}},
                               [&](int button) { answers.push_back(button); }),
            0);
  host.Step();
  ASSERT_TRUE(ModalDialogs::isShowing());

  // The values are noted with the panel already up, so the growth over the next three seconds
  // happened behind it. Waits of 0.5 s give about six resumes in that time; asking for five leaves
  // room for where the first wait began.
  const int updates = ticker->updates;
  const double gameTime = ticker->gameTime;
  const int steps = ticker->routineSteps;
  host.RunFor(3);
  EXPECT_GT(ticker->updates, updates + 150) << "frames go on";
  EXPECT_NEAR(ticker->gameTime - gameTime, 3, 0.05) << "game time goes on";
  EXPECT_GE(ticker->routineSteps - steps, 5) << "routines go on";

  // The screen's corners (one where the other overlay's button is), the
  // loading overlay's button and the card's title.
  const Vec2 offButtons[] = {{100, 1820}, {980, 100}, {540, 960 + 400}};
  // The first point is the sheet's button, 540 - 440 = 100 across and 960 + 860 = 1820 up. The
  // second has only the full-size button beneath it, and the third is the loading button at (0,
  // 400) from the centre.
  for (Vec2 at : offButtons) Tap(at);
  GameObject* title = host.world().FindObject(ModalDialogs::kObjectName)->Find("Card/Title");
  ASSERT_NE(title, nullptr);
  // The title lies on the card itself, so this also shows that the card takes a tap without
  // treating it as an answer.
  Tap(ScreenPointOf(*title));
  EXPECT_EQ(underClicks, 0);
  EXPECT_EQ(loadingClicks, 0);
  EXPECT_EQ(overClicks, 0);
  EXPECT_TRUE(answers.empty()) << "a tap off the card's buttons answers nothing";
  EXPECT_TRUE(ModalDialogs::isShowing());

  ASSERT_TRUE(TapDialogButton(1));
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_FALSE(ModalDialogs::isShowing());
  // The dialog counts as answered at once, but its object is only expected to be gone after one
  // more frame.
  host.Step();
  EXPECT_EQ(host.world().FindObject(ModalDialogs::kObjectName), nullptr) << "the panel is gone";
  // The same point did nothing while the panel was up, so the earlier zero was the panel's doing
  // and not a bad position.
  Tap({980, 100});
  EXPECT_EQ(underClicks, 1) << "the screen takes taps again";
}

TEST_F(ModalDialogTest, TheScreenBeneathReadsNoTouchKeyOrTextWhileThePanelIsUp) {
  BuildScreen();
  auto* reader = host.CreateObject("Reader")->AddComponent<InputReader>();
  // A finger already down when the dialog comes belongs to the panel from then on.
  eng::Input::InjectTouch(1, eng::TouchPhase::Began, {100, 100});
  host.Step();
  // Makes sure the reader did see the finger before the dialog came. The counts of 1 checked later
  // are this one frame, so anything higher means input leaked through.
  ASSERT_EQ(reader->touchFrames, 1);
  std::vector<int> answers;
  ModalDialogs::Show({"Tovalin", "The lobby is now open!", {"OK", "Later"}}, [&](int b) { answers.push_back(b); });
  // The finger is still down during these frames and must not be counted again.
  host.Steps(3);
  eng::Input::InjectTouch(1, eng::TouchPhase::Ended, {100, 100});
  host.Step();
  eng::Input::InjectText("abc");
  host.Step();
  ASSERT_TRUE(TapDialogButton(0));  // the click that answers
  EXPECT_EQ(answers, std::vector<int>{0});
  host.Steps(2);
  EXPECT_EQ(reader->touchFrames, 1) << "no touch reached the screen while the panel was up";
  EXPECT_EQ(reader->buttonFrames, 1);
  EXPECT_EQ(reader->releases, 0) << "neither the held finger's end nor the answering click";
  EXPECT_EQ(reader->typed, "");

  // The back key presses the last button and stays with the panel.
  ModalDialogs::Show({"Tovalin", "Again?", {"Yes", "No"}}, [&](int b) { answers.push_back(b); });
  host.Step();
  // The last of two buttons has index 1, so the answers grow from {0} to {0, 1}.
  eng::Input::InjectBack();
  host.Steps(2);
  EXPECT_EQ(answers, (std::vector<int>{0, 1}));
  EXPECT_FALSE(ModalDialogs::isShowing());
  EXPECT_EQ(reader->backKeys, 0);

  // With the panel gone the screen reads everything again.
  eng::Input::InjectBack();
  // Neither this nor the back key needs a step of its own, because the first step inside Tap
  // delivers both along with the touch.
  eng::Input::InjectText("d");
  Tap({980, 100});
  EXPECT_EQ(reader->backKeys, 1);
  EXPECT_EQ(reader->typed, "d");
  EXPECT_EQ(reader->releases, 1);
  EXPECT_EQ(underClicks, 1);
}

TEST_F(ModalDialogTest, DialogsQueueAndEachAnswersWithThePressedButton) {
  BuildScreen();
  struct Case {
    const char* title;
    std::vector<std::string> buttons;
    int press;
  };
  const Case cases[] = {
      {"Question", {"Yes", "No"}, 0},
      {"Like the Game?", {"Rate Now", "Ask me later", "No, thanks"}, 2},
      {"Tovalin", {"OK"}, 0},
  };
  std::vector<std::pair<std::string, int>> answers;
  for (const Case& c : cases) {
    // Copied into the callback by value, since the callback runs long after this pass of the loop
    // and its string are gone.
    const std::string title = c.title;
    ModalDialogs::Show({c.title, "text", c.buttons}, [&answers, title](int b) { answers.emplace_back(title, b); });
  }
  host.Step();
  // The dialog on screen is not counted: of three asked for, one shows and two wait.
  EXPECT_EQ(ModalDialogs::waiting(), 2);
  std::vector<std::pair<std::string, int>> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_NE(ModalDialogs::current(), nullptr);
    EXPECT_EQ(ModalDialogs::current()->title, c.title);
    const int shown = static_cast<int>(c.buttons.size());
    // Runs past the buttons of this dialog up to the limit, so one left over from a dialog with
    // more buttons would be found. For the single "OK", index 0 must exist and the higher ones
    // must not.
    for (int i = 0; i < ModalDialogs::kMaxButtons; ++i) {
      GameObject* b = DialogButton(i);
      ASSERT_EQ(b != nullptr, i < shown) << "button " << i;
      if (b) {
        EXPECT_EQ(b->Find("Label")->GetComponent<eng::TextLabel>()->text, c.buttons[i]);
      }
    }
    // The next pass reads the following dialog without another step, so that one must already be
    // up when the tap returns.
    ASSERT_TRUE(TapDialogButton(c.press));
    expected.emplace_back(c.title, c.press);
    // The whole list is compared, which also catches an answer given twice, out of order or to the
    // wrong dialog.
    EXPECT_EQ(answers, expected);
  }
  EXPECT_FALSE(ModalDialogs::isShowing());
  EXPECT_EQ(underClicks, 0);
}

TEST_F(ModalDialogTest, AnAnswerMayAskTheNextQuestion) {
  std::vector<int> answers;
  ModalDialogs::Show({"First", "?", {"A", "B"}}, [&](int b) {
    answers.push_back(b);
    // Show is called here while the first dialog is still giving its answer. Adding 10 tells the
    // second answer apart: button 0 is recorded as 10.
    ModalDialogs::Show({"Second", "?", {"OK"}}, [&](int b2) { answers.push_back(10 + b2); });
  });
  host.Step();
  ASSERT_TRUE(TapDialogButton(1));
  ASSERT_NE(ModalDialogs::current(), nullptr);
  EXPECT_EQ(ModalDialogs::current()->title, "Second");
  ASSERT_TRUE(TapDialogButton(0));
  EXPECT_EQ(answers, (std::vector<int>{1, 10}));
}

// A refused dialog returns 0 instead of an id and never enters the queue, so no panel is built.
// With nothing showing, Press has no button to press and returns false.
TEST_F(ModalDialogTest, ADialogWithoutButtonsOrWithTooManyIsRefused) {
  EXPECT_EQ(ModalDialogs::Show({"None", "", {}}, nullptr), 0);
  EXPECT_EQ(ModalDialogs::Show({"Four", "", {"1", "2", "3", "4"}}, nullptr), 0);
  host.Step();
  EXPECT_FALSE(ModalDialogs::isShowing());
  EXPECT_EQ(host.world().FindObject(ModalDialogs::kObjectName), nullptr);
  EXPECT_TRUE(host.log().Contains("[ModalDialogs] \"Four\" has 4 buttons"));
  EXPECT_FALSE(ModalDialogs::Press(0));
}

TEST_F(ModalDialogTest, TheCardFitsAndReadsInTheFullAndTheHalfSizeWindow) {
  struct Case {
    int width, height;
  };
  const Case sizes[] = {{1080, 1920}, {540, 960}};
  const std::string longText(400, 'x');  // wraps over several lines
  for (const Case& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    // Closes the dialog of the previous size; otherwise the new one would wait behind it and the
    // old card would be measured.
    ModalDialogs::ResetForTests();
    eng::Screen::SetSize(size.width, size.height);
    ModalDialogs::Show({"Like the Game?", longText, {"Rate Now", "Ask me later", "No, thanks"}}, nullptr);
    host.Steps(2);
    GameObject* panel = host.world().FindObject(ModalDialogs::kObjectName);
    ASSERT_NE(panel, nullptr);
    const float scale = panel->GetComponent<eng::Canvas>()->scaleFactor();
    // The canvas is laid out 1080 units wide at either size, so the half-size window gives 540 /
    // 1080 = 0.5.
    EXPECT_FLOAT_EQ(scale, size.width / 1080.0f);
    // Corner 0 is the bottom left and corner 2 the top right. On an overlay canvas they are in
    // screen pixels, so they compare directly with the window size.
    const auto card = panel->Find("Card")->rectTransform().GetWorldCorners();
    EXPECT_GE(card[0].x, 0);
    EXPECT_GE(card[0].y, 0);
    EXPECT_LE(card[2].x, size.width);
    EXPECT_LE(card[2].y, size.height);
    for (const auto* label : panel->GetComponentsInChildren<eng::TextLabel>()) {
      // The half-size window is the strict case: at a scale of 0.5 a label needs a font size of at
      // least 40.
      EXPECT_GE(label->fontSize * scale, 20) << label->text << ": letters at least 20 pixels high";
    }
    const auto button = panel->Find("Card/Button2")->rectTransform().GetWorldCorners();
    // Also in pixels, so at half size the button has to be at least 110 canvas units high.
    EXPECT_GE(button[2].y - button[0].y, 55) << "a button is an easy target";
  }
}

}  // namespace
