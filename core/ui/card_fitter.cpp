// Card heights from the shown contents.
#include "core/ui/card_fitter.h"

#include <algorithm>
#include <cmath>

// Works out the card's top edge from position, height and pivot, finds the lowest bottom edge
// among the active contents, then changes size and position together so the top does not move.
void CardFitter::Fit() {
  eng::RectTransform& card = gameObject().rectTransform();
  const float top = card.anchoredPosition().y + card.sizeDelta().y * (1 - card.pivot().y);
  bool any = false;
  float lowest = top;
  for (const auto& content : Contents) {
    const eng::GameObject* o = content.get();
    if (!o || !o->activeSelf()) continue;
    const eng::RectTransform& rt = o->rectTransform();
    lowest = std::min(lowest, rt.anchoredPosition().y - rt.sizeDelta().y * rt.pivot().y);
    any = true;
  }
  if (!any) return;
  const float height = top - (lowest - Padding);
  // The half-unit tolerance absorbs float rounding, so the fit made before each frame does not
  // keep rewriting the card.
  if (std::fabs(height - card.sizeDelta().y) < 0.5f) return;
  card.SetSizeDelta({card.sizeDelta().x, height});
  // With top 300, lowest -100, Padding 60 and pivot 0.5, the height is 460 and y becomes 300 - 230
  // = 70.
  card.SetAnchoredPosition({card.anchoredPosition().x, top - height * (1 - card.pivot().y)});
}
