// The per-frame input state and the queue between the platform and a frame.
#include "engine/ui/input.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/screen.h"

namespace eng {
namespace {

struct TouchEvent {
  int fingerId;
  TouchPhase phase;
  Vec2 position;
};

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

struct State {
  std::vector<Touch> touches;      // every touch of this frame
  std::vector<Touch> gameTouches;  // those the modal panel does not hold
  std::vector<int> heldIds;        // fingers that belong to the modal panel
  bool held = false;
  bool keysHeldThisFrame = false;
  std::vector<TouchEvent> pending;
  std::vector<TouchEvent> carried;
  std::vector<int> deferredIds;
  std::bitset<kKeyCount> keysPending;
  std::bitset<kKeyCount> keysDown;
  std::string textPending;
  std::string text;
  Vec2 mouse{};
  Vec2 mousePending{};
  bool mouseHeld = false;  // the feeding side's view of the left button

  State() {
    touches.reserve(10);
    gameTouches.reserve(10);
    heldIds.reserve(10);
    pending.reserve(32);
    carried.reserve(32);
    deferredIds.reserve(10);
  }
};

State& S() {
  static State state;
  return state;
}

Touch* FindTouch(int fingerId) {
  for (Touch& t : S().touches) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

bool Finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

bool IsHeld(int fingerId) {
  const std::vector<int>& ids = S().heldIds;
  return std::find(ids.begin(), ids.end(), fingerId) != ids.end();
}

// The game's view of this frame: every touch the modal panel does not hold.
void SplitTouches() {
  State& s = S();
  if (s.held) {
    for (const Touch& t : s.touches) {
      if (!IsHeld(t.fingerId)) s.heldIds.push_back(t.fingerId);
    }
  }
  s.gameTouches.clear();
  for (const Touch& t : s.touches) {
    if (!IsHeld(t.fingerId)) s.gameTouches.push_back(t);
  }
}

// Applies one event to this frame's touches; false when it has to wait for
// the next frame (an end right after a begin, so both are seen).
bool Apply(const TouchEvent& e) {
  Touch* t = FindTouch(e.fingerId);
  if (Finished(e.phase)) {
    if (!t || Finished(t->phase)) return true;  // an end for no touch: nothing to end
    if (t->phase == TouchPhase::Began) return false;
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    t->phase = e.phase;
    return true;
  }
  if (!t) {
    // A move without a begin still starts a touch, so a lost event cannot
    // leave a finger the game never hears of.
    S().touches.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began});
    return true;
  }
  if (Finished(t->phase)) return false;  // a new touch with a reused id: next frame
  if (e.position == t->position) return true;
  t->deltaPosition += e.position - t->position;
  t->position = e.position;
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  return true;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().gameTouches.size()); }

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range");
    return {};
  }
  return S().gameTouches[index];
}

int Input::rawTouchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetRawTouch(int index) {
  if (index < 0 || index >= rawTouchCount()) {
    Log::Error("Input.GetRawTouch: index " + std::to_string(index) + " out of range");
    return {};
  }
  return S().touches[index];
}

bool Input::GetMouseButton(int button) {
  const auto& touches = S().gameTouches;
  return button == 0 && !touches.empty() && !Finished(touches.front().phase);
}

bool Input::GetMouseButtonDown(int button) {
  const auto& touches = S().gameTouches;
  return button == 0 && !touches.empty() && touches.front().phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) {
  const auto& touches = S().gameTouches;
  return button == 0 && !touches.empty() && Finished(touches.front().phase);
}

Vec3 Input::mousePosition() { return Vec3(S().mouse, 0); }

bool Input::GetKeyDown(KeyCode key) { return !S().keysHeldThisFrame && GetRawKeyDown(key); }

bool Input::GetRawKeyDown(KeyCode key) {
  const int k = static_cast<int>(key);
  return k > 0 && k < kKeyCount && S().keysDown[k];
}

const std::string& Input::inputString() {
  static const std::string kNone;
  return S().keysHeldThisFrame ? kNone : S().text;
}

void Input::SetHeldByModal(bool held) {
  State& s = S();
  s.held = held;
  s.keysHeldThisFrame = s.keysHeldThisFrame || held;
  SplitTouches();
}

bool Input::heldByModal() { return S().held; }

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 position) {
  S().pending.push_back(TouchEvent{fingerId, phase, position});
}

void Input::InjectMouseButton(bool down, Vec2 position) {
  S().mouseHeld = down;
  S().mousePending = position;
  InjectTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, position);
}

void Input::InjectMouseMove(Vec2 position) {
  S().mousePending = position;
  if (S().mouseHeld) InjectTouch(0, TouchPhase::Moved, position);
}

void Input::InjectKeyDown(KeyCode key) {
  const int k = static_cast<int>(key);
  if (k > 0 && k < kKeyCount) S().keysPending[k] = true;
}

void Input::InjectText(std::string_view text) { S().textPending.append(text); }

float Input::BottomLeftY(float topLeftY) { return static_cast<float>(Screen::height()) - topLeftY; }

void Input::NewFrame() {
  State& s = S();
  std::erase_if(s.heldIds, [&s](int id) {
    for (const Touch& t : s.touches) {
      if (t.fingerId == id) return Finished(t.phase);
    }
    return true;
  });
  std::erase_if(s.touches, [](const Touch& t) { return Finished(t.phase); });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  s.carried.clear();
  s.deferredIds.clear();
  for (const TouchEvent& e : s.pending) {
    const bool waiting = std::find(s.deferredIds.begin(), s.deferredIds.end(), e.fingerId) != s.deferredIds.end();
    if (waiting || !Apply(e)) {
      s.carried.push_back(e);
      if (!waiting) s.deferredIds.push_back(e.fingerId);
    }
  }
  s.pending.swap(s.carried);
  s.mouse = s.touches.empty() ? s.mousePending : s.touches.front().position;
  if (!s.touches.empty()) s.mousePending = s.mouse;
  s.keysDown = s.keysPending;
  s.keysPending.reset();
  s.text.swap(s.textPending);
  s.textPending.clear();
  s.keysHeldThisFrame = s.held;
  SplitTouches();
}

void Input::Reset() {
  State& s = S();
  s.touches.clear();
  s.gameTouches.clear();
  s.heldIds.clear();
  s.held = false;
  s.keysHeldThisFrame = false;
  s.pending.clear();
  s.carried.clear();
  s.keysPending.reset();
  s.keysDown.reset();
  s.textPending.clear();
  s.text.clear();
  s.mouse = s.mousePending = {};
  s.mouseHeld = false;
}

}  // namespace eng
