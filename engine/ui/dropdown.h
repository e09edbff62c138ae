// A pick-one control: a caption showing the chosen option and a list that
// opens on a tap.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/event.h"
#include "engine/ui/selectable.h"
#include "engine/render/sprite.h"
#include "engine/ui/text_label.h"

namespace eng {

// The value is an index into options (0 with none). A click toggles
// isExpanded; whoever shows the list (a template under the dropdown) calls
// SelectOption when an entry is tapped. Main thread only.
class Dropdown : public Selectable, public PointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    SpriteHandle image;
  };

  std::vector<OptionData> options;
  Ref<TextLabel> captionText;
  BoundEvent<int> onValueChanged;

  int value() const { return mValue; }
  // Clamped to the options; raises onValueChanged when it changed.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Writes the chosen option's text to the caption.
  void RefreshShownValue();

  bool isExpanded() const { return mExpanded; }
  void Show();
  void Hide() { mExpanded = false; }
  // Chooses option `index` and closes the list.
  void SelectOption(int index);

  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void OnDisable() override;

 private:
  int Clamped(int value) const;
  int mValue = 0;
  bool mExpanded = false;
};

}  // namespace eng
