// Drives the game's live UI as a player would, for journey tests: finds a
// control the player can see and press, taps it through the input layer at
// its place on the screen, and waits (by the wall clock) for a screen or a
// condition while the frames run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/app/state.h"
#include "core/app/state_manager.h"
#include "engine/base/math.h"
#include "engine/base/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/scene/test_host.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"

namespace test {

// Works on the test host's world; needs the UI system installed on it
// (eng::UiSystem::Install) and a screen size set (eng::Screen::SetSize).
// Main thread only. Holds no pointer into the world between calls.
//
// A control is pressable when all of these hold, which is what a player
// meets: its object is active and the control enabled and interactable
// (canvas groups above included); it is seen (the combined alpha of its
// graphic and the canvas groups above is above kMinVisibleAlpha, or, for a
// transparent control laid over a drawing of itself such as a code field
// under its digit boxes, some graphic that clear lies within its rectangle); its
// centre lies on the screen; and a tap there reaches it, that is the UI's
// raycast at that point hits the control's object or something under it
// (nothing, such as a loading overlay or a panel, covers it).
//
// A control is named by its object's name or by its caption (the text of an
// active label on or under it, compared without case and surrounding blanks).
// Names and captions are the scene's own, so a test reads like the screen.
//
// Waits step the host's frames (on its test clock) and give real transfers a
// moment between frames, until the condition holds or a WALL-CLOCK deadline
// passes, never a count of frames: a slow machine is slower, not red.
class UiDriver {
 public:
  static constexpr float kMinVisibleAlpha = 0.1f;
  static constexpr double kDefaultDeadlineSeconds = 60;
  // The finger the taps use; 0 is left to the game's own finger (the mouse).
  static constexpr int kTapFinger = 7;

  explicit UiDriver(eng::TestHost& host) : mHost(&host) {}

  // The first pressable control named `key`, or nullptr.
  eng::Selectable* FindControl(const std::string& key) const;
  // The names and captions of every pressable control, for failure messages.
  std::vector<std::string> PressableControls() const;
  std::string DescribePressable() const;

  // The control's centre in screen pixels (bottom-left origin).
  static eng::Vec2 ScreenCentre(const eng::GameObject& object);
  // The object a tap at `point` would reach, or nullptr.
  static eng::GameObject* HitAt(eng::Vec2 point);

  // Taps the pressable control `key`: touch down in one frame, up in the
  // next, at its centre. Fails, listing what could be pressed, when no such
  // control shows within `seconds` (a screen may still be fading in).
  ::testing::AssertionResult Click(const std::string& key, double seconds = kDefaultDeadlineSeconds);
  // Taps a text field and types `text` into it.
  ::testing::AssertionResult Type(const std::string& key, const std::string& text,
                                  double seconds = kDefaultDeadlineSeconds);

  // Runs frames until `done` holds; fails naming `what` at the deadline.
  ::testing::AssertionResult WaitUntil(const std::function<bool()>& done, const std::string& what,
                                       double seconds = kDefaultDeadlineSeconds);
  // The StateName of the screen the state machine shows once no switch runs,
  // or "" (none, or a switch under way).
  static std::string ShownScreen();
  ::testing::AssertionResult WaitForScreen(const std::string& name, double seconds = kDefaultDeadlineSeconds);

  // Runs frames for `seconds` of game time, with real transfers between them.
  void RunFor(double seconds);
  // One frame, then a moment for real transfers.
  void Step();

