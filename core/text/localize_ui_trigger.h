// A label that shows one of several terms on demand, or steps through all of
// them with a pause between two (a rotating hint, a tagline).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/ui/text_label.h"

// Does not follow OnLocalize: after a language change the label keeps its
// text until it shows a term again. Main thread only.
class LocalizeUITrigger : public eng::Component {
 public:
  // Scene fields.
  eng::Ref<eng::TextLabel> Label;
  eng::Ref<eng::TextLabel> TMPLabel;
  std::vector<std::string> Tags;
  int DefaultIndex = 0;
  float DelayBetweenTags = 5.0f;

  // Shows the term at DefaultIndex.
  void LocalizeLabels();
  // Shows the term at `index`; an index outside Tags changes nothing.
  void LocalizeLabelAt(int index);
  // Starts a cycle through Tags unless one runs.
  void TriggerCycleAnimation();

  bool isCycling() const { return mIsCycling; }

 protected:
  // A cycle cut short here may run again when the label is next triggered.
  void OnDisable() override;

 private:
  eng::Routine CycleTagsAnimation();

  bool mIsCycling = false;
  eng::RoutineHandle mCycle;
};
