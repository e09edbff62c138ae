// Shaped particle bursts: sprites in turn, tumbling, falling and shrinking on
// the scene clock, drawn turned, with the random sequence left in step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/base/random.h"
#include "engine/base/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/ref.h"
#include "engine/scene/test_host.h"
#include "engine/ui/particle_burst.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"

namespace {

using eng::GameObject;
using eng::TestHost;

// Each call makes a new sprite with its own texture, so sprites can be told apart by their
// address. The rectangle covers the whole texture, which leaves no transparent edge to disturb
// pixel checks.
eng::SpriteHandle Square(eng::Rgba8 colour) {
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->texture = eng::Texture::Create(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) sprite->texture->SetPixel(x, y, colour);
  }
  sprite->rect = eng::Rect{0, 0, 4, 4};
  return sprite;
}

TEST(ShapedParticleBurst, CyclesSpritesTumblesFallsShrinksAndGoes) {
  // Each step is 0.1 s, so ages in this test are counted in tenths.
  TestHost host(0.1);
  eng::Random::InitState(11);
  GameObject* o = host.CreateObject("burst");
  auto* burst = o->AddComponent<eng::ParticleBurst>();
  burst->count = 6;
  burst->lifetime = 1.0f;
  burst->speed = 100;
  burst->spin = 90;
  burst->gravity = {0, -200};
  burst->endScale = 0.5f;
  burst->sizeJitter = 0.5f;
  burst->speedJitter = 0.5f;
  burst->sprites = {Square({255, 0, 0, 255}), Square({0, 255, 0, 255})};
  // The reference turns false once the object is destroyed. The raw pointers o and burst must not
  // be used after that.
  eng::Ref<GameObject> handle(o);
  // The first step starts the burst and already ages it by 0.1 s, so four more steps make 0.5 s.
  host.Step();
  ASSERT_EQ(burst->particles().size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const auto& p = burst->particles()[i];
    EXPECT_EQ(burst->SpriteOf(p), burst->sprites[i % 2].get()) << "shapes are dealt in turn";
    EXPECT_LE(std::fabs(p.spin), 90.0f);
    // A size jitter of 0.5 only takes away from the full size, which leaves start scales from 0.5
    // to 1.
    EXPECT_GE(p.startScale, 0.5f);
    EXPECT_LE(p.startScale, 1.0f);
  }
  // A copy, not a reference, because the burst goes on changing its own particles while these
  // serve as the starting values.
  const auto first = burst->particles();
  host.Steps(4);  // 0.5 s of life
  for (std::size_t i = 0; i < first.size(); ++i) {
    const auto& p = burst->particles()[i];
    // Four frames of 0.1 s lie between the two states, so the speed drops by 200 x 0.4 = 80.
    EXPECT_NEAR(p.velocity.y, first[i].velocity.y - 200 * 0.4f, 1e-3) << "gravity pulls every frame";
    EXPECT_NEAR(p.scale, first[i].startScale * 0.75f, 1e-4) << "half-way from full size to endScale";
    // The remainder takes out whole turns, so an angle that wrapped past 360 still compares as
    // equal.
    EXPECT_NEAR(std::remainder(p.rotation - first[i].rotation - p.spin * 0.4f, 360.0f), 0, 1e-2);
  }
  // Brings the age to 1.1 s, past the lifetime of 1.
  host.Steps(6);
  EXPECT_FALSE(handle) << "the object goes with the last particle";
}

TEST(ShapedParticleBurst, TakesOnlyOneRandomDrawPerParticleWhateverItsLook) {
  TestHost host;
  // Seeds the generator, plays one burst and returns the next number drawn. Two bursts that used
  // equally many draws leave the same next number, so the shaped look must not cost any extra
  // ones.
  auto nextAfter = [&host](bool shaped) {
    eng::Random::InitState(5);
    auto* burst = host.CreateObject("burst")->AddComponent<eng::ParticleBurst>();
    burst->count = 9;
    if (shaped) {
      burst->spin = 300;
      burst->sizeJitter = 0.7f;
      burst->speedJitter = 0.7f;
    }
    burst->Play();
    return eng::Random::NextUInt();
  };
  // The compiler may run the two calls in either order; that does no harm, as each one seeds
  // again.
  EXPECT_EQ(nextAfter(true), nextAfter(false));
}

