// The grid's geometry, node names, the warned-node cross and the registries,
// on a play field built as the game screen builds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/gameplay/play_field.h"

namespace {

using play_field::PlayField;

// Seven columns by ten rows of nodes lie 120 apart around the grid's centre, so column c is at x =
// -360 + 120c and row r at y = -540 + 120r. Node (3, 7) is therefore at (0, 300). A node's index
// is column * 10 + row, which also ends its name.
TEST(NodeGrid, PositionsNamesAndIndices) {
  PlayField f;
  EXPECT_EQ(f.nodes->EndPos, eng::Vec2(360, 540));
  struct Case { int c, r; float x, y; const char* name; int index; };
  const Case cases[] = {
      {0, 0, -360, -540, "FingerNode[0][0]_0", 0},
      {6, 9, 360, 540, "FingerNode[6][9]_69", 69},
      {3, 7, 0, 300, "FingerNode[3][7]_37", 37},
      {1, 0, -240, -540, "FingerNode[1][0]_10", 10},
  };
  for (const Case& c : cases) {
    auto p = f.nodes->GetNodePosition(c.c, c.r);
    // Stops the test when there is no position, because the next lines dereference it.
    ASSERT_TRUE(p) << c.name;
    EXPECT_FLOAT_EQ((*p)[0], c.x) << c.name;
    EXPECT_FLOAT_EQ((*p)[1], c.y) << c.name;
    EXPECT_EQ(f.nodes->GetNodeObject(c.c, c.r)->name(), c.name);
    EXPECT_EQ(f.nodes->GetNode(c.c, c.r)->GetNodeIndex(), c.index);
    EXPECT_EQ(f.nodes->GetNodeObject(c.c, c.r)->rectTransform().localPosition().xy(), eng::Vec2(c.x, c.y));
  }
  // Valid columns are 0 to 6 and valid rows 0 to 9. One step outside on either axis gives an empty
  // result, not a clamped position.
  EXPECT_FALSE(f.nodes->GetNodePosition(7, 0));
  EXPECT_FALSE(f.nodes->GetNodePosition(0, 10));
  EXPECT_FALSE(f.nodes->GetNodePosition(-1, 0));
  EXPECT_EQ(f.nodes->GetDistanceBetweenNodes(), eng::Vec2(120, 120));
  // An item n nodes wide spans n spacings less a gap of 20: 1 * 120 - 20 = 100 and 3 * 120 - 20 =
  // 340.
  EXPECT_EQ(f.nodes->GetSpriteSize(1), eng::Vec2(100, 100));
  EXPECT_EQ(f.nodes->GetSpriteSize(3), eng::Vec2(340, 340));
  EXPECT_EQ(f.grid->childCount(), 70 + 2);  // nodes, the item parent and the finger
}

// The cross is n full rows plus n full columns around the node, clipped at the grid's edges, with
// each cell listed once. For n of 3 at (3, 4) that is 3 * 7 row cells and 3 * 10 column cells less
// the 9 shared ones, 42 in all. At corner (0, 0) with n of 2, only row 0 and column 0 remain: 7 +
// 9 = 16.
TEST(NodeGrid, GetWarningNodesTable) {
  PlayField f;
  // The field first holds only the start of the expected list, which pins the order: row cells
  // come column by column, then the cells the columns add.
  struct Case { const char* name; int c, r, n; size_t count; std::vector<int> first; };
  const Case cases[] = {
      {"centre, 3", 3, 4, 3, 42, {3, 4, 5, 13, 14, 15}},
      {"corner (0,0), 2", 0, 0, 2, 16, {0, 10, 20, 30, 40, 50, 60, 1}},
      {"corner (6,9), 5", 6, 9, 5, 42, {7, 8, 9, 17}},
      {"edge (0,5), 1", 0, 5, 1, 16, {5, 15, 25, 35, 45, 55, 65, 0, 1}},
      {"n of 1 at (3,4)", 3, 4, 1, 16, {4, 14, 24, 34, 44, 54, 64, 30}},
      {"n of 0", 3, 4, 0, 0, {}},
      {"n of 2 at (3,4)", 3, 4, 2, 30, {3, 4, 13, 14}},
      {"n of 5 at (3,4)", 3, 4, 5, 60, {2, 3, 4, 5, 6, 12}},
      {"column 7", 7, 0, 1, 0, {}},
      {"row 10", 0, 10, 1, 0, {}},
      {"negative column", -1, 3, 3, 0, {}},
  };
  for (const Case& c : cases) {
    const std::vector<int> got = f.nodes->GetWarningNodes(c.c, c.r, c.n);
    EXPECT_EQ(got.size(), c.count) << c.name;
    // Guards the iterator arithmetic below, which would run past the end of a shorter result.
    ASSERT_GE(got.size(), c.first.size()) << c.name;
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + static_cast<long>(c.first.size())), c.first) << c.name;
    EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), got.size()) << c.name << ": duplicates";
  }
  // Centre, 3: the 21 row cells first, then the columns' remaining 21.
  const std::vector<int> cross = f.nodes->GetWarningNodes(3, 4, 3);
  for (int i = 0; i < 21; ++i) {
    const int row = cross[i] % 10;
    EXPECT_TRUE(row >= 3 && row <= 5) << i;
  }
  for (int i = 21; i < 42; ++i) {
    const int column = cross[i] / 10;
    EXPECT_TRUE(column >= 2 && column <= 4) << i;
  }
  // n of 2 reaches one further down: rows 3 and 4, columns 2 and 3.
  for (int index : f.nodes->GetWarningNodes(3, 4, 2)) {
    const int row = index % 10, column = index / 10;
    // A cell belongs to the cross if either its row or its column matches, so index 3, column 0
    // and row 3, passes by its row alone.
    EXPECT_TRUE(row == 3 || row == 4 || column == 2 || column == 3) << index;
  }
}

