// The code-entry row's boxes and drawn caret.
#include "core/ui/chained_input_field_handler.h"

#include <algorithm>
#include <string>

#include "engine/scene/time.h"

namespace {

// The UTF-8 characters of `text`, one text each.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (const char c : text) {
    // Continuation bytes join the character before them. One at the very start has nothing to join
    // and becomes an entry of its own, since back() on an empty vector is undefined.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !out.empty()) {
      out.back().push_back(c);
    } else {
      out.emplace_back(1, c);
    }
  }
  return out;
}

}  // namespace

void ChainedInputFieldHandler::Start() {
  // Hidden at the start, so the first flip once editing begins shows it.
  if (eng::GameObject* caret = CaratObject.get()) caret->SetActive(false);
}

void ChainedInputFieldHandler::UpdateFields() {
  eng::InputField* main = MainInputField.get();
  if (!main) return;
  const std::vector<std::string> characters = Characters(main->text());
  for (size_t i = 0; i < Fields.size(); ++i) {
    eng::InputField* box = Fields[i].get();
    if (!box) continue;
    // Boxes past the end of the text are set to empty too, so deleting a character clears its old
    // box.
    box->SetText(i < characters.size() ? characters[i] : std::string());
  }
}

void ChainedInputFieldHandler::UpdateCarat() {
  UpdateCaratAnimation();
  UpdateCaratPosition();
}

bool ChainedInputFieldHandler::IsEditing() const {
  const eng::InputField* main = MainInputField.get();
  return main && main->isFocused() && main->IsInteractable();
}

void ChainedInputFieldHandler::UpdateCaratAnimation() {
  eng::GameObject* caret = CaratObject.get();
  if (!IsEditing()) {
    if (caret && caret->activeSelf()) caret->SetActive(false);
    return;
  }
  // MainInputField can be used unchecked here, because IsEditing has just found it set.
  const float rate = MainInputField->caretBlinkRate;
  // A rate of 0 would never flip: the caret then simply stays as it is.
  if (rate <= 0) return;
  // Progress towards the next flip, as a fraction of the rate: at 0.5 and frames of 0.125 s each
  // adds 0.25, so the fourth flips. The excess is dropped, so one long frame gives a single flip.
  mCaretBlinkT = std::min(1.0f, mCaretBlinkT + static_cast<float>(eng::Time::deltaTime()) / rate);
  if (mCaretBlinkT >= 1) {
    mCaretBlinkT = 0;
    if (caret) caret->SetActive(!caret->activeSelf());
  }
}

void ChainedInputFieldHandler::UpdateCaratPosition() {
  if (!IsEditing()) return;
  const int position = MainInputField->caretPosition();
  if (position == mLastCaretPosition) return;
  // Recorded before the range check, so that stepping back from the end counts as a change. With
  // four boxes, position 4 leaves the caret alone, and a return to 3 differs from the stored 4 and
  // places it again.
  mLastCaretPosition = position;
  eng::GameObject* caret = CaratObject.get();
  if (!caret || position < 0 || position >= static_cast<int>(Fields.size())) return;
  if (const eng::InputField* box = Fields[static_cast<size_t>(position)].get()) {
    caret->rectTransform().SetLocalPosition(box->gameObject().rectTransform().localPosition());
  }
}
