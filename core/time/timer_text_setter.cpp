// Time texts handed in by the owner, as the battle timer shows them.
#include "core/time/timer_text_setter.h"

#include "core/time/time_text.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"

// Formats the seconds into mText, respaces that into mMonoText and assigns the label last, so a
// rejected format returns before the label is touched. mBadFormat holds the last rejected pattern,
// so repeated calls log again only when a different bad one turns up.
void TimerTextSetter::SetValue(float seconds) {
  eng::TextLabel* label = TimerLabel.get();
  if (!label) return;
  if (!TimeText::FormatDuration(seconds, TimerFormat, mText)) {
    if (mBadFormat != TimerFormat) {
      mBadFormat = TimerFormat;
      eng::Log::Error("[TimerTextSetter] Cannot show the time with the format \"" + TimerFormat +
                      "\" on gameObject " + gameObject().name());
    }
    return;
  }
  TimeText::Monospace(mText, MonoSpacing, SplitOnColins, mMonoText);
  label->text = mMonoText;
}
