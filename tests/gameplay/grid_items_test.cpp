// Bombs and checkpoints on the play field: their timelines, the hit table,
// the same-frame touch and time-out, and clears that leave nothing behind.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/bomb_item.h"
#include "gameplay/bomb_item_3x3.h"
#include "gameplay/check_point.h"
#include "gameplay/check_point_3x3.h"
#include "tests/gameplay/play_field.h"

namespace {

using eng::Vec2;
using play_field::PlayField;

// Each test builds its own as a local, and the hit table builds one per case, so the counters
// start at zero and no item or finger carries over. The callbacks count losses and game overs
// separately, which lets a test tell a lost life from the end of the game.
struct Items : PlayField {
  int lostLives = 0;
  int gameOvers = 0;
  Items() {
    host.SetFrameTime(0.05);
    // Both lambdas capture this, so an Items must stay where it was built while its life handler
    // can still call them. A loss clears the grid from inside the callback, while the item that
    // caused it may still be running its own step.
    lives->InitLifeHandler(3, [this] { ++gameOvers; }, [this] {
      ++lostLives;
      manager->ClearAllItems();  // what the game screen does after a loss
    });
    loop->playing = true;  // hit tests run; nothing spawns (not started)
  }
  // Gives null when the spawned item is not a T, so tests assert on the result before using it.
  // The pointer owns nothing and dangles once the item is destroyed; tests that outlive the item
  // hold an eng::Ref.
  template <class T>
  T* Spawn(ItemType type, int x, int y, int size = 1) {
    ItemData d;
    d.type = type;
    d.x = x;
    d.y = y;
    d.size = size;
    return dynamic_cast<T*>(spawner->SpawnItem(d));
  }
  eng::TextLabel* Label(ItemHandler* item) { return item->gameObject().Find("Count")->GetComponent<eng::TextLabel>(); }
};

TEST(BombItem3x3, Timeline) {
  Items f;
  auto* bomb = f.Spawn<BombItem_3x3>(ItemType::Bomb_3x3, 3, 4);
  ASSERT_TRUE(bomb);
  eng::Ref<BombItem_3x3> alive(bomb);
  EXPECT_EQ(f.Label(bomb)->text, "5");
  // Three full rows of 7 and three full columns of 10 share 9 nodes: 21 + 30 - 9 = 42.
  EXPECT_EQ(bomb->warningNodes().size(), 42u);
  f.host.RunFor(1.45);  // fading
  EXPECT_FALSE(bomb->IsArmed());
  EXPECT_TRUE(f.nodes->activeWarningBoxes().empty());
  EXPECT_EQ(f.Label(bomb)->text, "5");
  f.host.RunFor(0.1);
  EXPECT_TRUE(bomb->IsArmed());
  EXPECT_EQ(f.nodes->activeWarningBoxes().size(), 42);
  f.host.Step();
  // One 0.05 s frame leaves 4.95 s, shown as 4. By the same rounding the label reads 0 through the
  // last second, before the laser starts.
  EXPECT_EQ(f.Label(bomb)->text, "4");  // the first counted frame
  EXPECT_EQ(f.nodes->GetNode(0, 4)->GetNodeState(), NodeState::ItemWarning);
  f.host.RunFor(4.3);
  EXPECT_EQ(f.Label(bomb)->text, "0");
  EXPECT_FALSE(bomb->IsLaserActive());
  f.host.RunFor(0.8);  // 1.5 s of fade and 5 s of countdown: the laser grows
  EXPECT_TRUE(bomb->IsLaserActive());
  EXPECT_TRUE(f.nodes->activeWarningBoxes().empty());
  EXPECT_EQ(f.nodes->activeHitBoxes().size(), 4u);
  f.host.Step();
  // Beams along the warned rows and columns: the far ends of row 4 and column 3 are hit.
  EXPECT_EQ(f.nodes->GetNode(0, 4)->GetNodeState(), NodeState::ItemHit);
  EXPECT_EQ(f.nodes->GetNode(3, 9)->GetNodeState(), NodeState::ItemHit);
  EXPECT_EQ(f.nodes->GetNode(0, 0)->GetNodeState(), NodeState::Default);
  f.host.RunFor(1.6);
  EXPECT_FALSE(alive);  // about 8 s in all, then gone
  EXPECT_TRUE(f.spawner->ActiveItems().empty());
  EXPECT_TRUE(f.nodes->activeHitBoxes().empty());
  EXPECT_EQ(f.lostLives, 0);
}

TEST(BombItem3x3, HitTable) {
  struct Case { const char* name; double at; Vec2 finger; bool hit; };
  // Bomb at node (3, 4) = (0, -60).
  const Case cases[] = {
      {"on the body while fading", 1.0, {0, -60}, false},
      {"on the body when armed", 1.6, {0, -60}, true},
      {"far off when armed", 3.0, {-360, 540}, false},
      {"on a beam during the hold", 7.2, {-360, -60}, true},
      {"on a column beam during the hold", 7.2, {0, 540}, true},
      {"outside body and beams during the hold", 7.2, {-360, 540}, false},
  };
  // The finger goes down 0.1 s before the case's time and two 0.05 s frames follow, so the result
  // is read at that time. For 1.6 the touch lands at 1.5 s, around the end of the fade.
  for (const Case& c : cases) {
    Items f;
    f.Spawn<BombItem_3x3>(ItemType::Bomb_3x3, 3, 4);
    f.host.RunFor(c.at - 0.1);
    f.TouchDown(c.finger);
    f.host.Steps(2);
    EXPECT_EQ(f.lostLives == 1, c.hit) << c.name;
    if (c.hit) {
      EXPECT_TRUE(f.host.log().Contains("Bomb hit player")) << c.name;
      // The loss callback has already cleared the grid; one more frame lets the removal show in
      // the active list.
      f.host.Step();
      EXPECT_TRUE(f.spawner->ActiveItems().empty()) << c.name;  // the loss cleared the grid
    }
  }
}

TEST(BombItem3x3, ClearedMidCountdownLeavesNothingBehind) {
  Items f;
  auto* bomb = f.Spawn<BombItem_3x3>(ItemType::Bomb_3x3, 3, 4);
  auto* other = f.Spawn<BombItem_3x3>(ItemType::Bomb_3x3, 3, 4);
  ASSERT_TRUE(bomb && other);
  f.host.RunFor(3);
  // Node indices are column * 10 + row, so 34 is node (3, 4). The list keeps duplicates, one per
  // bomb, so clearing has to take out both entries.
  ASSERT_EQ(f.nodes->activeWarningBoxes().Count(34), 2);
  f.manager->ClearAllItems();
  f.host.Steps(2);
  EXPECT_TRUE(f.nodes->activeWarningBoxes().empty());
  EXPECT_TRUE(f.nodes->activeHitBoxes().empty());
  EXPECT_EQ(f.ChildrenNamed(f.grid, "Bomb_3x3_7_deathAnimation"), 2);
  for (int c = 0; c < 7; ++c) {
    for (int r = 0; r < 10; ++r) EXPECT_EQ(f.nodes->GetNode(c, r)->GetNodeState(), NodeState::Default);
  }
}

TEST(BombItem3x3, ClearDuringTheFadeKeepsAnotherBombsWarnings) {
  Items f;
  f.Spawn<BombItem_3x3>(ItemType::Bomb_3x3, 3, 4);
  f.host.RunFor(2);  // armed, warning
  auto* late = f.Spawn<BombItem_3x3>(ItemType::Bomb_3x3, 3, 4);
  f.host.Step();
  // Destroys this one bomb directly, because ClearAllItems would also take the first. If a bomb
  // removed warnings it had not yet added, the first bomb's 42 would shrink here.
  eng::Destroy(&late->gameObject());  // still fading: it never warned
  f.host.Step();
  EXPECT_EQ(f.nodes->activeWarningBoxes().size(), 42);
}

TEST(BombItem2x2, SitsBetweenFourNodesAndWarnsItsBand) {
  Items f;
  auto* bomb = f.Spawn<BombItem_2x2>(ItemType::Bomb_2x2, 3, 4);
  ASSERT_TRUE(bomb);
  // The given node is the upper right of the four: columns 2 and 3 lie at x -120 and 0, rows 3 and
  // 4 at y -180 and -60, and the midpoint is (-60, -120).
  EXPECT_EQ(bomb->gameObject().rectTransform().localPosition().xy(), Vec2(-60, -120));
  EXPECT_EQ(bomb->GetImageSize(), Vec2(220, 220));
  for (int index : bomb->warningNodes()) {
    const int column = index / 10, row = index % 10;
    EXPECT_TRUE(row == 3 || row == 4 || column == 2 || column == 3) << index;
  }
  // Two rows and two columns sharing 4 nodes: 14 + 20 - 4 = 30.
  EXPECT_EQ(bomb->warningNodes().size(), 30u);
}

TEST(BombItem, MultiSizeChosenAtColumnZero) {
  Items f;
  auto* bomb = f.Spawn<BombItem>(ItemType::Bomb, 0, 5);
  ASSERT_TRUE(bomb);
  // A span of 3 centred on column 0 would leave the grid, so the centre moves to column 1. The
  // body then covers columns 0 to 2 and rows 4 to 6, the band checked below.
  EXPECT_EQ(bomb->GetConfig()->x, 1);
  EXPECT_EQ(bomb->Span(), 3);
  f.host.RunFor(1.6);
  ASSERT_TRUE(bomb->IsArmed());
  const auto& warned = bomb->warningNodes();
  EXPECT_EQ(warned.size(), 42u);
  for (int index : warned) {
    const int column = index / 10, row = index % 10;
    EXPECT_TRUE(column <= 2 || (row >= 4 && row <= 6)) << index;
  }
  eng::Ref<BombItem> alive(bomb);
  f.manager->ClearAllItems();
  f.host.Steps(2);
  EXPECT_FALSE(alive);
  EXPECT_TRUE(f.nodes->activeWarningBoxes().empty());
  EXPECT_EQ(f.ChildrenNamed(f.grid, "Bomb_7_deathAnimation"), 0);  // no effect for this form
}

struct Collector : eng::Component, GameplayItemEvents {
  int count = 0;
  // The comparison adds 1 for a 3x3 checkpoint and 0 for other types.
  void OnSpecialItemCollected(ItemType type) override { count += type == ItemType::CheckPt_3x3; }
};

TEST(CheckPoint3x3, MissedCostsALifeAfterFadeAndCountdown) {
  Items f;
  auto* check = f.Spawn<CheckPoint_3x3>(ItemType::CheckPt_3x3, 3, 4);
  ASSERT_TRUE(check);
  eng::Ref<CheckPoint_3x3> alive(check);
  f.host.RunFor(0.7);
  EXPECT_FALSE(check->CanCollect());
  f.host.RunFor(0.1);
  EXPECT_TRUE(check->CanCollect());
  // Now at 5.6 s. A fade of about 0.75 s plus 5 s of countdown ends near 5.75 s, so the loss falls
  // inside the next 0.3 s.
  f.host.RunFor(4.8);
  EXPECT_EQ(f.lostLives, 0);
  f.host.RunFor(0.3);
  EXPECT_EQ(f.lostLives, 1);
  EXPECT_TRUE(f.host.log().Contains("CheckPoint hit player"));
  f.host.Step();
  EXPECT_FALSE(alive);
  EXPECT_EQ(f.ChildrenNamed(f.itemParent, "CheckPt_3x3_7_deathAnimation"), 1);
}

TEST(CheckPoint3x3, TouchDuringTheFadeDoesNotCountButARestingFingerCollects) {
  Items f;
  auto* collector = f.host.CreateObject("Screen")->AddComponent<Collector>();
  f.spawner->GameplayHandler = collector;
  eng::Ref<CheckPoint_3x3> check = f.Spawn<CheckPoint_3x3>(ItemType::CheckPt_3x3, 3, 4);
  // The finger is never lifted, so the collection below comes from a resting touch and not a new
  // press.
  f.TouchDown({0, -60});
  f.host.RunFor(0.5);
  ASSERT_TRUE(check);
  EXPECT_FALSE(check->WasCollected());
  EXPECT_EQ(collector->count, 0);
  f.host.RunFor(0.4);  // the first hit test after the fade
  EXPECT_EQ(collector->count, 1);
  f.host.RunFor(0.2);
  EXPECT_TRUE(f.spawner->ActiveItems().empty());
  EXPECT_EQ(f.lostLives, 0);
}

TEST(CheckPoint3x3, TouchInTheFrameTheTimeRunsOutCounts) {
  Items f;
  // 0.3125 is 5/16, which binary floating point holds exactly, so sixteen frames add up to 5 with
  // no rounding that could shift the last frame.
  f.host.SetFrameTime(0.3125);  // 5 s is exactly 16 frames
  auto* check = f.Spawn<CheckPoint_3x3>(ItemType::CheckPt_3x3, 3, 4);
  // Fade: 3 frames to t = 1, a fourth that arms it; the 16th counting frame
  // (the 20th) ends the time.
  f.host.Steps(19);
  ASSERT_TRUE(check->CanCollect());
  auto* collector = f.host.CreateObject("Screen")->AddComponent<Collector>();
  // Set long after the spawn, so the checkpoint must reach its handler through the spawner when it
  // is collected.
  f.spawner->GameplayHandler = collector;
  f.TouchDown({0, -60});
  f.host.Step();  // the touch test runs before the routine's last step
  EXPECT_EQ(collector->count, 1);
  // One further frame gives a late time-out the chance to cost a life; the touch must have won.
  f.host.Step();
  EXPECT_EQ(f.lostLives, 0);
}

TEST(CheckPoint, MultiSizeFadesLongerAndReportsNothing) {
  Items f;
  auto* collector = f.host.CreateObject("Screen")->AddComponent<Collector>();
  f.spawner->GameplayHandler = collector;
  auto* check = f.Spawn<CheckPoint>(ItemType::CheckPoint, 3, 4, 2);
  ASSERT_TRUE(check);
  EXPECT_EQ(check->GetImageSize(), Vec2(580, 580));
  f.host.RunFor(1.4);
  EXPECT_FALSE(check->CanCollect());
  f.host.RunFor(0.2);
  EXPECT_TRUE(check->CanCollect());
  eng::Ref<CheckPoint> alive(check);
  f.TouchDown({0, -60});
  f.host.Step();  // touched: it ends at once, long before its time is up
  EXPECT_FALSE(alive);
  EXPECT_EQ(collector->count, 0);
  // Runs past the point where an untouched countdown would have ended, to show that nothing is
  // left to charge a life.
  f.host.RunFor(6);
  EXPECT_EQ(f.lostLives, 0);
  EXPECT_EQ(f.ChildrenNamed(f.itemParent, "CheckPoint_7_deathAnimation"), 0);
}

TEST(CheckPoint3x3, ClearRemovesWithoutPenaltyAndMissOnTheLastLifeEndsTheGame) {
  Items f;
  f.Spawn<CheckPoint_3x3>(ItemType::CheckPt_3x3, 3, 4);
  f.host.RunFor(2);
  f.manager->ClearAllItems();
  // Reaches 8 s, beyond the 5.75 s at which a missed checkpoint would have cost a life.
  f.host.RunFor(6);
  EXPECT_EQ(f.lostLives, 0);
  // With no lives left, the next miss calls the game-over callback.
  f.lives->SetLives(0);
  // Away from where the finger's hit box rests (the last pointer position).
  f.Spawn<CheckPoint_3x3>(ItemType::CheckPt_3x3, 5, 8);
  f.host.RunFor(6);
  EXPECT_EQ(f.gameOvers, 1);
}

}  // namespace
