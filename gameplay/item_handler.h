// The base of every grid item component: what the spawner calls to set an
// item up, place it and test it against the finger once a frame.
#pragma once

#include <memory>

#include "engine/base/animation_curve.h"
#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "gameplay/item_data.h"

class ItemSpawner;
class NodeSpawner;

// The record is shared: the spawner keeps writing the placed cell into the
// same ItemData after Setup, and the item reads it when it needs the final
// cell. Items hold their spawner and grid by weak handle. Main thread only.
class ItemHandler : public eng::Component {
 public:
  // Stores what the item needs and starts its life (or prepares to).
  virtual void Setup(std::shared_ptr<ItemData> config, ItemSpawner* spawner, NodeSpawner* grid) = 0;
  // Once a frame with the finger's hit rectangle (may be null).
  virtual void UpdateItem(eng::GameObject* fingerHitBox) = 0;
  // The size of the item's hit rectangle.
  virtual eng::Vec2 GetImageSize() const = 0;
  // The item's record, after forcing the fields its class fixes.
  virtual std::shared_ptr<ItemData> GetConfig() = 0;
  // Called once the spawner has placed the item; nothing by default.
  virtual void ApplyFinalItemConfig(std::shared_ptr<ItemData> /*config*/) {}
};

// What an item's spawner reports to its gameplay screen. The game screens
// implement it; the spawner holds the screen by weak handle.
class GameplayItemEvents {
 public:
  virtual ~GameplayItemEvents() = default;
  virtual void OnSpecialItemCollected(ItemType type) = 0;
};

// Shows the whole seconds left of an item's countdown, `progress` (0..1) of
// the way through `duration`; the label is written only when its text changes.
void ShowCountDownSeconds(const eng::Ref<eng::TextLabel>& label, float duration, float progress);

// An item's fade-in: `group` goes from clear to shown along `curve` over
// `duration` seconds of game time, one step a frame, and ends fully shown.
// The group may go at any time; the fade then simply runs out.
eng::Routine FadeItemIn(eng::Ref<eng::CanvasGroup> group, eng::AnimationCurve curve, float duration);
