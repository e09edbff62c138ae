// The play field as the player sees it: warned nodes striped, a fired beam
// with a white-hot core in a red glow, items with their counts, and the
// death effects' shaped particles that fly, fall and go on the test clock.
// Set TOVALIN_FIELD_PNG (TOVALIN_HEART_PNG) to a file path to keep the drawn
// field (the hearts with a breaking one) for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <string>

#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/particle_burst.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/vector_image.h"
#include "gameplay/ad_item.h"
#include "gameplay/bomb_item_3x3.h"
#include "gameplay/check_point_3x3.h"
#include "gameplay/life_handler.h"
#include "tests/gameplay/play_field.h"

namespace {

using eng::Rgba8;
using eng::Vec2;
using play_field::PlayField;

struct Field : PlayField {
  Field() { host.SetFrameTime(0.05); }  // nothing is touched: no hit tests run
  ItemHandler* Spawn(ItemType type, int x, int y) {
    ItemData d;
    d.type = type;
    d.x = x;
    d.y = y;
    return spawner->SpawnItem(d);
  }
  // The screen pixel of a grid point in a full-screen render.
  static Rgba8 At(const eng::Texture& picture, Vec2 gridPoint) {
    const Vec2 p = Screen(gridPoint);
    return picture.GetPixel(static_cast<int>(p.x), static_cast<int>(1920 - p.y));
  }
};

TEST(PlayFieldLook, WarningsStripedBeamsGlowAndItemsShowTheirCounts) {
  Field f;
  auto* fired = dynamic_cast<BombItem_3x3*>(f.Spawn(ItemType::Bomb_3x3, 1, 2));
  ASSERT_TRUE(fired);
  f.host.RunFor(4.0);
  auto* warning = dynamic_cast<BombItem_3x3*>(f.Spawn(ItemType::Bomb_3x3, 5, 7));
  ASSERT_TRUE(warning);
  ASSERT_TRUE(f.Spawn(ItemType::CheckPt_3x3, 5, 3));
  ASSERT_TRUE(f.Spawn(ItemType::AdItem_3x3, 3, 5));
  f.host.RunFor(2.9);  // the first bomb's beams at full length, the second one counting down
  ASSERT_TRUE(fired->IsLaserActive());
  ASSERT_TRUE(warning->IsArmed() && !warning->IsLaserActive());

  // A node the second bomb warns wears the striped tile; a quiet one the plain tile.
  FingerNode* warned = f.nodes->GetNode(5, 0);
  ASSERT_EQ(warned->GetNodeState(), NodeState::ItemWarning);
  ASSERT_NE(warned->WeaponSprite, nullptr) << "the striped tile's art did not load";
  EXPECT_EQ(warned->HighlightImages[0]->sprite, warned->WeaponSprite);
  FingerNode* quiet = f.nodes->GetNode(3, 0);
  ASSERT_EQ(quiet->GetNodeState(), NodeState::Default);
  EXPECT_EQ(quiet->HighlightImages[0]->sprite, nullptr);

  eng::SharedTexture picture = eng::UiRenderer::RenderSubtree(*f.grid, nullptr, 1080, 1920);
  ASSERT_TRUE(picture);
  if (const char* keep = std::getenv("TOVALIN_FIELD_PNG"); keep && *keep) picture->SavePng(keep);

  // The upward beam of the first bomb, half-way up the field: white-hot on
  // its centre line, red glow across the rest of the band it sweeps.
  const Vec2 bomb = f.NodeCentre(1, 2);
  const Rgba8 core = Field::At(*picture, {bomb.x, 420});
  EXPECT_GT(core.r, 230);
  EXPECT_GT(core.g, 190);
  EXPECT_GT(core.b, 150);
  const Rgba8 glow = Field::At(*picture, {bomb.x + 110, 420});
  EXPECT_GT(glow.r, glow.g + 40) << "the beam's outer glow reads red";
  EXPECT_GT(glow.r, glow.b + 40);
  // Outside every beam and item, the field stays dark.
  const Rgba8 clear = Field::At(*picture, {f.NodeCentre(3, 9).x + 60, f.NodeCentre(3, 9).y + 60});
  EXPECT_LT(clear.r, 60);
}

// WCAG's relative luminance and contrast of white text on a pixel over the
// field's dark backdrop.
double Luminance(eng::Rgba8 c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double WhiteContrastOn(eng::Rgba8 c) { return 1.05 / (Luminance(c) + 0.05); }

TEST(PlayFieldLook, CountsLieOnlyOnTheirDarkDialsAndBadges) {
  Field f;
  std::vector<ItemHandler*> items{f.Spawn(ItemType::Bomb_3x3, 1, 2), f.Spawn(ItemType::Bomb_2x2, 4, 8),
                                  f.Spawn(ItemType::CheckPt_3x3, 5, 3), f.Spawn(ItemType::AdItem_3x3, 3, 5),
                                  f.Spawn(ItemType::AdItem_2x2, 2, 8)};
  f.host.RunFor(2.0);  // every item faded in and counting
  for (ItemHandler* item : items) {
    ASSERT_TRUE(item);
    eng::GameObject* count = item->gameObject().Find("Count");
    ASSERT_TRUE(count);
    auto* label = count->GetComponent<eng::TextLabel>();
    label->SetEnabled(false);  // what lies beneath the text
    eng::SharedTexture picture = eng::UiRenderer::RenderSubtree(item->gameObject(), nullptr, 1080, 1920);
    label->SetEnabled(true);
    ASSERT_TRUE(picture);
    const auto corners = count->rectTransform().GetWorldCorners();
    double worst = 21;
    int leastCover = 255;
    for (float u = 0.02f; u < 1; u += 0.06f) {
      for (float v = 0.02f; v < 1; v += 0.06f) {
        const float x = corners[0].x + (corners[2].x - corners[0].x) * u;
        const float y = corners[0].y + (corners[2].y - corners[0].y) * v;
        eng::Rgba8 under = picture->GetPixel(static_cast<int>(x), static_cast<int>(1920 - y));
        leastCover = std::min(leastCover, static_cast<int>(under.a));
        // The item is drawn alone on transparency; the field beneath is near black.
        const float a = under.a / 255.0f;
        under = eng::Rgba8{static_cast<std::uint8_t>(under.r * a + 16 * (1 - a)),
                           static_cast<std::uint8_t>(under.g * a + 16 * (1 - a)),
                           static_cast<std::uint8_t>(under.b * a + 24 * (1 - a)), 255};
        worst = std::min(worst, WhiteContrastOn(under));
      }
    }
    EXPECT_GE(worst, 4.5) << item->gameObject().name() << ": the count is white on its dial or badge";
    EXPECT_GT(leastCover, 200) << item->gameObject().name() << ": the count's box lies wholly on the dial or badge";
  }
}

struct EffectCase {
  const char* path;
  double seconds;  // longer than the effect lives
};

class DeathEffectLook : public ::testing::TestWithParam<EffectCase> {};

TEST_P(DeathEffectLook, ShapedParticlesFlyAndTheEffectRemovesItself) {
  Field f;
  eng::GameObject* effect = eng::Resources::Instantiate(GetParam().path, f.itemParent);
  ASSERT_TRUE(effect);
  eng::Ref<eng::GameObject> alive(effect);
  auto* burst = effect->GetComponent<eng::ParticleBurst>();
  ASSERT_TRUE(burst);
  ASSERT_FALSE(burst->sprites.empty()) << "the effect has shaped particles";
  f.host.Step();
  ASSERT_TRUE(burst->isPlaying());
  f.host.Step();
  bool turned = false;
  for (const auto& p : burst->particles()) {
    ASSERT_NE(burst->SpriteOf(p), nullptr) << "every particle shows its shape, not a square";
    EXPECT_GT(p.position.magnitude(), 0);
    turned = turned || p.rotation != 0;
  }
  EXPECT_TRUE(turned) << "the particles tumble";
  f.host.RunFor(GetParam().seconds);
  EXPECT_FALSE(alive) << "the effect removes itself when its particles are gone";
}

INSTANTIATE_TEST_SUITE_P(Effects, DeathEffectLook,
                         ::testing::Values(EffectCase{LifeHandler::kHeartDeathEffect, 1.3},
                                           EffectCase{BombItem_3x3::kDeathEffect, 1.0},
                                           EffectCase{CheckPoint_3x3::kDeathEffect, 1.0},
                                           EffectCase{gameplay_templates::kPlayerDeathEffect, 1.0},
                                           EffectCase{AdItem::kDeathEffect, 1.1}));

TEST(PlayFieldLook, TheLostHeartBreaksIntoFallingShards) {
  Field f;
  f.lives->ShowDeathAnimation = true;
  f.hearts->rectTransform().SetLocalPosition(eng::Vec3(play_field::kGridCentre, 0));
  f.lives->StartPos = {-100, 0};
  f.lives->Offset = {100, 0};
  f.lives->InitLifeHandler(3, [] {}, [] {});
  f.host.Step();
  f.lives->LostLife();
  eng::GameObject* effect = nullptr;
  for (int i = 0; i < f.hearts->childCount(); ++i) {
    if (f.hearts->child(i)->GetComponent<eng::ParticleBurst>()) effect = f.hearts->child(i);
  }
  ASSERT_TRUE(effect) << "the lost heart plays its effect";
  auto* burst = effect->GetComponent<eng::ParticleBurst>();
  f.host.Step();
  f.host.Step();
  float before = 0;
  for (const auto& p : burst->particles()) before += p.velocity.y;
  f.host.RunFor(0.3);
  if (const char* keep = std::getenv("TOVALIN_HEART_PNG"); keep && *keep) {
    if (eng::SharedTexture picture = eng::UiRenderer::RenderSubtree(*f.hearts, nullptr, 1080, 1920)) {
      picture->SavePng(keep);
    }
  }
  float after = 0;
  for (const auto& p : burst->particles()) after += p.velocity.y;
  EXPECT_LT(after, before) << "the shards fall";
}

}  // namespace