// Warnings are counted per node index, so removing one cross must leave the nodes it shares with
// another still warned.
TEST(NodeGrid, TwoWarningsOnOneNodeKeepItWarnedUntilBothGo) {
  PlayField f;
  const std::vector<int> first = f.nodes->GetWarningNodes(3, 4, 3);
  const std::vector<int> second = f.nodes->GetWarningNodes(3, 5, 1);
  f.nodes->AttachWarningBoxes(first);
  f.nodes->AttachWarningBoxes(second);
  // Attaching only changes the registry. The field's loop refreshes node states once a frame, so a
  // step has to come before each state check.
  f.host.Step();
  FingerNode* shared = f.nodes->GetNode(0, 5);  // row 5 lies in both crosses
  ASSERT_EQ(f.nodes->activeWarningBoxes().Count(5), 2);
  EXPECT_EQ(shared->GetNodeState(), NodeState::ItemWarning);
  f.nodes->RemoveWarningBoxes(first);
  f.host.Step();
  EXPECT_EQ(shared->GetNodeState(), NodeState::ItemWarning);
  // Node (0, 3) lies in row 3, which only the first cross covers, so it clears as soon as that
  // cross is removed.
  EXPECT_EQ(f.nodes->GetNode(0, 3)->GetNodeState(), NodeState::Default);
  f.nodes->RemoveWarningBoxes(second);
  f.nodes->RemoveWarningBoxes(second);  // not present any more: skipped
  f.host.Step();
  EXPECT_EQ(shared->GetNodeState(), NodeState::Default);
  EXPECT_TRUE(f.nodes->activeWarningBoxes().empty());
}

// The pulse clock is static and shared by the nodes. PlayField zeroes it, which is why it can be
// expected to start at 0 here.
TEST(NodeGrid, PulseRunsOnlyWhileSomethingIsWarned) {
  PlayField f;
  // A quarter second is exact in binary, so the sums below land on 0.5 and 1.0 without rounding
  // drift.
  f.host.SetFrameTime(0.25);
  f.host.Steps(3);
  EXPECT_FLOAT_EQ(NodeSpawner::sWarningTime, 0);
  f.nodes->AttachWarningBoxes({5});
  f.host.Steps(2);
  EXPECT_FLOAT_EQ(NodeSpawner::sWarningTime, 0.5f);
  EXPECT_FLOAT_EQ(NodeSpawner::GetWarningT(), 0.5f);  // the linear test curve
  f.nodes->RemoveWarningBoxes({5});
  f.host.Steps(3);
  EXPECT_FLOAT_EQ(NodeSpawner::sWarningTime, 0.5f);  // held while nothing is warned
  f.nodes->AttachWarningBoxes({5});
  f.host.Steps(2);
  EXPECT_FLOAT_EQ(NodeSpawner::sWarningTime, 1.0f);  // holds 1 for one frame
  f.host.Step();
  EXPECT_FLOAT_EQ(NodeSpawner::sWarningTime, 0.25f);  // then restarts
  // Every warned node shows the same pulse colour.
  f.nodes->AttachWarningBoxes({0, 69});
  f.host.Step();
  EXPECT_EQ(f.nodes->GetNode(0, 0)->GetHighlightColor(), f.nodes->GetNode(6, 9)->GetHighlightColor());
}

// Attaching a rectangle twice, within one call or across calls, must leave one entry.
TEST(NodeGrid, HitRegistryIsASetAndDropsDestroyedRectangles) {
  PlayField f;
  eng::GameObject* rect = f.grid->CreateChild("Beam");
  rect->rectTransform().SetSizeDelta({100, 100});
  // The beam is a child of the grid, so a node's centre can serve directly as its local position.
  rect->rectTransform().SetLocalPosition(eng::Vec3(f.NodeCentre(2, 2), 0));
  f.nodes->AttachHitBoxes({rect, rect});
  f.nodes->AttachHitBoxes({rect});
  EXPECT_EQ(f.nodes->activeHitBoxes().size(), 1u);
  f.host.Step();
  EXPECT_EQ(f.nodes->GetNode(2, 2)->GetNodeState(), NodeState::ItemHit);
  EXPECT_EQ(f.nodes->GetNode(2, 2)->GetHighlightColor(), f.nodes->GetNode(2, 2)->WeaponColor);
  // Nothing detaches the rectangle from the registry by hand; the entry has to disappear through
  // the per-frame update once the object is gone.
  eng::Destroy(rect);
  f.host.Step();  // destroyed at the end of this frame
  f.host.Step();
  EXPECT_TRUE(f.nodes->activeHitBoxes().empty());
  EXPECT_EQ(f.nodes->GetNode(2, 2)->GetNodeState(), NodeState::Default);
}

}  // namespace
