// Builders of the play field's templates.
#include "gameplay/gameplay_templates.h"

#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_burst.h"
#include "engine/scene/resources.h"
#include "engine/ui/text_label.h"
#include "engine/ui/vector_image.h"
#include "engine/scene/world.h"
#include "gameplay/ad_item.h"
#include "gameplay/ad_item_2x2.h"
#include "gameplay/bomb_item.h"
#include "gameplay/bomb_item_3x3.h"
#include "gameplay/check_point.h"
#include "gameplay/check_point_3x3.h"
#include "gameplay/finger_node.h"
#include "gameplay/finger_tracker.h"
#include "gameplay/item_spawner.h"
#include "gameplay/life_handler.h"

namespace gameplay_templates {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

constexpr Color kFingerBlue{0.3f, 0.7f, 1, 0.8f};
// Sparks are white art; these tint them. Shards and crumbs keep their own colours.
constexpr Color kEmberWarm{1, 0.85f, 0.6f, 1};
constexpr Color kCheckSpark{0.55f, 1, 0.72f, 1};
constexpr Color kFingerSpark{0.55f, 0.85f, 1, 1};

// Texel sizes of the stretched and swapped pictures: the beam's cross-section
// (stretched along the beam), a warned node's pattern and a particle.
constexpr int kBeamTexels[2] = {128, 8};
constexpr int kNodeTexels = 96;
constexpr int kParticleTexels = 64;

// The count on a bomb's or checkpoint's art: its size and how far below the
// art's centre the dial is, as shares of the art's side.
constexpr float kDialFontShare = 0.27f;
constexpr float kDialDrop = 2.0f / 64;
constexpr float kDialBoxShare = 0.36f;  // the square inside the round dial

GameObject* Root(eng::World& world, GameObject* parent, const char* name) {
  return parent ? parent->CreateChild(name) : world.CreateObject(name);
}

GameObject* Box(GameObject* parent, const char* name, Vec2 size) {
  GameObject* o = parent->CreateChild(name);
  o->rectTransform().SetSizeDelta(size);
  return o;
}


// The count label of an item, showing the first number of its countdown,
// `dropBy` units below the item's centre (where the art's dial sits).
eng::TextLabel* Label(GameObject* parent, const char* name, float fontSize, float dropBy = 0) {
  GameObject* o = Box(parent, name, {200, 120});
  o->rectTransform().SetAnchoredPosition({0, -dropBy});
  auto* label = o->AddComponent<eng::TextLabel>();
  label->text = std::to_string(5);
  label->fontSize = fontSize;
  label->font = "Display";
  label->alignment = eng::TextAnchor::MiddleCenter;
  label->color = Color::White();
  return label;
}

// The count on the dark dial of a bomb's or checkpoint's art (`art` units
// wide), its box no larger than the dial so the text only ever lies on it.
eng::TextLabel* DialLabel(GameObject* parent, float art) {
  eng::TextLabel* label = Label(parent, "Count", art * kDialFontShare, art * kDialDrop);
  label->rectTransform().SetSizeDelta({art * kDialBoxShare, art * kDialBoxShare});
  return label;
}

// Our vector art over the object's rectangle, fitted with its aspect kept.
eng::VectorImage* Art(GameObject* object, const char* path) {
  auto* art = object->AddComponent<eng::VectorImage>();
  art->path = path;
  art->raycastTarget = false;
  return art;
}

eng::AnimationCurve Rise() { return eng::AnimationCurve::EaseInOut(0, 0, 1, 1); }

// Four beams from the bomb's centre, one per direction; each grows along its
// own length axis from the centre outwards, so together they sweep the rows
// and columns through the bomb.
std::vector<eng::Ref<GameObject>> Beams(GameObject* parent, const std::string& prefix) {
  std::vector<eng::Ref<GameObject>> beams;
  const float angles[] = {0, 180, 90, 270};
  const char* names[] = {"Up", "Down", "Left", "Right"};
  for (int i = 0; i < 4; ++i) {
    GameObject* beam = Box(parent, (prefix + names[i]).c_str(), {0, 0});
    beam->rectTransform().SetPivot({0.5f, 0});
    beam->rectTransform().SetLocalEulerAngles(eng::Vec3(0, 0, angles[i]));
    // A bright core in a soft glow across the band the beam sweeps: one
    // small picture of the cross-section, stretched as the beam grows.
    eng::Image* glow = Fill(beam, Color::White());
    glow->sprite = eng::VectorArt::SharedSprite("Art/laser_beam.svg", kBeamTexels[0], kBeamTexels[1]);
    beams.emplace_back(beam);
  }
  return beams;
}

GameObject* BuildNode(eng::World& world, GameObject* parent) {
  GameObject* root = Root(world, parent, "FingerNode");
  root->rectTransform().SetSizeDelta({kNodeSize, kNodeSize});
  auto* node = root->AddComponent<FingerNode>();
  GameObject* highlight = Box(root, "Highlight", {kNodeSize * 0.8f, kNodeSize * 0.8f});
  // A rounded tile tinted by the node's colour; while warned it swaps to a
  // hazard-striped tile, which the warning pulse tints orange.
  eng::VectorImage* tile = Art(highlight, "Art/node_tile.svg");
  tile->color = Color(1, 1, 1, 0);
  node->HighlightImages.emplace_back(tile);
  node->EnableSpriteSwap = true;
  node->WeaponSprite = eng::VectorArt::SharedSprite("Art/node_warning.svg", kNodeTexels, kNodeTexels);
  node->NodeHitbox = root;
  node->WeaponColor = Color(1, 0.2f, 0.1f, 0.9f);
  node->WeaponHighlightColor = Color(1, 0.45f, 0.1f, 1);
  for (int i = 0; i < 2; ++i) {
    GameObject* line = Box(root, i == 0 ? "GripOne" : "GripTwo", {6, 0});
    // One end at the node, so the line points from the node at the corner.
    line->rectTransform().SetPivot({0.5f, 0});
    Fill(line, i == 0 ? kFingerBlue : Color(1, 0.6f, 0.2f, 0.8f));
    line->SetActive(false);
    (i == 0 ? node->PlayerOneInput : node->PlayerTwoInput) = line;
  }
  return root;
}

GameObject* BuildHeart(eng::World& world, GameObject* parent) {
  GameObject* root = Root(world, parent, "LifeIcon");
  root->rectTransform().SetSizeDelta({kHeartSize, kHeartSize});
  // The lost heart lies under the held one; the life handler tints the held
  // one (the template's first image) and hides it when the life is gone.
  GameObject* lost = Box(root, "Lost", {kHeartSize, kHeartSize});
  lost->AddComponent<eng::VectorGraphic>()->path = "Art/heart_lost.svg";
  Art(Box(root, "Held", {kHeartSize, kHeartSize}), "Art/heart_full.svg");
  return root;
}

// The finger's sprite, hit box and touch feedback, with a tracker whose touch
// area is the parent (the grid's space).
GameObject* BuildFinger(eng::World& world, GameObject* parent) {
  GameObject* root = Root(world, parent, "Finger");
  root->rectTransform().SetSizeDelta({0, 0});
  auto* tracker = root->AddComponent<FingerTracker>();
  GameObject* sprite = Box(root, "FingerSprite", {200, 200});
  Art(sprite, "Art/finger.svg");
  GameObject* hitBox = Box(root, "FingerHitBox", {40, 40});
  GameObject* feedback = Box(sprite, "FingerFeedback", {120, 120});
  eng::VectorImage* feedbackImage = Art(feedback, "Art/touch_glow.svg");
  feedbackImage->SetEnabled(false);
  tracker->FingerArea = parent;
  tracker->FingerPosTransform = sprite;
  tracker->FingerHitBoxTransform = hitBox;
  tracker->FingerFeedback = feedbackImage;
  return root;
}

template <class Bomb>
GameObject* BuildSingleBomb(eng::World& world, GameObject* parent, const char* name, float span) {
  GameObject* root = Root(world, parent, name);
  const float size = 120 * (span - 1) + kNodeSize;
  root->rectTransform().SetSizeDelta({size, size});
  auto* bomb = root->AddComponent<Bomb>();
  bomb->CanvasUI = root->AddComponent<eng::CanvasGroup>();
  bomb->FadeCurve = Rise();
  bomb->LaserAnimationCurve = Rise();
  bomb->LaserHitBoxes = Beams(root, "Laser");
  const float art = size * 0.8f;
  GameObject* visual = Box(root, "Bomb", {art, art});
  Art(visual, "Art/bomb.svg");
  visual->SetActive(false);
  bomb->BombObject = visual;
  bomb->BombHitBox = Box(root, "HitBox", {size, size});
  // The fuse count sits on the bomb's dark dial.
  bomb->CountDownLabel = DialLabel(root, art);
  return root;
}

GameObject* BuildMultiBomb(eng::World& world, GameObject* parent) {
  GameObject* root = Root(world, parent, "BombItemPrefab");
  auto* bomb = root->AddComponent<BombItem>();
  bomb->CanvasUI = root->AddComponent<eng::CanvasGroup>();
  bomb->FadeCurve = Rise();
  bomb->LaserAnimationCurve = Rise();
  const char* sizes[] = {"Small", "Medium", "Large"};
  std::vector<eng::Ref<GameObject>>* beamSets[] = {&bomb->LaserHitBoxes_Small, &bomb->LaserHitBoxes_Medium,
                                                   &bomb->LaserHitBoxes_Large};
  for (int i = 0; i < 3; ++i) {
    const float size = 120 * (2 * i) + kNodeSize;
    *beamSets[i] = Beams(root, std::string("Laser") + sizes[i]);
    GameObject* visual = Box(root, (std::string("Bomb") + sizes[i]).c_str(), {size * 0.8f, size * 0.8f});
    Art(visual, "Art/bomb.svg");
    visual->SetActive(false);
    bomb->BombObjects[i] = visual;
    bomb->BombHitBoxes[i] = Box(root, (std::string("HitBox") + sizes[i]).c_str(), {size, size});
  }
  bomb->CountDownLabel = Label(root, "Count", 64);
  return root;
}

GameObject* BuildCheckPoint3x3(eng::World& world, GameObject* parent) {
  GameObject* root = Root(world, parent, "CheckPtItem_3x3");
  const float size = 120 * 2 + kNodeSize;
  root->rectTransform().SetSizeDelta({size, size});
  auto* check = root->AddComponent<CheckPoint_3x3>();
  check->CanvasUI = root->AddComponent<eng::CanvasGroup>();
  check->FadeCurve = Rise();
  const float art = size * 0.8f;
  GameObject* visual = Box(root, "CheckPt", {art, art});
  Art(visual, "Art/checkpoint.svg");
  visual->SetActive(false);
  check->CheckPtObject = visual;
  check->CheckPtHitBox = Box(root, "HitBox", {size, size});
  check->CountDownLabel = DialLabel(root, art);
  return root;
}

GameObject* BuildMultiCheckPoint(eng::World& world, GameObject* parent) {
  GameObject* root = Root(world, parent, "CheckPtItemPrefab");
  auto* check = root->AddComponent<CheckPoint>();
  check->CanvasUI = root->AddComponent<eng::CanvasGroup>();
  check->FadeCurve = Rise();
  const char* sizes[] = {"Small", "Medium", "Large"};
  for (int i = 0; i < 3; ++i) {
    const float size = 120 * (2 * i) + kNodeSize;
    GameObject* visual = Box(root, (std::string("CheckPt") + sizes[i]).c_str(), {size * 0.8f, size * 0.8f});
    Art(visual, "Art/checkpoint.svg");
    visual->SetActive(false);
    check->CheckPtObjects[i] = visual;
    check->CheckPtHitBoxes[i] = Box(root, (std::string("HitBox") + sizes[i]).c_str(), {size, size});
  }
  check->CountDownLabel = Label(root, "Count", 64);
  return root;
}

// A sponsor pick-up spanning `span` nodes: a gold-framed card whose window
// shows the template's own picture (a gift) until, and unless, the sponsor's
// arrives; the count-down sits in a dark badge on the card's corner, so it
// reads over any picture.
template <class Item>
GameObject* BuildAdItem(eng::World& world, GameObject* parent, const char* name, float span) {
  GameObject* root = Root(world, parent, name);
  const float size = 120 * (span - 1) + kNodeSize;
  root->rectTransform().SetSizeDelta({size, size});
  auto* item = root->AddComponent<Item>();
  item->CanvasUI = root->AddComponent<eng::CanvasGroup>();
  item->FadeCurve = Rise();
  const float card = size * 0.86f;
  GameObject* visual = Box(root, "AdItem", {card, card});
  visual->AddComponent<eng::VectorGraphic>()->path = "Art/sponsor_frame.svg";
  visual->SetActive(false);
  item->ItemObject = visual;
  // The frame's window, a little above the middle (the frame's shadow is below).
  GameObject* picture = Box(visual, "Picture", {card * 0.76f, card * 0.74f});
  picture->rectTransform().SetAnchoredPosition({0, card * 0.025f});
  eng::VectorImage* own = Art(picture, "Art/sponsor_default.svg");
  own->preserveAspect = true;
  item->ItemImage = own;
  item->ItemHitBox = Box(root, "HitBox", {size, size});
  const float badge = size * 0.42f;
  const eng::Vec2 corner{card / 2 - badge * 0.3f, -(card / 2 - badge * 0.3f)};
  GameObject* badgeObject = Box(root, "Badge", {badge, badge});
  badgeObject->rectTransform().SetAnchoredPosition(corner);
  badgeObject->AddComponent<eng::VectorGraphic>()->path = "Art/count_badge.svg";
  // The label's box is the square inside the badge's round face.
  item->CountDownLabel = Label(root, "Count", badge * 0.42f);
  item->CountDownLabel->rectTransform().SetSizeDelta({badge * 0.52f, badge * 0.52f});
  item->CountDownLabel->rectTransform().SetAnchoredPosition(corner);
  return root;
}

// How a death effect's particles look and fly.
struct BurstLook {
  std::vector<const char*> art;  // shapes, one per particle in turn
  Color color = Color::White();
  int count = 12;
  float size = 28;
  float lifetime = 0.7f;
  float speed = 300;
  float spin = 0;
  eng::Vec2 gravity{};
  float endScale = 1;
  eng::Vec2 drift{};
  float holdShare = 0.3f;
};

eng::Prefab Burst(const char* name, BurstLook look) {
  return [name, look](eng::World& world, GameObject* parent) {
    GameObject* root = Root(world, parent, name);
    root->rectTransform().SetSizeDelta({0, 0});
    auto* burst = root->AddComponent<eng::ParticleBurst>();
    burst->color = look.color;
    burst->count = look.count;
    burst->size = look.size;
    burst->lifetime = look.lifetime;
    burst->speed = look.speed;
    burst->spin = look.spin;
    burst->gravity = look.gravity;
    burst->endScale = look.endScale;
    burst->drift = look.drift;
    burst->holdShare = look.holdShare;
    burst->speedJitter = 0.55f;
    burst->sizeJitter = 0.4f;
    for (const char* art : look.art) {
      if (eng::SpriteHandle s = eng::VectorArt::SharedSprite(art, kParticleTexels, kParticleTexels)) {
        burst->sprites.push_back(std::move(s));
      }
    }
    return root;
  };
}

}  // namespace

