// Frames are drawn anew only when the picture changed: an idle screen leaves
// the frame (and its serial) alone, every kind of change redraws, and the
// frame always holds what a fresh render would show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/base/screen.h"
#include "engine/render/display.h"
#include "engine/render/sprite.h"
#include "engine/scene/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/test_host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"

namespace {

using eng::Color;
using eng::Vec2;

// Changes one colour every frame, as a running animation does.
class Pulse : public eng::Component {
 public:
  // Must be set before the first step, since Update writes through it unchecked.
  eng::Image* image = nullptr;
  int frames = 0;

 protected:
  void Update() override {
    ++frames;
    // Red climbs by a tenth each frame, 0.1, 0.2 and so on to 0.9, then drops to 0, so two frames
    // in a row never have the same colour.
    image->color = Color{static_cast<float>(frames % 10) / 10, 0, 0, 1};
  }
};

struct Redraw : ::testing::Test {
  eng::TestHost host;
  eng::Camera* camera = nullptr;
  eng::Canvas* canvas = nullptr;
  eng::Image* image = nullptr;
  eng::Image* sprited = nullptr;
  eng::TextLabel* label = nullptr;
  eng::CanvasGroup* group = nullptr;
  // Kept by the fixture as well as by the sprite, so a test can change pixels of a texture that is
  // already on screen.
  std::shared_ptr<eng::Texture> picture;

  // Builds one scene holding each thing the change table touches: a plain image, an image with a
  // sprite, a label, a canvas group above them and a camera with a background.
  void SetUp() override {
    eng::Screen::SetSize(108, 192);
    eng::UiSystem::Install(host.world());
    eng::Display::Install(host.world());
    eng::UiRenderer::Install(host.world());
    camera = host.CreateObject("Main Camera")->AddComponent<eng::Camera>();
    camera->backgroundColor = Color{0, 0, 1, 1};
    canvas = host.CreateObject("Canvas")->AddComponent<eng::Canvas>();
    canvas->worldCamera = camera;
    eng::GameObject* panel = host.CreateObject("Panel", &canvas->gameObject());
    panel->rectTransform().SetSizeDelta({1000, 1800});
    group = panel->AddComponent<eng::CanvasGroup>();
    image = Add("Box", panel, {100, 100}, {300, 300});
    image->color = Color{1, 0, 0, 1};
    sprited = Add("Picture", panel, {-200, -400}, {200, 200});
    picture = std::shared_ptr<eng::Texture>(eng::Texture::Create(4, 4));
    // The temporary target only wraps the texture to fill it with green. The pixels stay in the
    // shared texture after the target is gone.
    eng::RenderTarget(picture).Clear(eng::Rgba8{0, 255, 0, 255});
    sprited->sprite = std::make_shared<eng::Sprite>(eng::Sprite{"p", picture, eng::Rect{0, 0, 4, 4}});
    eng::GameObject* text = host.CreateObject("Label", panel);
    text->rectTransform().SetAnchoredPosition({0, 600});
    text->rectTransform().SetSizeDelta({900, 200});
    label = text->AddComponent<eng::TextLabel>();
    label->text = "Hello";
    label->fontSize = 120;
    // Two steps let the new scene be drawn and settle, so the serial a test reads first belongs to
    // a finished frame.
    host.Step();
    host.Step();
  }
  void TearDown() override {
    // Taken down in the reverse of the order they were installed, before the screen size changes
    // back.
    eng::UiRenderer::Uninstall();
    eng::Display::Uninstall();
    eng::Screen::SetSize(1080, 1920);
  }

  eng::Image* Add(const char* name, eng::GameObject* parent, Vec2 at, Vec2 size) {
    eng::GameObject* o = host.CreateObject(name, parent);
    o->rectTransform().SetAnchoredPosition(at);
    o->rectTransform().SetSizeDelta(size);
    return o->AddComponent<eng::Image>();
  }

