// A tappable control: runs its listeners when released over itself.
#pragma once

#include "engine/scene/event.h"
#include "engine/ui/selectable.h"

namespace eng {

// onClick runs when a press that began on the button is released over it,
// while the button is interactable. Main thread only.
class Button : public Selectable, public PointerClickHandler {
 public:
  BoundEvent<> onClick;

  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace eng
