// Clicks at a control the way a player does: only a button that is on
// screen, shown, interactable and not covered by anything else can be hit,
// and the click goes through the input layer as a touch at its middle.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input.h"
#include "engine/scene/rect_transform.h"
#include "engine/base/screen.h"
#include "engine/scene/test_host.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"

namespace test {

// The middle of `object`'s rectangle in screen pixels, through the camera
// that draws its canvas.
inline eng::Vec2 ScreenMiddle(const eng::GameObject& object) {
  const eng::Canvas* canvas = object.GetComponentInParent<eng::Canvas>();
  const eng::Camera* camera = canvas && canvas->worldCamera ? canvas->worldCamera.get() : eng::Camera::main();
  const auto corners = object.rectTransform().GetWorldCorners();
  return eng::RectTransformUtility::WorldToScreenPoint(camera, (corners[0] + corners[2]) * 0.5f);
}

namespace visible_click_detail {

inline bool IsWithin(const eng::GameObject* object, const eng::GameObject* ancestor) {
  for (const eng::GameObject* o = object; o; o = o->parent()) {
    if (o == ancestor) return true;
  }
  return false;
}

inline bool Matches(const eng::Button& button, const std::string& key) {
  if (button.gameObject().name() == key) return true;
  for (const eng::TextLabel* label : button.gameObject().GetComponentsInChildren<eng::TextLabel>()) {
    if (label->text == key) return true;
  }
  return false;
}

// Why a player could not press `button` now; empty when they could.
inline std::string WhyNotPressable(const eng::Button& button) {
  const eng::GameObject& object = button.gameObject();
  if (!object.activeInHierarchy() || !button.isActiveAndEnabled()) return "hidden";
  if (!button.IsInteractable()) return "not interactable";
  // A player waits for a control that is still fading in.
  if (eng::CanvasGroup::EffectiveAlpha(object) < 0.95f) return "not fully shown";
  if (!eng::CanvasGroup::AllowsInteraction(object) || !eng::CanvasGroup::AllowsRaycasts(object)) {
    return "its canvas group lets no touch through";
  }
  const eng::Vec2 middle = ScreenMiddle(object);
  if (middle.x < 0 || middle.y < 0 || middle.x > eng::Screen::width() || middle.y > eng::Screen::height()) {
    return "off screen";
  }
  eng::UiSystem* ui = eng::UiSystem::Current();
  if (ui == nullptr) return "no UI system";
  const eng::GameObject* top = ui->Raycast(middle);
  if (!IsWithin(top, &object)) return "covered by " + (top ? top->name() : std::string("nothing"));
  return "";
}

}  // namespace visible_click_detail

// The first button under `root` named `key`, or labelled `key`, that a
// player could press now; nullptr, with every candidate's reason in `why`,
// when there is none.
inline eng::Button* FindPressableButton(const eng::GameObject& root, const std::string& key,
                                        std::string* why = nullptr) {
  std::string reasons;
  for (eng::Button* button : root.GetComponentsInChildren<eng::Button>(true)) {
    if (!visible_click_detail::Matches(*button, key)) continue;
    const std::string reason = visible_click_detail::WhyNotPressable(*button);
    if (reason.empty()) return button;
    reasons += button->gameObject().name() + ": " + reason + "; ";
  }
  if (why) *why = reasons.empty() ? "no button \"" + key + "\"" : reasons;
  return nullptr;
}

// Presses and releases a touch at the middle of the first pressable button
// `key` under `root`, a frame each. False, with the reason, when no such
// button can be pressed.
inline bool ClickVisibleButton(eng::TestHost& host, const eng::GameObject& root, const std::string& key,
                               std::string* why = nullptr, int pointerId = 5) {
  eng::Button* button = FindPressableButton(root, key, why);
  if (button == nullptr) return false;
  const eng::Vec2 middle = ScreenMiddle(button->gameObject());
  eng::Input::InjectTouch(pointerId, eng::TouchPhase::Began, middle);
  host.Step();
  eng::Input::InjectTouch(pointerId, eng::TouchPhase::Ended, middle);
  host.Step();
  return true;
}

}  // namespace test
