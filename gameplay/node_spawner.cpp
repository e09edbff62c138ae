// Building the grid, its geometry, its registries and the per-frame node pass.
#include "gameplay/node_spawner.h"

#include <algorithm>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

// Builds the grid as two parallel column-by-row tables, one of objects and one of their FingerNode
// components, and answers questions about positions, sizes and warning bands. CreateGrid has to
// run first: until then node lookups give nullptr or nullopt, the node size is zero and the
// per-frame pass visits nothing. Warned indices and hit rectangles collect in two registries
// between frames; each UpdateNodes call moves the shared pulse on and then shows both registries
// to every node.
void NodeSpawner::CreateGrid() {
  mNodeObjects.clear();
  mNodes.clear();
  mActiveHitBoxes.clear();
  mActiveWarningBoxes.Clear();
  int index = 0;
  for (int c = 0; c < Max_Columns; ++c) {
    const float x = StartPos.x + c * PositionOffset.x;
    std::vector<eng::Ref<eng::GameObject>> objects;
    std::vector<eng::Ref<FingerNode>> nodes;
    for (int r = 0; r < Max_Rows; ++r, ++index) {
      const float y = StartPos.y + r * PositionOffset.y;
      eng::GameObject* object = eng::Resources::Instantiate(PosPrefab, PositionParent.get());
      if (!object) {
        eng::Log::Error("[NodeSpawner] The node template built nothing");
        continue;
      }
      object->SetName("FingerNode[" + std::to_string(c) + "][" + std::to_string(r) + "]_" + std::to_string(index));
      EndPos = {x, y};
      object->rectTransform().SetLocalPosition(eng::Vec3(x, y, 0));
      // The first node stands for all of them: its rectangle gives the size that GetSpriteSize
      // adds.
      if (index == 0) mNodeSize = object->rectTransform().rect().size();
      FingerNode* node = object->GetComponent<FingerNode>();
      if (node) node->SetupNode(index, {x, y}, IdleColor, PlayerGradient, minColorDistance, minFingerDistance);
      object->SetActive(true);
      objects.emplace_back(object);
      // Pushed even when the template carries no FingerNode, so both tables keep the same row
      // numbers. Readers of mNodes must therefore expect null entries.
      nodes.emplace_back(node);
    }
    mNodeObjects.push_back(std::move(objects));
    mNodes.push_back(std::move(nodes));
  }
}

void NodeSpawner::UpdateWarningPulse() {
  // With no warned node the time and the value stand still, and the next warning carries on from
  // there.
  if (mActiveWarningBoxes.empty()) return;
  // The reset comes one frame after the clamp below reached 1, so the curve is also evaluated at
  // its very end. Frames of 0.4 s give 0.4, 0.8, 1, 0.4.
  if (sWarningTime >= 1) sWarningTime = 0;
  sWarningTime = std::min(1.0f, sWarningTime + static_cast<float>(eng::Time::deltaTime()));
  sWarningT = ItemWarningCurve.Evaluate(sWarningTime);
}

template <class PerNode>
void NodeSpawner::ForEachNode(PerNode&& step) {
  for (auto& column : mNodes) {
    for (auto& ref : column) {
      if (FingerNode* node = ref.get()) step(*node);
    }
  }
}

void NodeSpawner::UpdateNodes(eng::Vec2 finger, const std::vector<eng::Vec2>& corners) {
  // Runs before the nodes so that GetWarningT already holds this frame's value while they update.
  UpdateWarningPulse();
  ForEachNode([&](FingerNode& node) {
    node.UpdateNode(finger, highlightCurve);
    node.UpdateGripAnimation(corners);
    node.CheckItemWarningOverlay(mActiveWarningBoxes);
    node.CheckItemOverlay(mActiveHitBoxes);
    node.UpdateHighligtColor();
  });
}