 private:
  eng::TestHost* mHost;
};

// --- Implementation (the test helpers are headers only) ---

namespace ui_driver_detail {

inline std::string Folded(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  std::string out = text.substr(begin, end - begin);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Every object of every loaded scene, parents before children.
inline void CollectObjects(eng::GameObject* object, std::vector<eng::GameObject*>& out) {
  out.push_back(object);
  for (int i = 0; i < object->childCount(); ++i) CollectObjects(object->child(i), out);
}

inline std::vector<eng::GameObject*> AllObjects() {
  std::vector<eng::GameObject*> out;
  eng::World* world = eng::World::Current();
  if (world == nullptr) return out;
  for (int s = 0; s < world->sceneCount(); ++s) {
    for (eng::GameObject* root : world->sceneAt(s)->GetRootGameObjects()) CollectObjects(root, out);
  }
  return out;
}

// The captions on a control: its active labels' texts.
inline std::vector<std::string> Captions(const eng::GameObject& object) {
  std::vector<std::string> out;
  for (eng::TextLabel* label : object.GetComponentsInChildren<eng::TextLabel>()) {
    if (label->isActiveAndEnabled() && !label->text.empty()) out.push_back(label->text);
  }
  return out;
}

struct ScreenBox {
  float minX, minY, maxX, maxY;
};

inline const eng::Camera* EventCamera(const eng::GameObject& object) {
  const eng::Canvas* canvas = object.GetComponentInParent<eng::Canvas>();
  eng::Canvas* root = canvas != nullptr ? const_cast<eng::Canvas*>(canvas)->rootCanvas() : nullptr;
  return root != nullptr ? root->eventCamera() : nullptr;
}

inline ScreenBox BoxOnScreen(const eng::GameObject& object) {
  const eng::Camera* camera = EventCamera(object);
  ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
  for (const eng::Vec3& corner : object.rectTransform().GetWorldCorners()) {
    const eng::Vec2 p = eng::RectTransformUtility::WorldToScreenPoint(camera, corner);
    box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x), std::max(box.maxY, p.y)};
  }
  return box;
}

// Something clearly drawn lies within the control's rectangle.
inline bool DrawnWithin(const eng::GameObject& control) {
  constexpr float kSlack = 2;
  const ScreenBox area = BoxOnScreen(control);
  for (eng::GameObject* object : AllObjects()) {
    if (!object->activeInHierarchy()) continue;
    for (eng::Graphic* graphic : object->GetComponents<eng::Graphic>()) {
      if (!graphic->isActiveAndEnabled() || graphic->drawColor().a <= UiDriver::kMinVisibleAlpha) continue;
      const ScreenBox box = BoxOnScreen(*object);
      if (box.minX >= area.minX - kSlack && box.maxX <= area.maxX + kSlack && box.minY >= area.minY - kSlack &&
          box.maxY <= area.maxY + kSlack) {
        return true;
      }
    }
  }
  return false;
}

inline bool IsUnder(const eng::GameObject* hit, const eng::GameObject* control) {
  for (const eng::GameObject* o = hit; o != nullptr; o = o->parent()) {
    if (o == control) return true;
  }
  return false;
}

inline bool IsPressable(const eng::Selectable& control) {
  if (!control.isActiveAndEnabled() || !control.IsInteractable()) return false;
  const eng::GameObject& object = control.gameObject();
  const eng::Graphic* graphic =
      control.targetGraphic ? control.targetGraphic.get() : object.GetComponent<eng::Graphic>();
  if (graphic == nullptr) return false;
  if (graphic->drawColor().a <= UiDriver::kMinVisibleAlpha && !DrawnWithin(object)) return false;
  const eng::Vec2 centre = UiDriver::ScreenCentre(object);
  if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(eng::Screen::width()) ||
      centre.y >= static_cast<float>(eng::Screen::height())) {
    return false;
  }
  return IsUnder(UiDriver::HitAt(centre), &object);
}

inline std::vector<eng::Selectable*> Pressable() {
  std::vector<eng::Selectable*> out;
  for (eng::GameObject* object : AllObjects()) {
    if (!object->activeInHierarchy()) continue;
    for (eng::Selectable* control : object->GetComponents<eng::Selectable>()) {
      if (IsPressable(*control)) out.push_back(control);
    }
  }
  return out;
}

inline bool Names(const eng::Selectable& control, const std::string& key) {
  if (control.gameObject().name() == key) return true;
  const std::string folded = Folded(key);
  for (const std::string& caption : Captions(control.gameObject())) {
    if (Folded(caption) == folded) return true;
  }
  return false;
}

using Clock = std::chrono::steady_clock;