  // The frame holds exactly what drawing the screen afresh gives.
  void ExpectFrameIsCurrent(const std::string& what) {
    eng::RenderTarget* frame = eng::Display::frame();
    ASSERT_NE(frame, nullptr);
    auto fresh = eng::RenderTarget::Create(frame->width(), frame->height());
    eng::UiRenderer::DrawScreen(*fresh);
    EXPECT_EQ(frame->texture()->GetPixels(), fresh->texture()->GetPixels()) << what;
  }
};

TEST_F(Redraw, AnIdleScreenIsNotDrawnAgain) {
  const std::uint64_t serial = eng::Display::frameSerial();
  // A serial of zero would mean that no frame was ever drawn, and the comparison below would then
  // pass for the wrong reason.
  ASSERT_GT(serial, 0u);
  for (int i = 0; i < 5; ++i) host.Step();
  EXPECT_EQ(eng::Display::frameSerial(), serial);
  ExpectFrameIsCurrent("after idle frames");
}

TEST_F(Redraw, EveryKindOfChangeDrawsTheNextFrame) {
  // The entries run in order on one scene and their effects pile up. Order matters: "graphic
  // enabled" is a change only because the entry before it disabled the image, and an entry that
  // sets a value already in force would draw no frame and fail.
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"graphic colour", [&] { image->color = Color{0, 1, 1, 1}; }},
      {"graphic alpha", [&] { image->color = Color{0, 1, 1, 0.5f}; }},
      {"transform moved", [&] { image->rectTransform().SetAnchoredPosition({120, 90}); }},
      {"transform turned", [&] { image->rectTransform().SetLocalEulerAngles({0, 0, 20}); }},
      {"transform scaled", [&] { image->rectTransform().SetLocalScale({0.5f, 1, 1}); }},
      {"parent moved", [&] { group->gameObject().rectTransform().SetAnchoredPosition({30, -40}); }},
      {"label text", [&] { label->text = "World"; }},
      {"label colour", [&] { label->color = Color{1, 1, 0, 1}; }},
      {"canvas group alpha", [&] { group->alpha = 0.5f; }},
      {"camera background", [&] { camera->backgroundColor = Color{0.2f, 0.2f, 0.2f, 1}; }},
      {"texture pixels", [&] { picture->SetPixel(1, 1, eng::Rgba8{255, 0, 255, 255}); }},
      {"sprite swapped", [&] {
         // The texture is the same and its pixels are untouched; only the sprite object and the
         // part of the picture it shows differ.
         sprited->sprite = std::make_shared<eng::Sprite>(eng::Sprite{"q", picture, eng::Rect{0, 0, 2, 2}});
       }},
      {"dissolve", [&] { sprited->dissolve = 0.5f; }},
      {"graphic disabled", [&] { image->SetEnabled(false); }},
      {"graphic enabled", [&] { image->SetEnabled(true); }},
      {"object hidden", [&] { sprited->gameObject().SetActive(false); }},
      {"object created", [&] { Add("Late", &canvas->gameObject(), {0, -600}, {100, 100})->color = Color{1, 1, 1, 1}; }},
  };
  for (const Change& change : changes) {
    // Settles the scene, so that the serial read next owes nothing to the entry before.
    host.Step();
    const std::uint64_t before = eng::Display::frameSerial();
    change.apply();
    host.Step();
    // Exactly one more: no increase means the change was missed, and a larger one means that a
    // single step drew twice.
    EXPECT_EQ(eng::Display::frameSerial(), before + 1) << change.name;
    ExpectFrameIsCurrent(change.name);
    // Nothing changes in this step. It catches a change that is noticed but never marked as seen,
    // which would redraw for ever.
    host.Step();
    EXPECT_EQ(eng::Display::frameSerial(), before + 1) << change.name << ": and not again after";
  }
}

TEST_F(Redraw, ARunningAnimationDrawsEveryFrame) {
  auto* pulse = host.CreateObject("Pulse")->AddComponent<Pulse>();
  pulse->image = image;
  // The first step gets the animation going, so each of the five steps counted below differs from
  // the one before it.
  host.Step();
  const std::uint64_t before = eng::Display::frameSerial();
  for (int i = 0; i < 5; ++i) host.Step();
  // Ten colours in a cycle: five frames are five changes.
  EXPECT_EQ(eng::Display::frameSerial(), before + 5);
  // Disabling stops Update, so the colour stays at its last value. One step passes before the
  // serial is read, which leaves room for a last draw.
  pulse->SetEnabled(false);
  host.Step();
  const std::uint64_t stopped = eng::Display::frameSerial();
  host.Step();
  EXPECT_EQ(eng::Display::frameSerial(), stopped);
  ExpectFrameIsCurrent("after the animation stopped");
}

TEST_F(Redraw, ACameraTextureFollowsItsOwnScene) {
  // A second camera draws its canvas into a texture that the screen shows.
  auto texture = std::shared_ptr<eng::Texture>(eng::Texture::Create(20, 20));
  auto* offscreen = host.CreateObject("Offscreen Camera")->AddComponent<eng::Camera>();
  offscreen->SetTargetTexture(texture, 20, 20);
  offscreen->backgroundColor = Color{0, 0, 0, 1};
  auto* inner = host.CreateObject("Inner Canvas")->AddComponent<eng::Canvas>();
  // The canvas belongs to the second camera, so the dot goes into the texture and reaches the
  // screen only through the RawImage below.
  inner->worldCamera = offscreen;
  eng::Image* dot = Add("Dot", &inner->gameObject(), {0, 0}, {200, 200});
  dot->color = Color{1, 1, 1, 1};
  eng::GameObject* shown = host.CreateObject("Shown", &canvas->gameObject());
  shown->rectTransform().SetSizeDelta({400, 400});
  shown->AddComponent<eng::RawImage>()->texture = texture;
  // The new objects and the first drawing of the texture need to settle before the counts are
  // taken.
  host.Step();
  host.Step();
  const std::uint64_t before = eng::Display::frameSerial();
  const std::uint64_t version = texture->version();
  host.Step();
  EXPECT_EQ(eng::Display::frameSerial(), before);
  EXPECT_EQ(texture->version(), version) << "the camera's texture is not drawn again either";
  // No object on the screen's own canvas changes here. The frame has to notice that the texture it
  // shows was redrawn, and within the same step, so the texture must be drawn before the frame is
  // judged.
  dot->color = Color{1, 0, 0, 1};
  host.Step();
  EXPECT_EQ(eng::Display::frameSerial(), before + 1);
  // Asks only that the version moved, not by how much, since one redraw may touch the texture more
  // than once.
  EXPECT_NE(texture->version(), version);
  ExpectFrameIsCurrent("after the camera's scene changed");
}

TEST_F(Redraw, AFrameDrawnOverBySomeoneElseIsDrawnAgain) {
  const std::uint64_t before = eng::Display::frameSerial();
  // The scene stays as it was and only the frame's pixels are spoiled, so comparing the scene with
  // the last one drawn is not enough; the frame itself must be checked too.
  eng::Display::frame()->Clear(eng::Rgba8{9, 9, 9, 255});
  host.Step();
  EXPECT_EQ(eng::Display::frameSerial(), before + 1);
  ExpectFrameIsCurrent("after a foreign draw");
}

}  // namespace
