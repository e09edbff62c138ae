// Clicks a control the way a player does: at the centre of where it is drawn,
// through the input layer, and only when a press there would really reach it
// (shown, not faded out, not covered by something else, interactable).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/scene/test_host.h"
#include "engine/ui/ui_system.h"

namespace test {

// The screen pixel at the centre of `control`'s rectangle, seen through its
// canvas's camera.
inline eng::Vec2 ScreenCentreOf(const eng::GameObject& control) {
  const auto corners = control.rectTransform().GetWorldCorners();
  const eng::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
  const eng::Canvas* canvas = control.GetComponentInParent<eng::Canvas>();
  const eng::Camera* camera = nullptr;
  if (canvas != nullptr) {
    if (eng::Canvas* root = const_cast<eng::Canvas*>(canvas)->rootCanvas()) camera = root->eventCamera();
  }
  return eng::RectTransformUtility::WorldToScreenPoint(camera, centre);
}

// Why a press at `control`'s centre would not reach it, or "" when it would.
// Needs the UI system installed and a frame run since the layout changed.
inline std::string WhyNotClickable(const eng::GameObject* control) {
  if (control == nullptr) return "the control is gone";
  const std::string name = "\"" + control->name() + "\"";
  if (!control->activeInHierarchy()) return name + " is not shown";
  if (eng::CanvasGroup::EffectiveAlpha(*control) < 0.05f) return name + " is faded out";
  if (!eng::CanvasGroup::AllowsInteraction(*control)) return name + " is locked by its canvas group";
  if (const auto* selectable = control->GetComponent<eng::Selectable>(); selectable && !selectable->IsInteractable()) {
    return name + " is not interactable";
  }
  eng::UiSystem* ui = eng::UiSystem::Current();
  if (ui == nullptr) return "no UI system is installed";
  eng::GameObject* hit = ui->Raycast(ScreenCentreOf(*control));
  for (const eng::GameObject* o = hit; o != nullptr; o = o->parent()) {
    if (o == control) return "";
  }
  return name + " is covered by " + (hit ? "\"" + hit->name() + "\"" : std::string("nothing that takes presses"));
}

// A finger goes down on `control`'s centre for one frame and lifts the next.
// Fails, pressing nothing, when the press would not reach the control.
inline ::testing::AssertionResult ClickVisible(eng::TestHost& host, const eng::GameObject* control) {
  const std::string why = WhyNotClickable(control);
  if (!why.empty()) return ::testing::AssertionFailure() << "cannot click: " << why;
  const eng::Vec2 at = ScreenCentreOf(*control);
  eng::Input::InjectTouch(0, eng::TouchPhase::Began, at);
  host.Step();
  eng::Input::InjectTouch(0, eng::TouchPhase::Ended, at);
  host.Step();
  return ::testing::AssertionSuccess();
}

}  // namespace test
