// The endless news ticker: a row of copies of one text item scrolls across
// the screen, and a copy that leaves on the left comes back on the right
// with the store's current ticker message.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/resources.h"
#include "engine/scene/routine.h"
#include "engine/ui/text_label.h"

// Widths are in NewsTickerParent's local units; an item's x is its pivot's.
// The row is laid out once at start; each frame every item moves by
// Direction x Speed x 60 units a second, and one whose x falls below the
// left bound shows the store's current message and re-enters at the end of
// the frame at the right. When the last item leaves, a new message is drawn
// (PlayerDataManager::RequestActiveMsg), so a new message starts at the last
// item and the others take it up as they pass the left edge. Only x is
// tested: a ticker moving right never recycles. Main thread only.
class NewsTickerText : public eng::Component {
 public:
  eng::Prefab NewsTickerPrefab;
  eng::Ref<eng::GameObject> NewsTickerParent;
  float Speed = 1;
  std::string NewsText = "WIN 100";
  int NumberOfItems = 5;
  eng::Vec3 Direction{-1, 0, 0};

  const std::vector<eng::Ref<eng::GameObject>>& items() const { return mItems; }
  float leftBound() const { return mLeftBound; }
  float rightBound() const { return mRightBound; }
  eng::Vec3 spawnPoint() const { return mSpawnPoint; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void RecalculateBounds();
  void LayoutItems();
  void RequestNextMessage();
  eng::Routine RespawnObject(size_t index, eng::Vec3 oldSpawnPoint);
  static float Width(const eng::GameObject& item);
  static void Rebuild(eng::GameObject& item);

  std::vector<eng::Ref<eng::GameObject>> mItems;
  std::vector<eng::Ref<eng::TextLabel>> mItemLabels;
  eng::Vec3 mSpawnPoint{0, 0, 0};
  float mLeftBound = -1000;
  float mRightBound = 1000;
  float mSpacing = 100;
};
