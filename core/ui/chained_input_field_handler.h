// A code-entry row: the text of one real input field spread over a row of
// one-character boxes, with a drawn caret that blinks in the box where the
// next character goes.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/scene/ref.h"

// The main field holds the text and the caret; the boxes only show it. The
// caret object is a sibling of the boxes, since it takes a box's local
// position. Main thread only.
//
// While the main field is being edited the caret flips its visibility every
// caretBlinkRate seconds (the field's setting is read as seconds per flip)
// and jumps to the box at the field's caret position when that changes; a
// caret at or past the last box leaves it where it is. Otherwise it is
// hidden within the frame.
class ChainedInputFieldHandler : public eng::Component {
 public:
  eng::Ref<eng::InputField> MainInputField;
  std::vector<eng::Ref<eng::InputField>> Fields;
  eng::Ref<eng::GameObject> CaratObject;

  // Bound to the main field's value-changed event: box i shows character i
  // of the main text, or nothing.
  void UpdateFields();
  // The frame step, public for a scene that wants to drive it.
  void UpdateCarat();

 protected:
  void Start() override;
  void Update() override { UpdateCarat(); }

 private:
  bool IsEditing() const;
  void UpdateCaratAnimation();
  void UpdateCaratPosition();

  float mCaretBlinkT = 0;
  int mLastCaretPosition = 0;
};
