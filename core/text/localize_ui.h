// Keeps a label showing one term in the player's language, redrawn whenever
// the language or the texts change.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"

// Follows OnLocalize while enabled; a label hidden during a change catches up
// when it is shown again. Main thread only.
class LocalizeUI : public eng::Component {
 public:
  // Scene fields: the plain and the rich-text target (either may be empty)
  // and the term; an empty term leaves the labels alone.
  eng::Ref<eng::TextLabel> text;
  eng::Ref<eng::TextLabel> tmpText;
  std::string key;

  // Writes the term's text to both targets.
  void Localize();
  // Rebuilds the store from the packaged files, then Localize.
  void LoadDefaultTerm();
  // The scene editor's step when the component is first added: the label on
  // the same object becomes the target and its text the term (a rich-text
  // label wins over a plain one), then LoadDefaultTerm. Rebuilding the store
  // would drop downloaded terms, so scene builders set the fields instead.
  void Reset();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
