// What a tap or click tells the component it lands on, and the interfaces a
// component implements to hear of presses, releases and clicks.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace eng {

class Camera;
class GameObject;

// One pointer (a finger, or the mouse) at the moment of an event.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{};       // pixels, bottom-left origin
  Vec2 pressPosition{};  // where it went down
  // The object under the pointer now (the topmost raycast target), if any.
  Ref<GameObject> hit;
  // The object that took the press.
  Ref<GameObject> pointerPress;
  // The camera of the canvas that was hit at the press (nullptr: overlay).
  Ref<Camera> pressEventCamera;
};

// Implemented next to Component by game components that react to pointers.
// Events go to the nearest object, from the hit one up, that has an active,
// enabled component implementing the interface; every such component on that
// object is called.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Called on the object that took the press, wherever the pointer is released.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Called when the pointer is released over the same click handler it went
// down on (a cancelled touch never clicks).
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace eng
