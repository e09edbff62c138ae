// A play field assembled in code the way the game screen's scene will be:
// the grid (its space is also the touch area and the items' parent), the
// finger, the hearts, the item spawner and manager, and a loop component
// that feeds the finger to the grid and the items once a frame. Touches are
// given in grid space.
#pragma once

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/input.h"
#include "engine/base/screen.h"
#include "engine/base/random.h"
#include "engine/scene/test_host.h"
#include "engine/ui/ui_system.h"
#include "gameplay/finger_tracker.h"
#include "gameplay/gameplay_links.h"
#include "gameplay/gameplay_templates.h"
#include "gameplay/item_manager.h"
#include "gameplay/item_spawner.h"
#include "gameplay/life_handler.h"
#include "gameplay/node_spawner.h"

namespace play_field {

// Runs the screen's per-frame order: nodes, then (while playing) spawning
// and the items' hit tests.
class Loop : public eng::Component {
 public:
  eng::Ref<NodeSpawner> nodes;
  eng::Ref<FingerTracker> finger;
  eng::Ref<ItemManager> items;
  bool playing = false;
  double eventSeconds = 0;

 protected:
  void Update() override {
    if (nodes && finger) nodes->UpdateNodes(finger->GetFingerPosition(), finger->GetCorners());
    if (playing && items && finger) {
      eventSeconds += eng::Time::deltaTime();
      items->UpdateItemSpawn(eventSeconds);
      items->UpdateActiveItems(finger->GetFingerHitBox());
    }
  }
};

// The grid's centre sits at this screen pixel; with no canvas and no camera a
// pixel is one unit.
inline constexpr eng::Vec2 kGridCentre{540, 960};

struct PlayField {
  eng::TestHost host{1.0 / 60.0};
  eng::GameObject* grid = nullptr;
  eng::GameObject* itemParent = nullptr;
  eng::GameObject* hearts = nullptr;
  NodeSpawner* nodes = nullptr;
  FingerTracker* finger = nullptr;
  LifeHandler* lives = nullptr;
  ItemSpawner* spawner = nullptr;
  ItemManager* manager = nullptr;
  Loop* loop = nullptr;

  PlayField() {
    // Item placement draws random cells: pin the draws so every run is the same.
    eng::Random::InitState(20261230);
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host.world());
    gameplay_templates::Register();
    NodeSpawner::sWarningTime = 0;
    NodeSpawner::sWarningT = 0;
    ItemSpawner::MIN_SPAWN_DURATION = ItemSpawner::kDefaultMinSpawnDuration;
    ItemSpawner::MAX_SPAWN_DURATION = ItemSpawner::kDefaultMaxSpawnDuration;
    ItemSpawner::sAdItemActive = false;
    GameplayLinks::Reset();

    grid = host.CreateObject("Grid");
    grid->rectTransform().SetSizeDelta({1080, 1920});
    grid->rectTransform().SetLocalPosition(eng::Vec3(kGridCentre, 0));
    eng::GameObject* systems = host.CreateObject("Systems");
    nodes = systems->AddComponent<NodeSpawner>();
    nodes->PositionParent = grid;
    nodes->PosPrefab = [](eng::World&, eng::GameObject* parent) {
      return eng::Resources::Instantiate(gameplay_templates::kNode, parent);
    };
    nodes->highlightCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
    nodes->ItemWarningCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
    nodes->CreateGrid();
    itemParent = grid->CreateChild("Items");
    itemParent->rectTransform().SetSizeDelta({0, 0});
    finger = eng::Resources::Instantiate(gameplay_templates::kFinger, grid)->GetComponent<FingerTracker>();
    finger->AdjustFingerSprite(*nodes);
    finger->SetActive(true);

    hearts = host.CreateObject("Hearts");
    lives = systems->AddComponent<LifeHandler>();
    lives->FingerInput = finger;
    lives->LifeIconParent = hearts;
    lives->LifeIconPrefab = [](eng::World&, eng::GameObject* parent) {
      return eng::Resources::Instantiate(gameplay_templates::kHeart, parent);
    };

    spawner = systems->AddComponent<ItemSpawner>();
    spawner->ItemParent = itemParent;
    spawner->LifeManager = lives;
    spawner->NodeSpawner = nodes;
    spawner->FingerInput = finger;
    manager = systems->AddComponent<ItemManager>();
    manager->Spawner = spawner;

    loop = host.CreateObject("Loop")->AddComponent<Loop>();
    loop->nodes = nodes;
    loop->finger = finger;
    loop->items = manager;
  }
  ~PlayField() {
    eng::Input::Reset();
    GameplayLinks::Reset();
  }

  static eng::Vec2 Screen(eng::Vec2 gridPoint) { return gridPoint + kGridCentre; }
  // One finger down, moved, lifted (grid space); seen from the next frame on.
  void TouchDown(eng::Vec2 p, int id = 0) {
    last[id] = p;
    eng::Input::InjectTouch(id, eng::TouchPhase::Began, Screen(p));
  }
  void TouchMove(eng::Vec2 p, int id = 0) {
    last[id] = p;
    eng::Input::InjectTouch(id, eng::TouchPhase::Moved, Screen(p));
  }
  void TouchUp(int id = 0) { eng::Input::InjectTouch(id, eng::TouchPhase::Ended, Screen(last[id])); }
  eng::Vec2 last[4]{};
  // The centre of node (column, row) in grid space.
  eng::Vec2 NodeCentre(int column, int row) const {
    auto p = nodes->GetNodePosition(column, row);
    return {(*p)[0], (*p)[1]};
  }
  int ChildrenNamed(eng::GameObject* parent, const std::string& name) const {
    int n = 0;
    for (int i = 0; i < parent->childCount(); ++i) n += parent->child(i)->name() == name;
    return n;
  }
};

}  // namespace play_field
