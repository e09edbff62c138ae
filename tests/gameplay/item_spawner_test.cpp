// The spawn clock, the item choice by rule, placement with its clamp, names,
// and the guards on the server's numbers and list.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/base/random.h"
#include "gameplay/ad_item_2x2.h"
#include "gameplay/check_point_3x3.h"
#include "tests/gameplay/play_field.h"

namespace {

using play_field::PlayField;

// The interval test is strict: progress has to pass the interval, not just reach it. Four frames
// of 0.25 give exactly 1.0 and no item; the fifth gives 1.25, spawns one and sets progress back to
// 0.
TEST(ItemManager, SpawnClockNeedsMoreThanOneInterval) {
  PlayField f;
  GameplayLinks::GetItemList = [] { return std::vector<int>{0}; };
  // Equal ends leave the random interval a single outcome, so the frame counts below can be exact.
  ItemSpawner::SetRandomSpawnTime(1, 1);
  // A quarter is exact in binary, so four of them add up to 1.0 without rounding; a step such as
  // 0.1 would blur the boundary under test.
  f.host.SetFrameTime(0.25);
  f.loop->playing = true;
  f.manager->StartSpawningItems();
  f.host.Steps(4);  // progress exactly 1.0: nothing yet
  EXPECT_TRUE(f.spawner->ActiveItems().empty());
  EXPECT_FLOAT_EQ(f.manager->spawnProgress(), 1);
  f.host.Step();
  ASSERT_EQ(f.spawner->ActiveItems().size(), 1u);
  EXPECT_FLOAT_EQ(f.manager->spawnProgress(), 0);  // the overshoot is dropped
  // Shows that progress restarted from 0. Had the 0.25 overshoot been kept, these four frames
  // would reach 1.25 and a second item would appear.
  f.host.Steps(4);
  EXPECT_EQ(f.spawner->ActiveItems().size(), 1u);
  f.manager->StopSpawningItems();
  f.host.Steps(20);
  EXPECT_FALSE(f.manager->isSpawning());
}

// A lower bound of zero or less falls back to 3 and such an upper bound to 10, each on its own:
// {0, 5} gives 3 to 5, {-1, 0} gives 3 to 10. Reversed bounds are swapped, so {8, 4} gives 4 to 8.
TEST(ItemManager, ServerNumbersAreChecked) {
  struct Case { float min, max, lo, hi; };
  const Case cases[] = {{2, 5, 2, 5}, {0, 5, 3, 5}, {-1, 0, 3, 10}, {8, 4, 4, 8}, {5, 5, 5, 5}};
  for (const Case& c : cases) {
    ItemSpawner::SetRandomSpawnTime(c.min, c.max);
    const auto [lo, hi] = ItemSpawner::GetSpawnRange();
    EXPECT_FLOAT_EQ(lo, c.lo) << c.min << "," << c.max;
    EXPECT_FLOAT_EQ(hi, c.hi) << c.min << "," << c.max;
    // Both ends of the range are allowed results, and {5, 5} has to give 5 on all fifty draws.
    for (int i = 0; i < 50; ++i) {
      const float t = ItemSpawner::GetRandomSpawnTime();
      EXPECT_TRUE(t >= c.lo && t <= c.hi);
    }
  }
  // The range is static and outlives the test, so it is put back to 3 to 10, the same numbers the
  // fallback uses.
  ItemSpawner::SetRandomSpawnTime(3, 10);
}

// The event page draws evenly from the server's list, so repeats add weight: [2, 2, 0] gives type
// 2 two times in three. The battle ignores that list and goes by elapsed time, whether ads are
// allowed and whether a sponsor item is already out.
TEST(ItemSpawner, ItemChoiceBySeededRule) {
  PlayField f;
  struct Case {
    const char* name;
    bool eventPage;
    std::vector<int> list;
    bool ads;
    bool adOnGrid;
    double seconds;
    std::map<ItemType, double> share;
  };
  const Case cases[] = {
      {"server list [2, 2, 0]", true, {2, 2, 0}, false, false, 0,
       {{ItemType::Bomb_3x3, 2.0 / 3}, {ItemType::CheckPt_3x3, 1.0 / 3}}},
      {"battle before 110 s", false, {}, true, false, 109.9,
       {{ItemType::CheckPt_3x3, 6.0 / 7}, {ItemType::AdItem_2x2, 1.0 / 7}}},
      {"battle at 110 s", false, {}, true, false, 110.0, {{ItemType::AdItem_2x2, 1}}},
      {"battle with a sponsor item on the grid", false, {}, true, true, 200, {{ItemType::CheckPt_3x3, 1}}},
      {"battle with ads off", false, {}, false, false, 200, {{ItemType::CheckPt_3x3, 1}}},
  };
  // About 1000 of 7000 draws should be a 1 in 7 item. The standard deviation of that share is near
  // 0.004, so the 0.02 tolerance leaves room for chance but still tells the rules apart.
  constexpr int kDraws = 7000;
  for (const Case& c : cases) {
    // Reseeding for each row keeps its draws independent of the rows before it, so adding or
    // moving a row does not change the others' results.
    eng::Random::InitState(1234);
    GameplayLinks::GetItemList = [&c] { return c.list; };
    GameplayLinks::CanSpawnAdItem = [&c] { return c.ads; };
    ItemSpawner::sAdItemActive = c.adOnGrid;
    std::map<ItemType, int> counts;
    // The starting extremes lie outside the grid, so the first draw replaces all four.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int i = 0; i < kDraws; ++i) {
      auto item = ItemSpawner::GetRandomItem(c.seconds, c.eventPage);
      ASSERT_TRUE(item) << c.name;
      ++counts[item->type];
      EXPECT_EQ(item->size, 1);
      EXPECT_EQ(item->spawn, SpawnAlignment::Odd);
      EXPECT_EQ(item->itemAdType, ItemAdType::None);
      minX = std::min(minX, item->x);
      maxX = std::max(maxX, item->x);
      minY = std::min(minY, item->y);
      maxY = std::max(maxY, item->y);
    }
    for (const auto& [type, share] : c.share) {
      EXPECT_NEAR(counts[type] / double(kDraws), share, 0.02) << c.name << " " << ItemTypeName(type);
    }
    // Looking up a missing type in the loop above adds it with a count of 0, but its share check
    // then fails. What this size check adds is that no type outside the row's table was drawn.
    EXPECT_EQ(counts.size(), c.share.size()) << c.name;
    // The draw covers the whole grid, columns 0 to 6 and rows 0 to 9, border included. Keeping an
    // item's full area on the grid is left to placement.
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 6);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 9);
  }
  ItemSpawner::sAdItemActive = false;
}

