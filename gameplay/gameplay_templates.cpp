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

constexpr Color kBombRed{0.85f, 0.15f, 0.15f, 1};
constexpr Color kLaserRed{1, 0.2f, 0.1f, 0.6f};
constexpr Color kCheckGreen{0.2f, 0.8f, 0.35f, 1};
constexpr Color kHeartRed{0.9f, 0.2f, 0.3f, 1};
constexpr Color kFingerBlue{0.3f, 0.7f, 1, 0.8f};
constexpr Color kSponsorGold{0.95f, 0.75f, 0.2f, 1};
constexpr Color kCookieBrown{0.75f, 0.5f, 0.25f, 1};

GameObject* Root(eng::World& world, GameObject* parent, const char* name) {
  return parent ? parent->CreateChild(name) : world.CreateObject(name);
}

GameObject* Box(GameObject* parent, const char* name, Vec2 size) {
  GameObject* o = parent->CreateChild(name);
  o->rectTransform().SetSizeDelta(size);
  return o;
}


// The count label of an item, showing the first number of its countdown.
eng::TextLabel* Label(GameObject* parent, const char* name, float fontSize) {
  GameObject* o = Box(parent, name, {200, 120});
  auto* label = o->AddComponent<eng::TextLabel>();
  label->text = std::to_string(5);
  label->fontSize = fontSize;
  label->font = "Display";
  label->alignment = eng::TextAnchor::MiddleCenter;
  label->color = Color::White();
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
    Fill(beam, kLaserRed);
    beams.emplace_back(beam);
  }
  return beams;
}

GameObject* BuildNode(eng::World& world, GameObject* parent) {
  GameObject* root = Root(world, parent, "FingerNode");
  root->rectTransform().SetSizeDelta({kNodeSize, kNodeSize});
  auto* node = root->AddComponent<FingerNode>();
  GameObject* highlight = Box(root, "Highlight", {kNodeSize * 0.8f, kNodeSize * 0.8f});
  node->HighlightImages.emplace_back(Fill(highlight, Color(1, 1, 1, 0)));
  node->NodeHitbox = root;
  node->WeaponColor = Color(1, 0.2f, 0.1f, 0.9f);
  node->WeaponHighlightColor = Color(1, 0.6f, 0.1f, 1);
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
  auto* feedbackImage = Fill(feedback, Color(1, 1, 1, 0.6f));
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
  GameObject* visual = Box(root, "Bomb", {size * 0.8f, size * 0.8f});
  Art(visual, "Art/bomb.svg");
  visual->SetActive(false);
  bomb->BombObject = visual;
  bomb->BombHitBox = Box(root, "HitBox", {size, size});
  bomb->CountDownLabel = Label(root, "Count", 64);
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
  GameObject* visual = Box(root, "CheckPt", {size * 0.8f, size * 0.8f});
  Art(visual, "Art/checkpoint.svg");
  visual->SetActive(false);
  check->CheckPtObject = visual;
  check->CheckPtHitBox = Box(root, "HitBox", {size, size});
  check->CountDownLabel = Label(root, "Count", 64);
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

// A sponsor pick-up spanning `span` nodes; the gold square is the template's
// own picture, shown until (and unless) the sponsor's picture arrives.
template <class Item>
GameObject* BuildAdItem(eng::World& world, GameObject* parent, const char* name, float span) {
  GameObject* root = Root(world, parent, name);
  const float size = 120 * (span - 1) + kNodeSize;
  root->rectTransform().SetSizeDelta({size, size});
  auto* item = root->AddComponent<Item>();
  item->CanvasUI = root->AddComponent<eng::CanvasGroup>();
  item->FadeCurve = Rise();
  GameObject* visual = Box(root, "AdItem", {size * 0.8f, size * 0.8f});
  visual->SetActive(false);
  item->ItemObject = visual;
  item->ItemImage = Fill(visual, kSponsorGold);
  item->ItemImage->preserveAspect = true;
  item->ItemHitBox = Box(root, "HitBox", {size, size});
  item->CountDownLabel = Label(root, "Count", 56);
  return root;
}

eng::Prefab Burst(const char* name, Color color, int count) {
  return [name, color, count](eng::World& world, GameObject* parent) {
    GameObject* root = Root(world, parent, name);
    root->rectTransform().SetSizeDelta({0, 0});
    auto* burst = root->AddComponent<eng::ParticleBurst>();
    burst->color = color;
    burst->count = count;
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
  Resources::RegisterPrefab(LifeHandler::kHeartDeathEffect, Burst("DeathAnimation_Heart", kHeartRed, 10));
  Resources::RegisterPrefab(BombItem_3x3::kDeathEffect, Burst("DeathAnimation_Bomb", kBombRed, 16));
  Resources::RegisterPrefab(CheckPoint_3x3::kDeathEffect, Burst("DeathAnimation_CheckPt", kCheckGreen, 12));
  Resources::RegisterPrefab(kPlayerDeathEffect, Burst("DeathAnimation_Player", kFingerBlue, 20));
  Resources::RegisterPrefab(AdItem::kDeathEffect, Burst("DeathAnimation_Cookie", kCookieBrown, 14));
}

eng::Image* Fill(eng::GameObject* object, eng::Color color) {
  auto* image = object->AddComponent<eng::Image>();
  image->color = color;
  image->raycastTarget = false;
  return image;
}

}  // namespace gameplay_templates
