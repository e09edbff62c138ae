// The grid's count of warnings per node: bombs register the nodes their lasers
// will sweep, and a node stays warned until every bomb that warned it has
// taken its warning back.
#pragma once

#include <array>
#include <vector>

// A multiset of node indices 0..69, kept as a count per node so a node's
// check is one look-up. Main thread only.
class WarningRegistry {
 public:
  static constexpr int kNodeCount = 70;

  // Adds one entry per index (an index already present is counted again).
  // Indices outside the grid are skipped.
  void Attach(const std::vector<int>& indices);
  // Removes one entry per index; an index not present is skipped.
  void Remove(const std::vector<int>& indices);
  bool Contains(int index) const { return index >= 0 && index < kNodeCount && mCounts[index] > 0; }
  int Count(int index) const { return index >= 0 && index < kNodeCount ? mCounts[index] : 0; }
  // Entries in all, duplicates included.
  int size() const { return mTotal; }
  bool empty() const { return mTotal == 0; }
  void Clear();

 private:
  std::array<int, kNodeCount> mCounts{};
  int mTotal = 0;
};
