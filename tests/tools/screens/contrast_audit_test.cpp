// The contrast check itself, on a small screen built for it: text that does
// not read on what is drawn under it is found, with its colours and ratio;
// large text needs less; disabled controls, hidden and covered labels are
// let through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/test_host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_intent.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "tools/screens/contrast_audit.h"

namespace {

using eng::Color;

// Greys of a known ratio against white: #767676 is 4.54:1, #949494 3.03:1,
// #AAAAAA 2.32:1.
const Color kGrey454{0x76 / 255.0f, 0x76 / 255.0f, 0x76 / 255.0f, 1};
const Color kGrey303{0x94 / 255.0f, 0x94 / 255.0f, 0x94 / 255.0f, 1};
const Color kGrey232{0xAA / 255.0f, 0xAA / 255.0f, 0xAA / 255.0f, 1};

class ContrastAuditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host.world());
    eng::UiRenderer::Install(host.world());
    if (eng::UiRenderer::fonts() == nullptr) GTEST_SKIP() << "no fonts to draw text with";
    root = host.CreateObject("Screen");
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceOverlay;
    Box("Paper", {0, 0}, {1080, 1920})->AddComponent<eng::Image>()->color = Color::White();
  }
  void TearDown() override { eng::UiRenderer::Uninstall(); }

  eng::GameObject* Box(const std::string& name, eng::Vec2 centre, eng::Vec2 size, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = host.CreateObject(name, parent ? parent : root);
    o->rectTransform().SetAnchoredPosition(centre);
    o->rectTransform().SetSizeDelta(size);
    return o;
  }
  // A band of `back` across the canvas at height y with a label on it.
  eng::TextLabel* OnBand(const std::string& name, float y, Color back, Color ink, float size) {
    Box(name + "Band", {0, y}, {1080, 160})->AddComponent<eng::Image>()->color = back;
    auto* label = Box(name, {0, y}, {1000, 150})->AddComponent<eng::TextLabel>();
    label->text = "Readable?";
    label->fontSize = size;
    label->color = ink;
    label->alignment = eng::TextAnchor::MiddleCenter;
    return label;
  }
  std::vector<std::string> Faults(shots::ContrastReport* out = nullptr) {
    host.Step();
    shots::ContrastReport report = shots::AuditContrast();
    std::vector<std::string> paths;
    for (const auto& fault : report.faults) paths.push_back(fault.path);
    if (out) *out = std::move(report);
    return paths;
  }

  eng::TestHost host;
  eng::GameObject* root = nullptr;
};

using Paths = std::vector<std::string>;

TEST_F(ContrastAuditTest, BodyTextNeedsFourAndAHalfAndLargeTextThree) {
  OnBand("Body", 800, kGrey454, Color::White(), 40);
  OnBand("BodyFaint", 600, kGrey303, Color::White(), 40);
  OnBand("Large", 400, kGrey303, Color::White(), 72);
  OnBand("LargeFaint", 200, kGrey232, Color::White(), 80);
  OnBand("Heading", 0, kGrey303, Color::White(), 56);  // no bold face: 56 is body text
  shots::ContrastReport report;
  EXPECT_EQ(Faults(&report), (Paths{"Screen/BodyFaint", "Screen/LargeFaint", "Screen/Heading"}));
  EXPECT_EQ(report.checked, 5);
  ASSERT_EQ(report.faults.size(), 3u);
  EXPECT_NE(report.faults[0].what.find("#FFFFFF"), std::string::npos) << report.faults[0].what;
  EXPECT_NE(report.faults[0].what.find("#949494"), std::string::npos) << report.faults[0].what;
  EXPECT_NE(report.faults[0].what.find("3.03:1"), std::string::npos) << report.faults[0].what;
}

TEST_F(ContrastAuditTest, TheWorstPixelUnderTheGlyphsCountsAndTheLabelsAlphaBlends) {
  // Dark on the left, white on the right: text across both does not read.
  Box("Dark", {-270, 800}, {540, 160})->AddComponent<eng::Image>()->color = Color{0, 0, 0, 1};
  auto* across = Box("Across", {0, 800}, {1000, 150})->AddComponent<eng::TextLabel>();
  across->text = "Half and half";
  across->fontSize = 40;
  across->alignment = eng::TextAnchor::MiddleCenter;
  across->color = Color::White();
  // Black on white reads, but not at a quarter of its alpha.
  auto* faded = OnBand("Faded", 400, Color::White(), Color{0, 0, 0, 1}, 40);
  faded->gameObject().AddComponent<eng::CanvasGroup>()->alpha = 0.25f;
  OnBand("Solid", 200, Color::White(), Color{0, 0, 0, 1}, 40);
  EXPECT_EQ(Faults(), (Paths{"Screen/Across", "Screen/Faded"}));
}

TEST_F(ContrastAuditTest, DisabledControlsHiddenOrCoveredLabelsAndTextClippedAwayAreExempt) {
  eng::GameObject* button = Box("Button", {0, 800}, {600, 160});
  button->AddComponent<eng::Image>()->color = kGrey232;
  button->AddComponent<eng::Button>()->SetInteractable(false);
  auto* caption = Box("Caption", {0, 0}, {560, 150}, button)->AddComponent<eng::TextLabel>();
  caption->text = "Disabled";
  caption->fontSize = 40;
  caption->color = Color::White();
  OnBand("Hidden", 400, kGrey232, Color::White(), 40)->gameObject().SetActive(false);
  OnBand("Gone", 200, kGrey232, Color::White(), 40)->gameObject().AddComponent<eng::CanvasGroup>()->alpha = 0;
  // A ticker strip on black: the item running past it onto white is only read inside.
  eng::GameObject* strip = Box("Strip", {-270, 0}, {540, 160});
  strip->AddComponent<eng::Image>()->color = Color{0, 0, 0, 1};
  strip->AddComponent<eng::ClipsByDesign>();
  auto* item = Box("Item", {270, 0}, {1000, 150}, strip)->AddComponent<eng::TextLabel>();
  item->text = "Headline running off the strip";
  item->fontSize = 40;
  item->color = Color::White();
  item->wrapping = false;
  item->alignment = eng::TextAnchor::MiddleCenter;
  // A label a sheet drawn later covers whole is not seen.
  OnBand("Covered", -400, kGrey232, Color::White(), 40);
  Box("Sheet", {0, -400}, {1080, 200})->AddComponent<eng::Image>()->color = Color{0.1f, 0.1f, 0.1f, 1};
  shots::ContrastReport report;
  EXPECT_EQ(Faults(&report), Paths{});
  EXPECT_EQ(report.checked, 1) << "only the ticker item";
}

}  // namespace
