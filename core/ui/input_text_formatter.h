// Writes what the player types into a label through a mask, so a phone
// number reads "(555) - 010 - 0199" while the field holds only digits.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/ui/input_field.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"

// In Format every "#" stands for the next input character; everything else
// is copied. The label always has the mask's length: extra input is dropped,
// and a "#" with no input left stays visible. An empty input empties the
// label. Main thread only.
class InputTextFormatter : public eng::Component {
 public:
  static constexpr const char* kDefaultFormat = "(###) - ### - ####";

  std::string Format = kDefaultFormat;
  eng::Ref<eng::InputField> Input;
  eng::Ref<eng::TextLabel> Output;

  // Bound to the input's value-changed event. Does nothing without both
  // fields.
  void UpdateLabel();

  // The masked text of `input` (characters are UTF-8 code points).
  static std::string Apply(std::string_view format, std::string_view input);
};