// An empty list is a valid answer from the server: the clock runs on, no item appears and the
// choice itself returns null, so callers have to check it.
TEST(ItemSpawner, EmptyServerListSpawnsNothingWithOneWarning) {
  PlayField f;
  GameplayLinks::GetItemList = [] { return std::vector<int>{}; };
  ItemSpawner::SetRandomSpawnTime(1, 1);
  f.loop->playing = true;
  f.manager->StartSpawningItems();
  f.host.SetFrameTime(0.3);
  // Progress is 0.9 after three frames and 1.2 after four, so one spawn attempt falls in this run
  // and one warning is expected.
  f.host.Steps(4);
  EXPECT_TRUE(f.spawner->ActiveItems().empty());
  EXPECT_EQ(f.host.log().Count("item list is empty"), 1);
  EXPECT_FALSE(ItemSpawner::GetRandomItem(0, true));
}

// Size is the margin in cells kept around the centre: columns run from size to 6 - size, rows from
// size to 9 - size. Size 2 at (0, 9) moves to (2, 7), while size 0 may stay in a corner.
TEST(ItemSpawner, PlacementClampTable) {
  PlayField f;
  struct Case { int size; int x, y; int cx, cy; };
  const Case cases[] = {
      {1, 0, 0, 1, 1}, {1, 6, 9, 5, 8}, {1, 3, 4, 3, 4}, {1, 1, 8, 1, 8}, {0, 0, 9, 0, 9}, {2, 0, 9, 2, 7}, {2, 6, 0, 4, 2},
  };
  for (const Case& c : cases) {
    ItemData d;
    d.size = c.size;
    d.x = c.x;
    d.y = c.y;
    // The record is passed by reference and corrected in place, so the checks on x and y have to
    // come after this call.
    const eng::Vec2 p = f.spawner->getSpawnPos(d);
    EXPECT_EQ(d.x, c.cx) << c.size << " " << c.x << "," << c.y;
    EXPECT_EQ(d.y, c.cy) << c.size << " " << c.x << "," << c.y;
    EXPECT_EQ(p, f.NodeCentre(c.cx, c.cy));
  }
  EXPECT_EQ(ItemSpawner::GetAdjustedSpawnPoint(0, 1, 5), 1);
  EXPECT_EQ(ItemSpawner::GetAdjustedSpawnPoint(3, 1, 5), 3);
  EXPECT_EQ(ItemSpawner::GetAdjustedSpawnPoint(9, 1, 5), 5);
  // A negative size turns the margin outward, by the table's rule to columns -3 to 9, so x can
  // stay off the grid. The call then logs an error and returns the origin.
  ItemData off;
  off.size = -3;
  off.x = -5;
  EXPECT_EQ(f.spawner->getSpawnPos(off), eng::Vec2(0, 0));
  EXPECT_TRUE(f.host.log().Contains(eng::LogLevel::Error, "Position was out of grid size: "));
}

