// Drives the game's live UI as a player would, for journey tests: finds a
// control the player can see and press, taps it through the input layer at
// its place on the screen, and waits (by the wall clock) for a screen or a
// condition while the frames run.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace eng {
class GameObject;
class Selectable;
class TestHost;
}  // namespace eng

namespace test {

// Works on the test host's world; needs the UI system installed on it
// (eng::UiSystem::Install) and a screen size set (eng::Screen::SetSize).
// Main thread only. Holds no pointer into the world between calls.
//
// A control is pressable when all of these hold, which is what a player
// meets: its object is active and the control enabled and interactable
// (canvas groups above included); it is drawn (the combined alpha of its
// graphic and the canvas groups above is above kMinVisibleAlpha); its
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

}  // namespace test
