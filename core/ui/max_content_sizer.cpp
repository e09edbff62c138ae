// The size caps.
#include "core/ui/max_content_sizer.h"

#include "engine/scene/game_object.h"
#include "engine/ui/layout_rebuilder.h"

// Compares the measured rectangle with each cap and, on reaching one, fixes that axis through the
// layout element's preferred size. Width goes first and is rebuilt at once, so the height is then
// measured with the content already wrapped.
bool MaxContentSizer::RefreshSize() {
  eng::GameObject* ui = UI.get();
  eng::LayoutElement* layout = Layout.get();
  if (ui == nullptr || layout == nullptr) return false;
  eng::RectTransform& rect = ui->rectTransform();
  bool result = false;
  if (MaxWidth > 0 && !mIsMaxWidth && rect.rect().width >= static_cast<float>(MaxWidth)) {
    layout->preferredWidth = static_cast<float>(MaxWidth);
    // Set before the rebuild, which may change the dimensions and so call RefreshSize again; the
    // flag stops that nested call from capping this axis twice.
    mIsMaxWidth = true;
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    result = true;
  }
  if (MaxHeight > 0 && !mIsMaxHeight && rect.rect().height >= static_cast<float>(MaxHeight)) {
    layout->preferredHeight = static_cast<float>(MaxHeight);
    mIsMaxHeight = true;
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    result = true;
  }
  return result;
}
