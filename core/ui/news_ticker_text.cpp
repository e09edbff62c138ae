// The news ticker's row: laid out once, then moved and recycled each frame.
#include "core/ui/news_ticker_text.h"

#include "core/data/player_data_manager.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

// Builds a row of item copies, measures it and then keeps it scrolling by recycling. Start fills
// mItems; RecalculateBounds has to run before LayoutItems, which places the row from the left
// bound. Update moves the items and hands one that has passed that bound to RespawnObject, which
// waits for the end of the frame, measures the row afresh and puts the item back on the right.
// Without a parent or prefab mItems stays empty and Update moves nothing.
void NewsTickerText::Start() {
  NewsText = PlayerDataManager::GetActiveMsg();
  eng::GameObject* parent = NewsTickerParent.get();
  if (!parent || !NewsTickerPrefab) {
    eng::Log::Error("[NewsTickerText] No item template or parent set on " + gameObject().name());
    return;
  }
  for (int i = 0; i < NumberOfItems; ++i) {
    eng::GameObject* item = eng::Resources::Instantiate(NewsTickerPrefab, parent);
    if (!item) continue;
    item->rectTransform().SetLocalPosition({0, 0, 0});
    if (auto* label = item->GetComponentInChildren<eng::TextLabel>(true)) {
      label->text = NewsText;
      mItemLabels.emplace_back(label);
    }
    item->SetActive(true);
    // Rebuilt here so that Width sees the new text's size when RecalculateBounds measures the row.
    Rebuild(*item);
    mItems.emplace_back(item);
  }
  RecalculateBounds();
  LayoutItems();
}

void NewsTickerText::Update() {
  const float step = Speed * static_cast<float>(eng::Time::deltaTime()) * 60.0f;
  for (size_t i = 0; i < mItems.size(); ++i) {
    eng::GameObject* item = mItems[i].get();
    if (!item) continue;
    eng::RectTransform& rect = item->rectTransform();
    rect.SetLocalPosition(rect.localPosition() + Direction * step);
    if (rect.localPosition().x >= mLeftBound) continue;
    if (i + 1 == mItems.size()) {
      RequestNextMessage();
      eng::Log::Info("News ticket assigned text: " + NewsText);
    }
    if (auto* label = item->GetComponentInChildren<eng::TextLabel>(true)) label->text = PlayerDataManager::GetActiveMsg();
    Rebuild(*item);
    // The spawn point is handed over as it stands now, because RespawnObject overwrites
    // mSpawnPoint before it compares the two.
    StartRoutine(RespawnObject(i, mSpawnPoint));
  }
}

// Five items 300 wide with a spacing of 100 make 5 x 400 = 2000: bounds -1000 and 1000, spawn
// point 1100. Items that are gone add nothing.
void NewsTickerText::RecalculateBounds() {
  float width = 0;
  for (const auto& ref : mItems) {
    if (const eng::GameObject* item = ref.get()) width += Width(*item) + mSpacing;
  }
  mLeftBound = -width / 2;
  mRightBound = width / 2;
  mSpawnPoint = {width / 2 + mSpacing, 0, 0};
}

void NewsTickerText::LayoutItems() {
  float x = mLeftBound;
  for (const auto& ref : mItems) {
    eng::GameObject* item = ref.get();
    if (!item) continue;
    item->rectTransform().SetLocalPosition({x, 0, 0});
    x += Width(*item) + mSpacing;
  }
}

void NewsTickerText::RequestNextMessage() {
  PlayerDataManager::RequestActiveMsg();
  NewsText = PlayerDataManager::GetActiveMsg();
}

eng::Routine NewsTickerText::RespawnObject(size_t index, eng::Vec3 oldSpawnPoint) {
  co_await eng::EndOfFrame();
  // The item's new text may have changed its width, and so the row's.
  RecalculateBounds();
  if (index >= mItems.size()) co_return;
  eng::GameObject* item = mItems[index].get();
  if (!item) co_return;
  // The point farther right wins: if shorter text pulls the spawn point in from 1100 to 950, this
  // item still enters at 1100.
  item->rectTransform().SetLocalPosition(oldSpawnPoint.x > mSpawnPoint.x ? oldSpawnPoint : mSpawnPoint);
}

float NewsTickerText::Width(const eng::GameObject& item) { return item.rectTransform().rect().width; }

void NewsTickerText::Rebuild(eng::GameObject& item) { eng::LayoutRebuilder::ForceRebuildLayoutImmediate(item.rectTransform()); }
