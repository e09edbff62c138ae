// The input mask.
#include "core/ui/input_text_formatter.h"

#include <algorithm>

namespace {

// Length in bytes of the UTF-8 character starting at text[at] (1 for a stray
// continuation byte, so a bad text still moves on).
size_t CharLength(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  return std::min(length, text.size() - at);
}

}  // namespace

std::string InputTextFormatter::Apply(std::string_view format, std::string_view input) {
  if (input.empty()) return "";
  std::string out;
  size_t cursor = 0;
  for (size_t i = 0; i < format.size();) {
    const size_t length = CharLength(format, i);
    if (format[i] == '#' && cursor < input.size()) {
      const size_t next = CharLength(input, cursor);
      out.append(input.substr(cursor, next));
      cursor += next;
    } else {
      out.append(format.substr(i, length));
    }
    i += length;
  }
  return out;
}

void InputTextFormatter::UpdateLabel() {
  eng::InputField* input = Input.get();
  eng::TextLabel* output = Output.get();
  if (!input || !output) return;
  output->text = Apply(Format, input->text());
}
