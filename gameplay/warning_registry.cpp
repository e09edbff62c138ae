// Counting warnings per node.
#include "gameplay/warning_registry.h"

// Changes each node's count and the shared total together, so the total stays the sum of the
// counts and no count drops below zero.
void WarningRegistry::Attach(const std::vector<int>& indices) {
  for (int i : indices) {
    if (i < 0 || i >= kNodeCount) continue;
    ++mCounts[i];
    ++mTotal;
  }
}

void WarningRegistry::Remove(const std::vector<int>& indices) {
  for (int i : indices) {
    if (i < 0 || i >= kNodeCount || mCounts[i] == 0) continue;
    --mCounts[i];
    --mTotal;
  }
}

void WarningRegistry::Clear() {
  mCounts.fill(0);
  mTotal = 0;
}