void Register() {
  using eng::Resources;
  const auto& paths = ItemSpawner::sItemResourcePaths();
  Resources::RegisterPrefab(kNode, BuildNode);
  Resources::RegisterPrefab(kHeart, BuildHeart);
  Resources::RegisterPrefab(kFinger, BuildFinger);
  Resources::RegisterPrefab(paths.at(ItemType::Bomb_3x3), [](eng::World& w, GameObject* p) {
    return BuildSingleBomb<BombItem_3x3>(w, p, "BombItem_3x3", 3);
  });
  Resources::RegisterPrefab(paths.at(ItemType::Bomb_2x2), [](eng::World& w, GameObject* p) {
    return BuildSingleBomb<BombItem_2x2>(w, p, "BombItem_2x2", 2);
  });
  Resources::RegisterPrefab(paths.at(ItemType::Bomb), BuildMultiBomb);
  Resources::RegisterPrefab(paths.at(ItemType::CheckPt_3x3), BuildCheckPoint3x3);
  Resources::RegisterPrefab(paths.at(ItemType::CheckPoint), BuildMultiCheckPoint);
  Resources::RegisterPrefab(paths.at(ItemType::AdItem_3x3), [](eng::World& w, GameObject* p) {
    return BuildAdItem<AdItem>(w, p, "AdItem_3x3", 3);
  });
  Resources::RegisterPrefab(paths.at(ItemType::AdItem_2x2), [](eng::World& w, GameObject* p) {
    return BuildAdItem<AdItem_2x2>(w, p, "AdItem_2x2", 2);
  });
  // The lost heart breaks: shards and small hearts thrown up from it tumble
  // down, at full strength for half their life so the loss reads.
  Resources::RegisterPrefab(LifeHandler::kHeartDeathEffect,
                            Burst("DeathAnimation_Heart", {.art = {"Art/fx_heart_shard.svg", "Art/fx_heart_small.svg"},
                                                           .count = 10, .size = 52, .lifetime = 1.0f, .speed = 300,
                                                           .spin = 420, .gravity = {0, -1100}, .endScale = 0.7f,
                                                           .drift = {0, 380}, .holdShare = 0.5f}));
  Resources::RegisterPrefab(BombItem_3x3::kDeathEffect,
                            Burst("DeathAnimation_Bomb", {.art = {"Art/fx_ember.svg", "Art/fx_spark.svg"},
                                                          .color = kEmberWarm, .count = 16, .size = 48,
                                                          .lifetime = 0.6f, .speed = 460, .spin = 360,
                                                          .endScale = 0.3f}));
  Resources::RegisterPrefab(CheckPoint_3x3::kDeathEffect,
                            Burst("DeathAnimation_CheckPt", {.art = {"Art/fx_spark.svg"}, .color = kCheckSpark,
                                                             .count = 12, .size = 40, .lifetime = 0.7f, .speed = 340,
                                                             .spin = 180, .endScale = 0.4f}));
  Resources::RegisterPrefab(kPlayerDeathEffect,
                            Burst("DeathAnimation_Player", {.art = {"Art/fx_spark.svg"}, .color = kFingerSpark,
                                                            .count = 20, .size = 34, .lifetime = 0.7f, .speed = 400,
                                                            .spin = 240, .endScale = 0.3f}));
  // The sponsor card crumbles into cookie crumbs.
  Resources::RegisterPrefab(AdItem::kDeathEffect,
                            Burst("DeathAnimation_Cookie", {.art = {"Art/fx_crumb.svg"}, .count = 14, .size = 30,
                                                            .lifetime = 0.8f, .speed = 300, .spin = 400,
                                                            .gravity = {0, -900}, .endScale = 0.8f}));
}

eng::Image* Fill(eng::GameObject* object, eng::Color color) {
  auto* image = object->AddComponent<eng::Image>();
  image->color = color;
  image->raycastTarget = false;
  return image;
}

}  // namespace gameplay_templates