inline Clock::time_point DeadlineIn(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace ui_driver_detail


inline eng::Vec2 UiDriver::ScreenCentre(const eng::GameObject& object) {
  const auto corners = object.rectTransform().GetWorldCorners();
  return eng::RectTransformUtility::WorldToScreenPoint(ui_driver_detail::EventCamera(object),
                                                       (corners[0] + corners[2]) * 0.5f);
}

inline eng::GameObject* UiDriver::HitAt(eng::Vec2 point) {
  eng::UiSystem* ui = eng::UiSystem::Current();
  return ui != nullptr ? ui->Raycast(point) : nullptr;
}

inline eng::Selectable* UiDriver::FindControl(const std::string& key) const {
  for (eng::Selectable* control : ui_driver_detail::Pressable()) {
    if (ui_driver_detail::Names(*control, key)) return control;
  }
  return nullptr;
}

inline std::vector<std::string> UiDriver::PressableControls() const {
  std::vector<std::string> out;
  for (eng::Selectable* control : ui_driver_detail::Pressable()) {
    std::string entry = control->gameObject().name();
    for (const std::string& caption : ui_driver_detail::Captions(control->gameObject())) {
      entry += " \"" + caption + "\"";
    }
    out.push_back(entry);
  }
  return out;
}

inline std::string UiDriver::DescribePressable() const {
  std::ostringstream out;
  out << "on screen " << (ShownScreen().empty() ? std::string("(none or switching)") : ShownScreen())
      << ", pressable:";
  const auto controls = PressableControls();
  if (controls.empty()) out << " nothing";
  for (const std::string& c : controls) out << " [" << c << "]";
  return out.str();
}

inline ::testing::AssertionResult UiDriver::Click(const std::string& key, double seconds) {
  // A control still sliding or fading in belongs to a screen that is not
  // ready (its own presses are ignored meanwhile), so the tap waits until the
  // control has held its place and look for a frame; one that never settles
  // (a pulsing button) is tapped after kSettleFrames.
  constexpr int kSettleFrames = 120;
  constexpr int kStableFrames = 3;
  int stable = 0;
  eng::Ref<eng::Selectable> control;
  eng::Vec2 lastAt{-1, -1};
  float lastAlpha = -1;
  int unsettled = 0;
  const auto deadline = ui_driver_detail::DeadlineIn(seconds);
  while (ui_driver_detail::Clock::now() < deadline) {
    eng::Selectable* found = FindControl(key);
    if (found != nullptr) {
      const eng::Vec2 at = ScreenCentre(found->gameObject());
      const eng::Graphic* graphic = found->targetGraphic ? found->targetGraphic.get() : nullptr;
      const float alpha = graphic != nullptr ? graphic->drawColor().a : 1;
      const bool settled = found == control.get() && std::abs(at.x - lastAt.x) < 0.5f &&
                           std::abs(at.y - lastAt.y) < 0.5f && std::abs(alpha - lastAlpha) < 0.001f;
      stable = settled ? stable + 1 : 0;
      if (stable >= kStableFrames || ++unsettled > kSettleFrames) break;
      control = found;
      lastAt = at;
      lastAlpha = alpha;
    } else {
      control.reset();
    }
    Step();
  }
  control = FindControl(key);
  if (!control) {
    return ::testing::AssertionFailure() << "no pressable control \"" << key << "\"; " << DescribePressable();
  }
  const eng::Vec2 at = ScreenCentre(control->gameObject());
  eng::Input::InjectTouch(kTapFinger, eng::TouchPhase::Began, at);
  Step();
  eng::Input::InjectTouch(kTapFinger, eng::TouchPhase::Ended, at);
  Step();
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult UiDriver::Type(const std::string& key, const std::string& text, double seconds) {
  if (auto tapped = Click(key, seconds); !tapped) return tapped;
  eng::Input::InjectText(text);
  Step();
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult UiDriver::WaitUntil(const std::function<bool()>& done, const std::string& what,
                                               double seconds) {
  const auto deadline = ui_driver_detail::DeadlineIn(seconds);
  while (!done()) {
    if (ui_driver_detail::Clock::now() >= deadline) {
      return ::testing::AssertionFailure() << "waited " << seconds << " s for " << what << "; " << DescribePressable();
    }
    Step();
  }
  return ::testing::AssertionSuccess();
}

inline std::string UiDriver::ShownScreen() {
  StateManager* manager = StateManager::Instance.get();
  if (manager == nullptr || manager->isSwitching()) return "";
  State* shown = manager->currentState();
  return shown != nullptr ? shown->StateName : std::string();
}

inline ::testing::AssertionResult UiDriver::WaitForScreen(const std::string& name, double seconds) {
  return WaitUntil([&] { return ShownScreen() == name; }, "the screen " + name, seconds);
}

inline void UiDriver::RunFor(double seconds) {
  const double frame = mHost->frameTime();
  for (double t = 0; t < seconds; t += frame) Step();
}

inline void UiDriver::Step() {
  mHost->Step();
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace test
