// Typing into a text field.
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/ui/input.h"
#include "engine/scene/time.h"
#include "engine/ui/ui_system.h"

namespace eng {
namespace {

// Edits UTF-8 text by character while storing bytes: the caret and the limit count characters, and
// ByteOffset turns them into positions in mText. Update passes typed characters to Insert or
// Backspace, which change the text, move the caret, refresh the labels and only then raise
// onValueChanged. Focus starts in ActivateInputField and ends in DeactivateInputField, whichever
// event led there.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CountChars(const std::string& s) {
  int n = 0;
  for (char c : s) n += Continuation(c) ? 0 : 1;
  return n;
}

// Byte offset of character `index` (clamped to the end).
size_t ByteOffset(const std::string& s, int index) {
  size_t i = 0;
  for (int n = 0; i < s.size(); ++i) {
    // Only lead bytes count: in a text of a 1-byte and then a 2-byte character, index 1 gives byte
    // 1 and index 2 gives 3, the end.
    if (!Continuation(s[i])) {
      if (n == index) return i;
      ++n;
    }
  }
  return s.size();
}

std::string CutToLimit(std::string s, int limit) {
  if (limit > 0 && CountChars(s) > limit) s.resize(ByteOffset(s, limit));
  return s;
}

}  // namespace

void InputField::SetText(std::string text) {
  text = CutToLimit(std::move(text), characterLimit);
  // Compared after the cut, so a text that differs only past the limit raises nothing.
  if (text == mText) return;
  SetTextWithoutNotify(std::move(text));
  onValueChanged.Invoke(mText);
}

void InputField::SetTextWithoutNotify(std::string text) {
  mText = CutToLimit(std::move(text), characterLimit);
  mCaret = std::min(mCaret, CountChars(mText));
  if (mFocused) mCaret = CountChars(mText);
  ShowText();
}

void InputField::SetCaretPosition(int position) { mCaret = std::clamp(position, 0, CountChars(mText)); }

void InputField::ActivateInputField() {
  // Selection and click both call this; the second call leaves the caret and the blink phase
  // alone.
  if (mFocused || !IsInteractable()) return;
  mFocused = true;
  mCaret = CountChars(mText);
  mFocusTime = Time::unscaledTime();
}

void InputField::DeactivateInputField() {
  if (!mFocused) return;
  // Cleared before the event, so a listener that calls this again returns at the check above and
  // onEndEdit is not raised twice.
  mFocused = false;
  onEndEdit.Invoke(mText);
}

bool InputField::caretVisible() const {
  if (!mFocused) return false;
  if (caretBlinkRate <= 0) return true;
  const double period = 1.0 / caretBlinkRate;
  // At 2 blinks per second the period is 0.5 s, and the caret shows for the first 0.25 s, starting
  // from the moment of focus.
  return std::fmod(Time::unscaledTime() - mFocusTime, period) < period / 2;
}

std::string InputField::displayText() const {
  if (contentType != ContentType::Password) return mText;
  return std::string(static_cast<size_t>(CountChars(mText)), '*');
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEventData& /*data*/) { ActivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Update() {
  Selectable::Update();
  if (!mFocused) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const std::string& typed = Input::inputString();
  // Focus is tested again for each character, since a return or a listener can end it; the rest of
  // the typed text is then dropped.
  for (size_t i = 0; i < typed.size() && mFocused;) {
    size_t next = i + 1;
    while (next < typed.size() && Continuation(typed[next])) ++next;
    const std::string_view ch(typed.data() + i, next - i);
    i = next;
    if (ch == "\b") {
      Backspace();
    } else if (ch == "\n" || ch == "\r") {
      if (lineType == LineType::SingleLine) {
        if (UiSystem* ui = UiSystem::Current(); ui && ui->selected() == this) {
          ui->SetSelected(nullptr);
        }
        // Returns at once if deselecting has already ended the edit, and ends it when the field
        // was focused without being selected.
        DeactivateInputField();
      } else {
        Insert("\n");
      }
    } else if (static_cast<unsigned char>(ch[0]) >= 0x20 && ch[0] != 0x7f) {
      // A minus sign is accepted only at the very start and only once.
      if (contentType == ContentType::IntegerNumber && !(ch[0] >= '0' && ch[0] <= '9') &&
          !(ch[0] == '-' && mCaret == 0 && mText.find('-') == std::string::npos)) {
        continue;
      }
      Insert(ch);
    }
  }
}

void InputField::Insert(std::string_view character) {
  if (characterLimit > 0 && CountChars(mText) >= characterLimit) return;
  mText.insert(ByteOffset(mText, mCaret), character);
  ++mCaret;
  ShowText();
  onValueChanged.Invoke(mText);
}

void InputField::Backspace() {
  if (mCaret <= 0) return;
  // Both offsets are taken before erasing, so a multi-byte character goes as a whole.
  const size_t from = ByteOffset(mText, mCaret - 1);
  const size_t to = ByteOffset(mText, mCaret);
  mText.erase(from, to - from);
  --mCaret;
  ShowText();
  onValueChanged.Invoke(mText);
}

void InputField::ShowText() {
  if (TextLabel* label = textComponent.get()) label->text = displayText();
  if (TextLabel* p = placeholder.get()) p->SetEnabled(mText.empty());
}

}  // namespace eng
