// A one-line (or multi-line) text entry: login forms, codes, chat. Takes
// the characters typed while it has focus.
#pragma once

#include <string>

#include "engine/scene/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_label.h"

namespace eng {

// Focus comes with selection (a press on the field) and goes when something
// else is selected, on return in a single-line field, or by
// DeactivateInputField; losing focus raises onEndEdit with the text. While
// focused, each frame's Input::inputString() is applied in order: '\b'
// deletes the character before the caret, '\n' and '\r' end a single-line
// edit (or insert a line break in a multi-line field), other characters are
// inserted at the caret while the text is below characterLimit (0: no
// limit; counted in characters, not bytes). Every change raises
// onValueChanged with the new text. Main thread only.
class InputField : public Selectable, public PointerClickHandler {
 public:
  enum class LineType { SingleLine, MultiLine };
  enum class ContentType { Standard, IntegerNumber, Password };

  Ref<TextLabel> textComponent;
  Ref<TextLabel> placeholder;
  LineType lineType = LineType::SingleLine;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;
  // Blinks per second of the caret.
  float caretBlinkRate = 0.85f;
  BoundEvent<std::string> onValueChanged;
  BoundEvent<std::string> onEndEdit;

  const std::string& text() const { return mText; }
  // Replaces the text (cut to characterLimit); raises onValueChanged when it
  // changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  bool isFocused() const { return mFocused; }
  void ActivateInputField();
  void DeactivateInputField();
  // In characters from the start of the text.
  int caretPosition() const { return mCaret; }
  void SetCaretPosition(int position);
  // Whether the blinking caret shows this frame (for the renderer).
  bool caretVisible() const;
  // The text as drawn: dots for a password.
  std::string displayText() const;
  // Desktop builds have no on-screen keyboard.
  bool touchScreenKeyboardVisible() const { return false; }

  void OnSelect() override;
  void OnDeselect() override;
  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Insert(std::string_view character);
  void Backspace();
  void ShowText();

  std::string mText;
  int mCaret = 0;
  bool mFocused = false;
  double mFocusTime = 0;
};

}  // namespace eng
