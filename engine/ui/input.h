// Touches, the mouse, the back key and typed text, as the game reads them
// once a frame. The window code (and tests) feed events in; they show up in
// the next frame's input phase and last exactly that frame.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are in screen pixels with
// the origin at the BOTTOM LEFT of the screen.
struct Touch {
  int fingerId = 0;
  Vec2 position{};
  Vec2 deltaPosition{};  // moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { None, Escape, Return, Backspace, Count };

// Static input state of the current frame, plus the feeding side used by the
// platform and tests. Main thread only.
//
// A touch lives from the frame it began until the frame it ended or was
// cancelled (it is reported in that frame, then gone); in between it is
// Moved on frames it moved and Stationary otherwise. A touch that begins and
// ends between two frames still shows Began for one frame and Ended the next.
// On desktop the left mouse button is the touch with finger id 0, and the
// mouse position follows the first touch while one is down.
class Input {
 public:
  Input() = delete;

  static int touchCount();
  // The touch at `index` (0 .. touchCount()-1); a default touch, with an
  // error logged, outside that range.
  static Touch GetTouch(int index);

  // Button 0 only (the primary pointer: on a phone, the first touch).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels, bottom-left origin; keeps its last value when no pointer is down.
  static Vec3 mousePosition();

  // Pressed this frame. KeyCode::Escape is the phone's back key.
  static bool GetKeyDown(KeyCode key);
  // Characters typed this frame, in order; '\b' is a backspace, '\n' or '\r'
  // a return. Empty on most frames.
  static const std::string& inputString();

  // --- feeding: each takes effect at the next NewFrame ---
  static void InjectTouch(int fingerId, TouchPhase phase, Vec2 position);
  // Left button pressed or released at `position` (finger id 0).
  static void InjectMouseButton(bool down, Vec2 position);
  // The pointer moved (a drag of finger 0 while the button is held).
  static void InjectMouseMove(Vec2 position);
  static void InjectKeyDown(KeyCode key);
  static void InjectBack() { InjectKeyDown(KeyCode::Escape); }
  static void InjectText(std::string_view text);
  // The engine's bottom-left y for a window y counted down from the top
  // (SDL's convention), for a screen Screen::height() pixels high.
  static float BottomLeftY(float topLeftY);

  // --- a modal panel holding the pointer and the keys ---
  // While held, touches that were down when the hold began or that begin
  // during it belong to the modal panel until they end: touchCount, GetTouch
  // and the mouse buttons leave them out, as the phone's own dialogs take
  // the screen's touches. Keys and typed text of a frame in which the hold
  // was on at any moment are left out too (inputString is empty), so the
  // key that answers a dialog does not also reach the screen beneath. The
  // mouse position still follows the pointer.
  static void SetHeldByModal(bool held);
  static bool heldByModal();
  // Every touch, held or not: what the UI system routes (and so what the
  // modal panel's buttons hear).
  static int rawTouchCount();
  static Touch GetRawTouch(int index);
  // Pressed this frame, whether or not the keys are held.
  static bool GetRawKeyDown(KeyCode key);

  // Makes what was fed since the last call this frame's state. Called once a
  // frame at the start of the input phase (the UI system does it).
  static void NewFrame();
  // Forgets all state, pending events and the hold (a new world starts clean).
  static void Reset();
};

}  // namespace eng
