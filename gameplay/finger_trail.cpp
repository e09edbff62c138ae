// The opponent finger's trail.
#include "gameplay/finger_trail.h"

#include "engine/scene/time.h"

// Records the marker's position in a ring once a frame and reads it back at earlier times to place
// the dots. mHead starts at -1, so the new sample must be stored before PositionAt looks at the
// newest slot. Once the ring is full the oldest sample is overwritten. Without a marker nothing is
// recorded and the dots stay as they are.
void FingerTrail::Update() {
  const eng::GameObject* marker = Marker.get();
  if (marker == nullptr) return;
  const eng::Vec3 p = marker->rectTransform().localPosition();
  const double now = eng::Time::time();
  mHead = (mHead + 1) % static_cast<int>(mHistory.size());
  mHistory[mHead] = {now, {p.x, p.y}};
  if (mCount < static_cast<int>(mHistory.size())) ++mCount;

  const eng::Image* image = MarkerImage.get();
  const bool shown = image == nullptr || image->enabled();
  for (size_t i = 0; i < Dots.size(); ++i) {
    eng::GameObject* dot = Dots[i].get();
    if (dot == nullptr) continue;
    const eng::Vec2 at = PositionAt(now - DotSpacing * static_cast<double>(i + 1));
    const bool visible = shown && eng::Vec2::Distance(at, {p.x, p.y}) > HideDistance;
    if (dot->activeSelf() != visible) dot->SetActive(visible);
    if (!visible) continue;
    const eng::Vec3 old = dot->rectTransform().localPosition();
    if (old.x != at.x || old.y != at.y) dot->rectTransform().SetLocalPosition(eng::Vec3(at.x, at.y, old.z));
  }
}

eng::Vec2 FingerTrail::PositionAt(double time) const {
  const int size = static_cast<int>(mHistory.size());
  const Sample* newer = &mHistory[mHead];
  for (int k = 1; k < mCount; ++k) {
    // Adding size keeps the index from going negative: head 2 and k 5 give slot 61.
    const Sample& older = mHistory[(mHead - k + size) % size];
    if (older.time <= time) {
      const double span = newer->time - older.time;
      // Samples at 1.00 and 1.02 asked for 1.015 give 0.75 of the way to the newer.
      const float f = span > 0 ? static_cast<float>((time - older.time) / span) : 0.0f;
      return eng::Lerp(older.position, newer->position, f);
    }
    newer = &older;
  }
  return newer->position;
}
