// Presses a control the way a player does: a touch down and up at the middle
// of its rectangle as the screen shows it, through the input layer, so the
// press only lands when the control is really there to be pressed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input.h"
#include "engine/scene/rect_transform.h"
#include "engine/base/screen.h"
#include "engine/scene/test_host.h"

namespace test {

// The middle of `object`'s rectangle in screen pixels, through the camera
// that draws its root canvas (none for an overlay).
inline eng::Vec2 ScreenMiddleOf(const eng::GameObject& object) {
  eng::Canvas* canvas = object.GetComponentInParent<eng::Canvas>();
  const eng::Camera* camera = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
  const auto corners = object.rectTransform().GetWorldCorners();
  return eng::RectTransformUtility::WorldToScreenPoint(camera, (corners[0] + corners[2]) * 0.5f);
}

// Why a player could not see `object` now, or "" when they can: it must be
// active, inside the screen, and not under a fully transparent group.
inline std::string WhyNotVisible(const eng::GameObject* object) {
  if (object == nullptr) return "the control is gone";
  if (!object->activeInHierarchy()) return object->name() + " is not shown";
  for (const eng::GameObject* o = object; o != nullptr; o = o->parent()) {
    const auto* group = o->GetComponent<eng::CanvasGroup>();
    if (group != nullptr && group->alpha <= 0.01f) return object->name() + " is transparent (" + o->name() + ")";
  }
  const eng::Vec2 at = ScreenMiddleOf(*object);
  if (at.x < 0 || at.y < 0 || at.x > eng::Screen::width() || at.y > eng::Screen::height()) {
    return object->name() + " is off the screen";
  }
  return "";
}

// Taps the middle of `object` (finger 9, so a test's own held finger stays
// down): a touch begins, one frame, the touch ends, one frame. Fails, without
// touching, when the player could not see the control.
inline ::testing::AssertionResult ClickVisible(eng::TestHost& host, const eng::GameObject* object) {
  const std::string why = WhyNotVisible(object);
  if (!why.empty()) return ::testing::AssertionFailure() << why;
  const eng::Vec2 at = ScreenMiddleOf(*object);
  eng::Input::InjectTouch(9, eng::TouchPhase::Began, at);
  host.Step();
  eng::Input::InjectTouch(9, eng::TouchPhase::Ended, at);
  host.Step();
  return ::testing::AssertionSuccess();
}

}  // namespace test
