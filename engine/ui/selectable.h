// The common part of buttons, text fields and dropdowns: whether they react,
// the colour their target image shows for that, and keyboard-style focus.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace eng {

// A control that can be pressed and selected. Its target graphic's tint shows
// its state each frame: disabledColor while not interactable, pressedColor
// while held down, normalColor otherwise. Main thread only.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

  bool interactable() const { return mInteractable; }
  void SetInteractable(bool interactable);
  // Its own switch, and every canvas group above allows interaction.
  bool IsInteractable() const;
  bool isPressed() const { return mPressed; }
  // The selection of the UI system is this control.
  bool isSelected() const { return mSelected; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

  // Selection changes; the UI system calls these.
  virtual void OnSelect() { mSelected = true; }
  virtual void OnDeselect() { mSelected = false; }

 protected:
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;
  void Update() override { ApplyTint(); }
  void ApplyTint();

 private:
  bool mInteractable = true;
  bool mPressed = false;
  bool mSelected = false;
};

}  // namespace eng