TEST(ShapedParticleBurst, DrawsItsSpriteTurned) {
  TestHost host;
  eng::Screen::SetSize(100, 100);  // one unit a pixel
  eng::UiSystem::Install(host.world());
  GameObject* o = host.CreateObject("burst");
  o->rectTransform().SetSizeDelta({0, 0});
  // Puts the burst in the middle of the 100 x 100 picture, the point all pixel offsets below start
  // from.
  o->rectTransform().SetLocalPosition(eng::Vec3(50, 50, 0));
  auto* burst = o->AddComponent<eng::ParticleBurst>();
  burst->count = 1;
  burst->speed = 0;
  burst->size = 40;
  burst->lifetime = 100;
  burst->spin = 1;  // a random start angle, barely turning
  burst->sprite = Square({255, 255, 255, 255});
  host.Step();
  ASSERT_EQ(burst->particles().size(), 1u);
  const float turn = burst->particles()[0].rotation;
  eng::SharedTexture picture = eng::UiRenderer::RenderSubtree(*o, nullptr, 100, 100);
  ASSERT_TRUE(picture);
  // A 40-unit square turned by `turn` reaches its corner at 20 * sqrt(2) along
  // the corner's direction and only 20 along its sides' normals.
  const float rad = (turn + 45) * 3.14159265f / 180;
  // The corner is 28.3 from the centre; stopping 3 short keeps the sample inside the square and
  // off its soft edge.
  const float reach = 20 * std::sqrt(2.0f) - 3;
  // Pixel rows count downwards, so the sine is subtracted. With a turn of 0 the direction is 45
  // degrees and the sample lies at (67, 32).
  const eng::Rgba8 corner = picture->GetPixel(static_cast<int>(50 + std::cos(rad) * reach),
                                              static_cast<int>(50 - std::sin(rad) * reach));
  EXPECT_GT(corner.a, 128) << "the corner lies where the turned square puts it (turn " << turn << ")";
  // A side's middle is 20 from the centre, so a sample at 26 lies 6 pixels outside the square.
  const float side = turn * 3.14159265f / 180;
  const eng::Rgba8 beside =
      picture->GetPixel(static_cast<int>(50 + std::cos(side) * 26), static_cast<int>(50 - std::sin(side) * 26));
  EXPECT_LT(beside.a, 128) << "past a side's middle there is nothing";
  // The screen size is global, so the usual one is put back for whatever runs next.
  eng::Screen::SetSize(1080, 1920);
}

TEST(ParticleBurst, FliesOutFadesAndDestroysItsObject) {
  TestHost host(0.1);
  eng::Random::InitState(7);
  GameObject* o = host.CreateObject("burst");
  auto* burst = o->AddComponent<eng::ParticleBurst>();
  burst->count = 5;
  burst->lifetime = 0.5f;
  burst->speed = 100;
  eng::Ref<GameObject> handle(o);
  host.Step();
  ASSERT_EQ(burst->particles().size(), 5u);
  // The particles are now 0.2 s old: 100 x 0.2 = 20 units from the start, with an alpha of 1 - 0.2
  // / 0.5 = 0.6.
  host.Step();
  for (const auto& p : burst->particles()) {
    EXPECT_NEAR(p.position.magnitude(), 100 * 0.2f, 1e-3);
    EXPECT_NEAR(p.color.a, 1 - 0.2f / 0.5f, 1e-4);
  }
  // Six steps in all make 0.6 s, past the lifetime of 0.5.
  host.Steps(4);
  EXPECT_FALSE(handle) << "the object goes with the last particle";
}

// Confetti: held until Play, falling under gravity, and kept (empty,
// drawing nothing) when it is done.
TEST(ParticleBurst, WaitsForPlayFallsAndStaysWhenAsked) {
  TestHost host(0.1);
  eng::Random::InitState(11);
  GameObject* o = host.CreateObject("confetti");
  auto* burst = o->AddComponent<eng::ParticleBurst>();
  burst->count = 40;
  burst->lifetime = 1;
  burst->speed = 100;
  burst->speedJitter = 0.5f;
  burst->gravity = {0, -1000};
  // Without this the burst would start by itself within the three steps below, before Play is
  // called.
  burst->playOnStart = false;
  burst->destroyWhenDone = false;
  eng::Ref<GameObject> handle(o);
  host.Steps(3);
  EXPECT_FALSE(burst->isPlaying()) << "nothing flies before Play";
  burst->Play();
  host.Steps(5);
  ASSERT_EQ(burst->particles().size(), 40u);
  float fastest = 0, meanY = 0;
  for (const auto& p : burst->particles()) {
    const float sideways = std::abs(p.velocity.x);
    fastest = std::max(fastest, sideways);
    // Each particle adds a fortieth of its height, so the sum is the mean. Single particles may
    // still be high up, but on average 0.5 s of gravity has to win.
    meanY += p.position.y / 40;
  }
  EXPECT_GT(fastest, 60) << "the burst flies sideways";
  EXPECT_LT(meanY, -50) << "the burst falls";
  // Eleven steps after Play make 1.1 s, so every particle has outlived its 1 s and only
  // destroyWhenDone keeps the object.
  host.Steps(6);
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_TRUE(handle) << "the burst stays for the next time";
}

}  // namespace
