// The per-world UI machinery: reads the frame's input, routes pointer presses
// and clicks to the widgets under them, and lays out every canvas each frame.
#pragma once

#include <array>
#include <vector>

#include "engine/base/math.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/ref.h"

namespace eng {

class Camera;
class Canvas;
class GameObject;
class Selectable;
class World;

// One per world, installed once by the app (and by tests) before the first
// frame; owned by the world's frame hooks and gone with the world. Main
// thread only.
//
// Input phase (after hooks added earlier, such as the window's event pump):
// Input::NewFrame(), then pointer routing for every touch that began, ended
// or was cancelled this frame. A press goes to the topmost raycast target
// under it: root canvases by sortingOrder (highest first; on a tie the one
// enabled later), within a canvas later siblings before earlier ones and
// children before their parent. Graphics with raycastTarget off, or under a
// canvas group that does not block raycasts, are passed through. Pressing
// also moves the selection to the nearest interactable Selectable at or
// above the hit (or clears it).
// Layout phase: every root canvas is placed (Canvas::UpdatePlacement), then
// its branch laid out (LayoutRebuilder).
class UiSystem {
 public:
  // Installs the hooks on `world` and resets Input; a second call for the
  // same world returns the first system.
  static UiSystem& Install(World& world);
  // The system of the current world, or nullptr.
  static UiSystem* Current();
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The topmost raycast target under `screenPoint`, or nullptr; `camera`
  // (when given) receives the camera of its canvas.
  GameObject* Raycast(Vec2 screenPoint, Camera** camera = nullptr);

  Selectable* selected() const { return mSelected.get(); }
  // Deselects the old selection and selects `selectable` (nullptr: none).
  void SetSelected(Selectable* selectable);

  // The two phases' work; the hooks call them.
  void ProcessInput();
  void RunLayout();

 private:
  explicit UiSystem(World& world) : mWorld(&world) {}
  void Press(int pointerId, Vec2 position);
  void Release(int pointerId, Vec2 position, bool mayClick);

  struct Pointer {
    int id = -1;  // -1: free
    Ref<GameObject> press;
    Ref<GameObject> clickTarget;
    Ref<Camera> camera;
    Vec2 pressPosition{};
  };
  static constexpr int kMaxPointers = 10;

  World* mWorld;
  std::array<Pointer, kMaxPointers> mPointers{};
  std::vector<Canvas*> mSorted;
  Ref<Selectable> mSelected;
};

}  // namespace eng
