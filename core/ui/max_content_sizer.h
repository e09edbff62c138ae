// Lets an element grow with its content up to a maximum width or height, then
// fixes that size so the content wraps inside it (the lobby's chat bubbles).
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/layout_element.h"
#include "engine/scene/ref.h"

// Each axis is capped once and stays capped for the component's life, even
// when the content shrinks again. Main thread only.
class MaxContentSizer : public eng::Component {
 public:
  // The measured rectangle's object and the layout element whose preferred
  // size is fixed.
  eng::Ref<eng::GameObject> UI;
  eng::Ref<eng::LayoutElement> Layout;
  // 0 or less: no cap on that axis.
  int MaxWidth = 0;
  int MaxHeight = 0;

  // Caps each axis whose size has reached its maximum and is not capped yet,
  // rebuilding the layout at once; true when it capped something.
  bool RefreshSize();
  bool IsMaxWdith() const { return mIsMaxWidth; }
  bool IsMaxHeight() const { return mIsMaxHeight; }

 protected:
  void OnRectTransformDimensionsChange() override { RefreshSize(); }

 private:
  bool mIsMaxWidth = false;
  bool mIsMaxHeight = false;
};
