// The place-your-finger countdown: its numbers and timing, Hide in mid-count,
// the fade, and the refocus rule with the app away before and after the
// countdown's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/test_host.h"
#include "engine/scene/time.h"
#include "gameplay/place_finger_now_handler.h"

namespace {

// Stands in for the app-focus tracker: measures time away on the real-time
// clock and tells the subscriber, while switched on.
class FakeFocus : public eng::Component {
 public:
  bool active = false;
  std::function<void(float)> subscriber;
  double lostAt = -1;
  int subscribes = 0;
  FocusLink Link() {
    return FocusLink{[this](bool on) { active = on; },
                     [this](const eng::Object*, std::function<void(float)> fn) {
                       ++subscribes;
                       subscriber = std::move(fn);
                     },
                     [this](const eng::Object*) { subscriber = nullptr; }};
  }

 protected:
  void OnApplicationFocus(bool hasFocus) override {
    if (!active) return;
    const double now = eng::Time::realtimeSinceStartup();
    if (!hasFocus) {
      lostAt = now;
    } else if (lostAt >= 0) {
      if (subscriber) subscriber(static_cast<float>(now - lostAt));
      lostAt = -1;
    }
  }
};

struct Overlay {
  eng::TestHost host{0.1};
  PlaceFingerNowHandler* overlay = nullptr;
  FakeFocus* focus = nullptr;
  eng::TextLabel* number = nullptr;
  Overlay() {
    eng::GameObject* o = host.CreateObject("TouchNow");
    overlay = o->AddComponent<PlaceFingerNowHandler>();
    overlay->TouchNowGroup = o->AddComponent<eng::CanvasGroup>();
    eng::GameObject* n = o->CreateChild("Number");
    number = n->AddComponent<eng::TextLabel>();
    overlay->NumberCountDown = number;
    overlay->NumberTransform = n;
    overlay->PunchAnimation = eng::AnimationCurve::Linear(0, 0, 1, 1);
    focus = host.CreateObject("Focus")->AddComponent<FakeFocus>();
    overlay->FocusHandler = focus->Link();
  }
  // Steps until completed, recording each number as it first appears.
  std::vector<std::string> Run(int maxFrames = 1000) {
    std::vector<std::string> seen;
    for (int i = 0; i < maxFrames && !overlay->IsCompleted(); ++i) {
      if (seen.empty() || seen.back() != number->text) seen.push_back(number->text);
      host.Step();
    }
    return seen;
  }
};

TEST(PlaceFingerNow, CountsTenToZeroInAboutElevenSeconds) {
  Overlay f;
  EXPECT_FLOAT_EQ(f.overlay->alpha(), 1);  // visible from the start
  f.overlay->Show(10);
  EXPECT_TRUE(f.focus->active);
  EXPECT_TRUE(f.host.log().Contains("Showing TouchNowAnimation"));
  const double start = eng::Time::time();
  const auto seen = f.Run();
  const std::vector<std::string> expected = {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};
  EXPECT_EQ(seen, expected);
  // About a second per number, so about 11 s in all.
  EXPECT_NEAR(eng::Time::time() - start, 11, 0.25);
  EXPECT_FLOAT_EQ(f.overlay->alpha(), 1);
}

TEST(PlaceFingerNow, FractionalSecondsShowTheWholeOnes) {
  Overlay f;
  f.overlay->Show(2.7f);
  EXPECT_EQ(f.Run(), (std::vector<std::string>{"2", "1", "0"}));
}

TEST(PlaceFingerNow, HideStopsTheNumberAndFadesOut) {
  Overlay f;
  f.overlay->Show(10);
  f.host.RunFor(3.5);
  const std::string at = f.number->text;
  EXPECT_EQ(at, "7");
  f.overlay->Hide();
  EXPECT_TRUE(f.overlay->IsCompleted());
  EXPECT_FALSE(f.focus->active);
  EXPECT_FALSE(f.focus->subscriber);
  f.host.Step();
  EXPECT_NEAR(f.overlay->alpha(), 0.6f, 1e-5);
  f.host.Steps(2);
  EXPECT_NEAR(f.overlay->alpha(), 0, 1e-5);
  f.host.Steps(3);
  EXPECT_EQ(f.number->text, at);
  EXPECT_FLOAT_EQ(f.overlay->TouchNowGroup->alpha, 0);
  // Shown again: the fade-in continues from where it is.
  f.overlay->Show(10);
  f.host.Step();
  EXPECT_NEAR(f.overlay->alpha(), 0.4f, 1e-5);
}

TEST(PlaceFingerNow, RefocusRule) {
  struct Case { const char* name; double before; double away; bool late; };
  const Case cases[] = {
      {"short break mid-count", 3, 2, false},
      {"away past the end", 3, 8, true},
      {"back just before the end", 5, 4.8, false},
      {"away during the last number", 9.5, 1, true},
  };
  for (const Case& c : cases) {
    Overlay f;
    f.overlay->Show(10);
    f.host.RunFor(c.before);
    f.host.GoAway(c.away);
    EXPECT_EQ(f.overlay->RefocusedAfterTimer(), c.late) << c.name;
  }
}

TEST(PlaceFingerNow, RefocusWhileHiddenChangesNothingAndShowClearsTheFlag) {
  Overlay f;
  f.overlay->Show(10);
  f.host.RunFor(2);
  f.host.GoAway(20);
  ASSERT_TRUE(f.overlay->RefocusedAfterTimer());
  f.overlay->Hide();
  f.host.GoAway(30);  // focus tracking is off
  EXPECT_TRUE(f.overlay->RefocusedAfterTimer());
  f.overlay->Show(10);  // a countdown after a continue starts clean
  EXPECT_FALSE(f.overlay->RefocusedAfterTimer());
  EXPECT_EQ(f.focus->subscribes, 2);
  f.host.RunFor(1);
  f.host.GoAway(1);
  EXPECT_FALSE(f.overlay->RefocusedAfterTimer());
}

}  // namespace
