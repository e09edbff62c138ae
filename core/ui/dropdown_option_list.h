// The open list of a drop-down: one tappable row per option while the
// drop-down is expanded, and a screen-wide catcher that closes it on a tap
// elsewhere.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/dropdown.h"
#include "engine/scene/game_object.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"

// Rows are rebuilt when the drop-down's options change; a tapped row selects
// its option and closes the list. Main thread only.
class DropdownOptionList : public eng::Component {
 public:
  // Scene fields. `ListRoot` is shown exactly while `Source` is expanded; its
  // rows go under `Rows`, stacked downwards from its top; `Blocker`, when
  // set, covers the rest of the screen while the list is open.
  eng::Ref<eng::Dropdown> Source;
  eng::Ref<eng::GameObject> ListRoot;
  eng::Ref<eng::GameObject> Rows;
  eng::Ref<eng::GameObject> Blocker;
  float RowHeight = 120;
  float FontSize = 48;
  eng::Color RowColor{1, 1, 1, 1};
  eng::Color SelectedRowColor{0.9f, 0.9f, 0.9f, 1};
  eng::Color TextColor{0, 0, 0, 1};

  // Closes the list without choosing (the blocker's tap).
  void Close();

 protected:
  void Update() override;

 private:
  void Rebuild(const std::vector<std::string>& texts);

  std::vector<std::string> mShownTexts;
  int mShownValue = -1;
};
