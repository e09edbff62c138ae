// Watches the keys typed into one field and tells the scene about
// backspaces, returns and a full field, so focus can move along a row of
// chained fields.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/ui/input_field.h"
#include "engine/scene/ref.h"

// While ActiveInputField has the focus, each frame's typed characters are
// read in order: a backspace raises OnBackspaceInEmptyField when the field is
// empty and OnBackspace otherwise; a line feed or carriage return raises
// OnEnter; other characters are ignored. Several in one frame raise several
// events. Main thread only.
class ChainedInputFieldHelper : public eng::Component {
 public:
  eng::Ref<eng::InputField> ActiveInputField;
  eng::BoundEvent<> OnBackspace;
  eng::BoundEvent<> OnBackspaceInEmptyField;
  eng::BoundEvent<> OnEnter;
  eng::BoundEvent<> OnMaxInput;

  // Bound to the field's value-changed event: raises OnMaxInput when the
  // field has a character limit above 0 and its text has reached it.
  void HandleHitMaxInput();

 protected:
  void Update() override;

 private:
  void HandleInput();
  void HandleBackspace();
  void HandleEnter();
};