// The item's record ends up with the cell really used, not the one asked for, so later readers
// agree with what is on the grid. The log line is written first and still shows 6, 9.
TEST(ItemSpawner, SpawnWritesTheClampBackIntoTheSharedRecord) {
  PlayField f;
  ItemData chosen;
  chosen.type = ItemType::Bomb_2x2;
  chosen.x = 6;
  chosen.y = 9;
  ItemHandler* item = f.spawner->SpawnItem(chosen);
  ASSERT_TRUE(item);
  auto record = item->GetConfig();
  EXPECT_EQ(record->x, 5);
  EXPECT_EQ(record->y, 8);
  EXPECT_EQ(record->spawn, SpawnAlignment::Even);
  // Between columns 4 and 5 and rows 7 and 8.
  EXPECT_EQ(item->gameObject().rectTransform().localPosition().xy(), f.NodeCentre(5, 8) - eng::Vec2(60, 60));
  EXPECT_TRUE(f.host.log().Contains("[ItemSpawner] spawning new item with config: "
                                    R"({"type":1,"size":1,"spawn":0,"x":6,"y":9,"imageUrl":"","itemAdType":-1})"));
  // The centre of cell (5, 8) is (240, 420). An even-sized item is moved back by half a cell, 60
  // on each axis, which gives (180, 360).
  EXPECT_TRUE(f.host.log().Contains("Got Even Spawn index[5][8] at pos: v(180, 360)"));

  ItemData check;
  check.type = ItemType::CheckPt_3x3;
  check.x = 3;
  check.y = 5;
  EXPECT_EQ(check.ToJsonText(), R"({"type":0,"size":1,"spawn":0,"x":3,"y":5,"imageUrl":"","itemAdType":-1})");
  ItemHandler* a = f.spawner->SpawnItem(check);
  ItemHandler* b = f.spawner->SpawnItem(check);
  // Object names are not unique: two spawns from the same record share one, so a name cannot serve
  // as a key for an active item.
  EXPECT_EQ(a->gameObject().name(), "CheckPt_3x3_7");
  EXPECT_EQ(b->gameObject().name(), "CheckPt_3x3_7");
  EXPECT_EQ(f.spawner->ActiveItems().size(), 3u);
  EXPECT_TRUE(dynamic_cast<CheckPoint_3x3*>(a));
}

TEST(ItemSpawner, SponsorAndUnknownTypes) {
  PlayField f;
  f.spawner->SpawnItem(R"({"type":4,"x":2,"y":2})");
  ASSERT_EQ(f.spawner->ActiveItems().size(), 1u);
  EXPECT_NE(dynamic_cast<AdItem_2x2*>(f.spawner->ActiveItems()[0].get()), nullptr);
  f.spawner->DestryoActiveItems();
  f.host.RunFor(1);  // the item and its cookie effect are gone
  // Clearing the log here lets the next check prove that type 7 writes no line at all, not merely
  // no error.
  f.host.log().Clear();
  f.spawner->SpawnItem(R"({"type":7})");
  EXPECT_TRUE(f.host.log().lines().empty());  // no path: nothing, silently
  f.spawner->SpawnItem("not json");
  EXPECT_TRUE(f.host.log().Contains(eng::LogLevel::Error, "Not an item record"));
  // The text is valid JSON but x has the wrong type; the whole record is refused, rather than
  // spawned with a default column.
  f.spawner->SpawnItem(R"({"type":0,"x":"far"})");
  EXPECT_TRUE(f.spawner->ActiveItems().empty());
  // Checked on the parent as well as on the active list, so a refused spawn cannot leave a
  // half-built object behind.
  EXPECT_EQ(f.itemParent->childCount(), 0);
}

// Stands in for the screen that receives reports. It has to be a component so that it can be
// destroyed with its object while the spawner still refers to it.
struct Collector : eng::Component, GameplayItemEvents {
  std::vector<ItemType> collected;
  void OnSpecialItemCollected(ItemType type) override { collected.push_back(type); }
};

TEST(ItemSpawner, ReportsGoToTheScreenWhileItLives) {
  PlayField f;
  eng::GameObject* screen = f.host.CreateObject("Screen");
  auto* collector = screen->AddComponent<Collector>();
  f.spawner->GameplayHandler = collector;
  f.spawner->OnSpecialItemCollected(ItemType::CheckPt_3x3);
  EXPECT_EQ(collector->collected.size(), 1u);
  eng::Destroy(screen);
  // Destruction takes effect with the frame, so the step has to come before the report that must
  // find nobody.
  f.host.Step();
  f.spawner->OnSpecialItemCollected(ItemType::CheckPt_3x3);  // gone: nothing
  f.spawner->TouchedAdItem(ItemAdType::Glimmerhold);
  // The ad report is put off to the next frame: nothing is logged straight after the call, and the
  // line appears after one step.
  EXPECT_FALSE(f.host.log().Contains("Inform backend"));
  f.host.Step();
  EXPECT_TRUE(f.host.log().Contains("Inform backend we touched an ad: Glimmerhold"));
}

}  // namespace
