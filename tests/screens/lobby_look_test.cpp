// The lobby as drawn: left alone it costs little (once its chat has settled
// only the background pulse and the show clock move, and the display draws a
// frame anew only when its picture changed); every label reads against what
// is drawn beneath it, the store panel among them; and the hosts' portraits
// are vector art drawn once per speaker, after the lobby's first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/data/player_data_manager.h"
#include "engine/base/screen.h"
#include "engine/render/display.h"
#include "engine/scene/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "engine/ui/text_measurer.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/vector_image.h"
#include "engine/ui/ui_system.h"
#include "login_fixture.h"
#include "screens/lobby_state.h"
#include "screens/lobby_bg_glow.h"

namespace {

using P = PlayerDataManager;

// The relative luminance of an sRGB colour (WCAG).
double Luminance(double r, double g, double b) {
  auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double Contrast(const eng::Color& ink, eng::Rgba8 pixel) {
  const double a = Luminance(ink.r, ink.g, ink.b);
  const double b = Luminance(pixel.r / 255.0, pixel.g / 255.0, pixel.b / 255.0);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Shown to the player: active, with text, not faded, and not part of a
// control that is switched off (disabled controls need not read).
bool Shown(const eng::TextLabel& label) {
  if (!label.enabled() || !label.gameObject().activeInHierarchy() || label.text.empty() || label.color.a < 1) {
    return false;
  }
  for (const eng::GameObject* o = &label.gameObject(); o != nullptr; o = o->parent()) {
    if (const auto* group = o->GetComponent<eng::CanvasGroup>(); group && group->alpha < 1) return false;
    if (const auto* button = o->GetComponent<eng::Button>(); button && !button->interactable()) return false;
  }
  return true;
}

// The screen pixels the label's text covers: its measured text placed in its
// rectangle by its alignment (top-left origin, as the frame's rows run).
eng::RectI TextBox(const eng::TextLabel& label) {
  const eng::RectTransform& rt = label.rectTransform();
  const eng::Rect r = rt.rect();
  const eng::Vec2 size = eng::TextMeasurer::Current().Measure(label, label.wrapping ? r.width : 0);
  const float w = std::min(size.x, r.width), h = std::min(size.y, r.height);
  const int a = static_cast<int>(label.alignment);  // upper, middle, lower rows of left, centre, right
  const float x = r.x + (r.width - w) * static_cast<float>(a % 3) / 2;
  const float y = r.y + (r.height - h) * (1 - static_cast<float>(a / 3) / 2);
  const eng::Vec2 low = eng::RectTransformUtility::WorldToScreenPoint(nullptr, rt.TransformPoint({x, y, 0}));
  const eng::Vec2 high = eng::RectTransformUtility::WorldToScreenPoint(nullptr, rt.TransformPoint({x + w, y + h, 0}));
  const int height = eng::Screen::height();
  return eng::RectI{static_cast<int>(low.x), height - static_cast<int>(high.y), static_cast<int>(high.x - low.x),
                    static_cast<int>(high.y - low.y)};
}

struct Reading {
  std::string what;
  double worst;
  double needed;
};

// Every label shown under `root` against the worst pixel drawn beneath its
// text, in `times` frames a second and a half apart (the background
// pulses); the labels are made clear while those frames are drawn.
std::vector<Reading> ReadLabels(eng::TestHost& host, eng::GameObject& root, int times) {
  std::vector<eng::TextLabel*> labels;
  for (eng::TextLabel* label : root.GetComponentsInChildren<eng::TextLabel>(false)) {
    if (Shown(*label)) labels.push_back(label);
  }
  std::vector<Reading> readings;
  std::vector<eng::RectI> boxes;
  for (eng::TextLabel* label : labels) {
    readings.push_back({label->gameObject().name() + " \"" + label->text + "\"", 99,
                        label->fontSize >= 72 ? 3.0 : 4.5});
    boxes.push_back(TextBox(*label));
  }
  std::vector<eng::TextLabel*> all = root.world().sceneAt(root.world().sceneCount() - 1)->root(0)
                                         ->GetComponentsInChildren<eng::TextLabel>(true);
  // Clear, not switched off, so that layouts sized by their text keep their size.
  std::vector<eng::Color> was;
  for (eng::TextLabel* label : all) {
    was.push_back(label->color);
    label->color.a = 0;
  }
  for (int t = 0; t < times; ++t) {
    host.Steps(t == 0 ? 1 : 90);
    const eng::Texture& frame = *eng::Display::frame()->texture();
    for (size_t i = 0; i < labels.size(); ++i) {
      const eng::RectI& box = boxes[i];
      for (int y = std::max(0, box.y); y < std::min(frame.height(), box.y + box.h); y += 2) {
        for (int x = std::max(0, box.x); x < std::min(frame.width(), box.x + box.w); x += 2) {
          readings[i].worst = std::min(readings[i].worst, Contrast(labels[i]->color, frame.GetPixel(x, y)));
        }
      }
    }
  }
  for (size_t i = 0; i < all.size(); ++i) all[i]->color = was[i];
  return readings;
}

class LobbyLookTest : public screentest::LoginScreensTest {
 protected:
  void SetUp() override {
    LoginScreensTest::SetUp();
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host->world());
    eng::Display::Install(host->world());
    eng::UiRenderer::Install(host->world());
  }
  void TearDown() override {
    eng::UiRenderer::Uninstall();
    eng::Display::Uninstall();
    LoginScreensTest::TearDown();
  }
  LobbyState* Open() {
    eng::Scene* scene = host->world().LoadFirstScene("Lobby");
    if (scene == nullptr) return nullptr;
    LobbyState* lobby = scene->root(0)->GetComponent<LobbyState>();
    lobby->InitState(std::make_shared<BoxedConfig<LobbyType>>(LobbyType::MainEvent));
    return lobby;
  }
};

TEST_F(LobbyLookTest, AnIdleLobbyRedrawsOnlyWhenAGlowVisiblyChanges) {
  // The show has started: the last two lines come at once, then nothing but
  // the background pulse moves.
  P::sShowStartTime = eng::DateTime::UtcNow().AddSeconds(-5).ToIso8601();
  const eng::Ref<LobbyState> lobby = Open();
  ASSERT_TRUE(lobby);
  host->RunFor(4);
  ASSERT_EQ(lobby->chatMessages().size(), 2u);
  const std::uint64_t before = eng::Display::frameSerial();
  constexpr int kFrames = 600;  // ten seconds, more than one breath of every glow
  for (int i = 0; i < kFrames; ++i) host->Step();
  const std::uint64_t drawn = eng::Display::frameSerial() - before;
  EXPECT_GT(drawn, 0u) << "the background still pulses";
  EXPECT_LT(drawn, static_cast<std::uint64_t>(kFrames / 2)) << "frames that look the same are not drawn again";
}

TEST_F(LobbyLookTest, EveryLabelReadsAgainstWhatIsDrawnBeneathIt) {
  P::sShowStartTime = eng::DateTime::UtcNow().AddSeconds(150).ToIso8601();
  const eng::Ref<LobbyState> lobby = Open();
  ASSERT_TRUE(lobby);
  host->RunFor(42);  // bubbles of the host and of every guest
  ASSERT_GE(lobby->chatMessages().size(), 5u);
  int checked = 0;
  for (const Reading& r : ReadLabels(*host, lobby->gameObject(), 3)) {
    EXPECT_GE(r.worst, r.needed) << r.what;
    ++checked;
  }
  EXPECT_GE(checked, 10) << "the header, the clock and the bubbles";

  // The store panel, every button on and a failure shown.
  P::sNumOfLives = 0;
  P::sCookies = 900;
  lobby->OpenStore();
  lobby->RefreshPlayerInfo();
  lobby->OnPurchasedItemFail("StoreError_NotInitialized");
  host->RunFor(1);
  checked = 0;
  for (const Reading& r : ReadLabels(*host, *lobby->StoreUI, 3)) {
    EXPECT_GE(r.worst, r.needed) << r.what;
    ++checked;
  }
  EXPECT_GE(checked, 14) << "title, counts, four rows with prices, the failure and two buttons";
}

TEST_F(LobbyLookTest, PortraitsAreDrawnOncePerSpeakerAfterTheFirstFrame) {
  P::sShowStartTime = eng::DateTime::UtcNow().AddSeconds(150).ToIso8601();
  const int before = eng::VectorArt::rasterCount();
  const eng::Ref<LobbyState> lobby = Open();
  ASSERT_TRUE(lobby);
  host->Step();
  EXPECT_EQ(eng::VectorArt::rasterCount(), before) << "no art on the lobby's first frame";
  host->RunFor(42);
  std::set<std::string> speakers;
  std::vector<const eng::VectorImage*> pictures;
  for (const auto& bubble : lobby->chatMessages()) {
    ASSERT_TRUE(bubble);
    auto* picture = dynamic_cast<const eng::VectorImage*>(bubble->ProfilePic.get());
    ASSERT_NE(picture, nullptr);
    const auto speaker = static_cast<size_t>(bubble->dialogue()->SpeakerIndex);
    EXPECT_EQ(picture->path, lobby->SpriteList[speaker]->name);
    ASSERT_TRUE(picture->cachedTexture()) << picture->path << " was drawn";
    for (const eng::VectorImage* other : pictures) {
      if (other->path == picture->path) {
        EXPECT_EQ(other->cachedTexture(), picture->cachedTexture()) << "shared";
      }
    }
    speakers.insert(picture->path);
    pictures.push_back(picture);
  }
  EXPECT_EQ(speakers.size(), 4u) << "the host and three guests, each with a face of their own";
  EXPECT_EQ(eng::VectorArt::rasterCount() - before, 4) << "one picture per speaker";
}

TEST(LobbyBgGlowTest, DrawsItsAlphaInWholeSteps) {
  struct Case {
    float alpha, step, drawn;
  };
  const Case kCases[] = {{0.26f, 0.25f, 0.25f}, {0.37f, 0.25f, 0.25f}, {0.38f, 0.25f, 0.5f},
                         {0.01f, 0.25f, 0.0f},  {1.0f, 0.25f, 1.0f},   {0.123f, 0.0f, 0.123f}};
  for (const Case& c : kCases) EXPECT_FLOAT_EQ(LobbyBgGlow::DrawnAlpha(c.alpha, c.step), c.drawn) << c.alpha;
}

}  // namespace
