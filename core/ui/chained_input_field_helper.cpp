// Key events of a chained field.
#include "core/ui/chained_input_field_helper.h"

#include "engine/ui/input.h"

namespace {

// Characters, not bytes, as the field counts its limit.
int CharCount(const std::string& text) {
  int count = 0;
  for (const char c : text) {
    // Skips UTF-8 continuation bytes, so a two-byte letter counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

void ChainedInputFieldHelper::Update() { HandleInput(); }

void ChainedInputFieldHelper::HandleInput() {
  eng::InputField* field = ActiveInputField.get();
  if (!field || !field->isFocused()) return;
  for (const char c : eng::Input::inputString()) {
    if (c == '\b') {
      HandleBackspace();
    } else if (c == '\n' || c == '\r') {
      HandleEnter();
    }
  }
}

void ChainedInputFieldHelper::HandleBackspace() {
  // Looked up again for each key, since a listener run for an earlier character of the same frame
  // may have changed ActiveInputField.
  eng::InputField* field = ActiveInputField.get();
  if (field && field->text().empty()) {
    OnBackspaceInEmptyField.Invoke();
  } else {
    OnBackspace.Invoke();
  }
}

void ChainedInputFieldHelper::HandleEnter() {
  if (ActiveInputField) OnEnter.Invoke();
}

void ChainedInputFieldHelper::HandleHitMaxInput() {
  eng::InputField* field = ActiveInputField.get();
  // The test for a limit above 0 is needed because any text length would satisfy >= 0. Text longer
  // than the limit also counts as full.
  if (field && field->characterLimit > 0 && CharCount(field->text()) >= field->characterLimit) OnMaxInput.Invoke();
}
