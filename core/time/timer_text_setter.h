// Writes a number of seconds that its owner keeps (the battle's time left) as
// a monospaced time text on a label.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"

// Has no clock of its own. Main thread only.
class TimerTextSetter : public eng::Component {
 public:
  eng::Ref<eng::TextLabel> TimerLabel;
  // A duration pattern (see TimeText::FormatDuration).
  std::string TimerFormat = "dd\\:hh\\:mm\\:ss";
  int MonoSpacing = 35;
  bool SplitOnColins = true;

  // Shows `seconds` on TimerLabel; nothing without a label. A bad pattern
  // is logged once and leaves the label as it was.
  void SetValue(float seconds);

 private:
  std::string mText;
  std::string mMonoText;
  std::string mBadFormat;
};