void NodeSpawner::UpdateNodes(eng::Vec2 own, const std::vector<eng::Vec2>& ownCorners, eng::Vec2 other,
                              const std::vector<eng::Vec2>& otherCorners) {
  UpdateWarningPulse();
  ForEachNode([&](FingerNode& node) {
    node.UpdateNode(own, other, highlightCurve);
    node.UpdateGripAnimation(ownCorners, otherCorners);
    node.CheckItemWarningOverlay(mActiveWarningBoxes);
    node.CheckItemOverlay(mActiveHitBoxes);
    node.UpdateHighligtColor();
  });
}

// The bounds come from the built tables, not from Max_Columns and Max_Rows, so a call before
// CreateGrid gets nullptr. An entry inside the bounds can still be null.
FingerNode* NodeSpawner::GetNode(int column, int row) const {
  if (column < 0 || column >= static_cast<int>(mNodes.size())) return nullptr;
  const auto& col = mNodes[column];
  if (row < 0 || row >= static_cast<int>(col.size())) return nullptr;
  return col[row].get();
}

eng::GameObject* NodeSpawner::GetNodeObject(int column, int row) const {
  if (column < 0 || column >= static_cast<int>(mNodeObjects.size())) return nullptr;
  const auto& col = mNodeObjects[column];
  if (row < 0 || row >= static_cast<int>(col.size())) return nullptr;
  return col[row].get();
}

std::optional<std::array<float, 2>> NodeSpawner::GetNodePosition(int column, int row) const {
  const FingerNode* node = GetNode(column, row);
  if (!node) return std::nullopt;
  const eng::Vec2 p = node->GetBtnPos();
  return std::array<float, 2>{p.x, p.y};
}

// Spans n nodes from outer edge to outer edge: with the default offset, n = 3 gives 240 plus the
// node size on each axis, and n = 1 just the node size.
eng::Vec2 NodeSpawner::GetSpriteSize(int n) const { return PositionOffset * static_cast<float>(n - 1) + mNodeSize; }

eng::Vec2 NodeSpawner::GetDistanceBetweenNodes() const {
  if (mNodes.size() < 3 || mNodes[1].size() < 3) return {};
  const auto a = GetNodePosition(0, 0);
  const auto b = GetNodePosition(1, 1);
  if (!a || !b) return {};
  return {(*b)[0] - (*a)[0], (*b)[1] - (*a)[1]};
}

// The band starts n / 2 before the centre: n = 3 at row 4 covers rows 3 to 5, n = 2 covers rows 3
// and 4. Cells beyond an edge are dropped, not shifted inwards. For (3, 4) with n = 1 the row
// gives 4, 14, up to 64, then the column adds 30 to 39 without 34, 16 indices in all.
std::vector<int> NodeSpawner::GetWarningNodes(int column, int row, int n) const {
  std::vector<int> out;
  if (column < 0 || row < 0 || column >= Max_Columns || row >= Max_Rows || n <= 0) return out;
  const int a = n > 1 ? n / 2 : 0;
  // Marks cells already listed, since the row band and the column band cross.
  std::array<bool, Max_Columns * Max_Rows> taken{};
  auto add = [&](int c, int r) {
    const int index = c * Max_Rows + r;
    if (!taken[index]) {
      taken[index] = true;
      out.push_back(index);
    }
  };
  for (int k = 0; k < Max_Columns; ++k) {
    for (int j = 0; j < n; ++j) {
      const int r = row - a + j;
      if (r >= 0 && r < Max_Rows) add(k, r);
    }
  }
  for (int k = 0; k < Max_Rows; ++k) {
    for (int j = 0; j < n; ++j) {
      const int c = column - a + j;
      if (c >= 0 && c < Max_Columns) add(c, k);
    }
  }
  return out;
}

void NodeSpawner::AttachHitBoxes(const std::vector<eng::Ref<eng::GameObject>>& rects) {
  for (const auto& r : rects) {
    if (!r) continue;
    if (std::find(mActiveHitBoxes.begin(), mActiveHitBoxes.end(), r) == mActiveHitBoxes.end()) {
      mActiveHitBoxes.push_back(r);
    }
  }
}

void NodeSpawner::RemoveHitBoxes(const std::vector<eng::Ref<eng::GameObject>>& rects) {
  for (const auto& r : rects) {
    if (!r) continue;
    std::erase(mActiveHitBoxes, r);
  }
}
