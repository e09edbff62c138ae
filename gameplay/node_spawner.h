// The play field: builds the 7 by 10 grid of nodes, is the one source of grid
// geometry for the finger and the items, keeps the registries through which
// bombs warn and hit nodes, and updates every node from the finger once a
// frame.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/animation_curve.h"
#include "engine/scene/component.h"
#include "engine/base/gradient.h"
#include "engine/base/math.h"
#include "engine/scene/resources.h"
#include "gameplay/finger_node.h"
#include "gameplay/warning_registry.h"

// Grid space: node (column, row) has index column x 10 + row and lies at
// StartPos + (column, row) * PositionOffset in PositionParent's local space,
// the space the finger, the items and the opponent's finger share.
//
// A component set up by the screen's scene; the screen calls CreateGrid once
// and one UpdateNodes form every frame. Main thread only.
class NodeSpawner : public eng::Component {
 public:
  static constexpr int Max_Columns = 7;
  static constexpr int Max_Rows = 10;
  static constexpr float ItemWarningDuration = 1.0f;

  eng::Ref<eng::GameObject> PositionParent;
  // Carries a FingerNode; its rectangle's size is the node size.
  eng::Prefab PosPrefab;
  eng::Vec2 StartPos{-360, -540};
  eng::Vec2 PositionOffset{120, 120};
  // The last node's position once the grid is built.
  eng::Vec2 EndPos{360, 540};
  float minColorDistance = 300;
  float minFingerDistance = 50;
  eng::AnimationCurve highlightCurve;
  eng::AnimationCurve ItemWarningCurve;
  eng::Color IdleColor{1, 1, 1, 0};
  // Shared with every node, not copied.
  std::shared_ptr<eng::Gradient> PlayerGradient = std::make_shared<eng::Gradient>();

  // The warning pulse, shared by every grid.
  static inline float sWarningTime = 0;
  static inline float sWarningT = 0;

  // Builds the nodes under PositionParent; a second call starts from empty
  // registries and builds a second set.
  void CreateGrid();
  // One finger: the pulse, then every node (highlight, grip line, warning,
  // hit, colour), column by column.
  void UpdateNodes(eng::Vec2 finger, const std::vector<eng::Vec2>& corners);
  // Two fingers (battle): the same with the two-finger node steps.
  void UpdateNodes(eng::Vec2 own, const std::vector<eng::Vec2>& ownCorners, eng::Vec2 other,
                   const std::vector<eng::Vec2>& otherCorners);

  // {7, 10}: columns, rows.
  static std::array<int, 2> GetGridSize() { return {Max_Columns, Max_Rows}; }
  // The node's local position; nullopt outside the built grid.
  std::optional<std::array<float, 2>> GetNodePosition(int column, int row) const;
  // PositionOffset x (n - 1) + the node template's size.
  eng::Vec2 GetSpriteSize(int n) const;
  // Node (1, 1) minus node (0, 0); (0, 0) on a grid too small to have them.
  eng::Vec2 GetDistanceBetweenNodes() const;
  // The n rows through `row` in every column, then the n columns through
  // `column` in every row, each index once. Empty for a cell off the grid
  // or n of 0 or less. For even n the band reaches one further down.
  std::vector<int> GetWarningNodes(int column, int row, int n) const;

  void AttachWarningBoxes(const std::vector<int>& indices) { mActiveWarningBoxes.Attach(indices); }
  void RemoveWarningBoxes(const std::vector<int>& indices) { mActiveWarningBoxes.Remove(indices); }
  // Adds each rectangle not yet registered.
  void AttachHitBoxes(const std::vector<eng::Ref<eng::GameObject>>& rects);
  // Removes each registered rectangle.
  void RemoveHitBoxes(const std::vector<eng::Ref<eng::GameObject>>& rects);
  static float GetWarningT() { return sWarningT; }

  // The built grid, for the screens and tests; nullptr outside it.
  FingerNode* GetNode(int column, int row) const;
  eng::GameObject* GetNodeObject(int column, int row) const;
  const WarningRegistry& activeWarningBoxes() const { return mActiveWarningBoxes; }
  const std::vector<eng::Ref<eng::GameObject>>& activeHitBoxes() const { return mActiveHitBoxes; }

 private:
  void UpdateWarningPulse();
  template <class PerNode>
  void ForEachNode(PerNode&& step);

  std::vector<std::vector<eng::Ref<eng::GameObject>>> mNodeObjects;
  std::vector<std::vector<eng::Ref<FingerNode>>> mNodes;
  std::vector<eng::Ref<eng::GameObject>> mActiveHitBoxes;
  WarningRegistry mActiveWarningBoxes;
  eng::Vec2 mNodeSize{};
};
