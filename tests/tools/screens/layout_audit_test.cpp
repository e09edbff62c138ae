// The layout checks themselves, on a small screen built for them: each kind
// of fault is found, and what a screen does on purpose is let through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/test_host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_intent.h"
#include "engine/ui/text_label.h"
#include "engine/ui/text_measurer.h"
#include "engine/ui/ui_system.h"
#include "tools/screens/layout_audit.h"

namespace {

// Builds a small screen on a test host and checks which object paths the layout audit reports.
// Each test adds boxes, labels and buttons under one root canvas, then steps the host and audits
// from that root. Paths are compared as an exact list, so both an extra fault and a different
// order fail the test.
class LayoutAuditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::TextMeasurer::SetCurrent(nullptr);  // the stand-in: half the font size per character
    // Positions count from the canvas centre, so its edges lie at x = -540 and 540 and y = -960
    // and 960.
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host.world());
    root = host.CreateObject("Screen");
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceOverlay;
  }

  eng::GameObject* Box(const std::string& name, eng::Vec2 centre, eng::Vec2 size, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = host.CreateObject(name, parent ? parent : root);
    o->rectTransform().SetAnchoredPosition(centre);
    o->rectTransform().SetSizeDelta(size);
    return o;
  }
  eng::TextLabel* Label(const std::string& name, const std::string& text, eng::Vec2 size,
                        eng::GameObject* parent = nullptr) {
    auto* label = Box(name, {0, 0}, size, parent)->AddComponent<eng::TextLabel>();
    label->text = text;
    label->fontSize = 40;
    return label;
  }
  eng::Button* Control(const std::string& name, eng::Vec2 centre) {
    eng::GameObject* o = Box(name, centre, {300, 120});
    o->AddComponent<eng::Image>();
    return o->AddComponent<eng::Button>();
  }
  std::vector<std::string> Faults() {
    // Steps before auditing, so the audit sees the objects the test has just added after a frame
    // has run.
    host.Step();
    std::vector<std::string> paths;
    for (const auto& fault : shots::AuditLayout(*root)) paths.push_back(fault.path);
    return paths;
  }

  eng::TestHost host;
  eng::GameObject* root = nullptr;
};

using Paths = std::vector<std::string>;

TEST_F(LayoutAuditTest, TextTooWideOrTooTallIsAFaultUnlessItClipsByDesign) {
  Label("Fits", "Play", {200, 60});                             // 4 x 20 = 80 wide, 48 high
  // Without wrapping the 8 characters stay on one line, 8 x 20 = 160 against a width of 100.
  Label("TooWide", "Play now", {100, 60})->wrapping = false;     // 160 wide
  // A 200 wide box holds 10 characters a line, giving "Play now", "and win" and "big": 3 x 48 =
  // 144 high against 60.
  Label("TooTall", "Play now and win big", {200, 60});            // wraps onto three lines
  eng::GameObject* ticker = Box("Ticker", {0, 600}, {1080, 60});
  ticker->AddComponent<eng::ClipsByDesign>();
  // 36 x 20 = 720 is far wider than 100, but the mark on the parent strip excuses the label inside
  // it.
  Label("Item", "A headline far longer than its strip", {100, 60}, ticker)->wrapping = false;
  EXPECT_EQ(Faults(), (Paths{"Screen/TooWide", "Screen/TooTall"}));
}

TEST_F(LayoutAuditTest, AControlNoPressReachesIsAFaultUnlessAModalCoversIt) {
  Control("Open", {0, -600});
  Control("Hidden", {0, 0});
  // Covers y from -200 to 200, and so the whole of Hidden, which spans -60 to 60.
  Box("Sheet", {0, 0}, {600, 400})->AddComponent<eng::Image>();  // drawn later: on top
  Control("UnderModal", {0, 400});
  // Covers y from 200 to 600, hiding UnderModal at 340 to 460 just as fully; only the
  // CoversOnPurpose mark makes the difference.
  eng::GameObject* modal = Box("Modal", {0, 400}, {600, 400});
  modal->AddComponent<eng::Image>();
  modal->AddComponent<eng::CoversOnPurpose>();
  Control("Disabled", {0, 0})->SetInteractable(false);
  EXPECT_EQ(Faults(), (Paths{"Screen/Hidden"}));
}

TEST_F(LayoutAuditTest, AControlRunningOffTheCanvasIsAFault) {
  Control("Inside", {0, 0});
  Control("OffTheRight", {500, 0});  // 500 + 150 runs past the right edge at 540
  // Its lower edge, 1200 - 60 = 1140, is beyond the top at 960, so being inactive is what keeps it
  // out of the list.
  Control("Gone", {0, 1200})->gameObject().SetActive(false);
  EXPECT_EQ(Faults(), (Paths{"Screen/OffTheRight"}));
}

}  // namespace
