// Page dots: eased widths and colours, placed as one centred row.
#include "core/ui/page_dots.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace {
// Draws one dot per page and eases a weight from 0 to 1 for each, from which Place derives width,
// colour and position. Build creates the dots and lights the shown page's; Start lights it again
// without easing. From then on Update compares ShownPage with mTarget each frame, and a difference
// starts a new move from the current weights. mWeight, mFrom and Dots share the page index, so
// their order must match Pages.
float Ease(float t) { return t * t * (3 - 2 * t); }
eng::Color Mix(eng::Color a, eng::Color b, float t) {
  return eng::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

PageDots* PageDots::Build(eng::GameObject* parent, const std::vector<eng::Ref<RuleItem>>& pages, eng::Vec2 center,
                          eng::Color dim, eng::Color lit) {
  eng::GameObject* row = parent->CreateChild("PageDots");
  auto& rt = row->rectTransform();
  rt.SetAnchorMin({0.5f, 0.5f});
  rt.SetAnchorMax({0.5f, 0.5f});
  rt.SetAnchoredPosition(center);
  auto* dots = row->AddComponent<PageDots>();
  dots->Pages = pages;
  dots->DimColor = dim;
  dots->LitColor = lit;
  // Three pages with the default sizes give 56 + 40 x 3 = 176. The dots are anchored to the row's
  // centre, so this width does not shift them.
  rt.SetSizeDelta({dots->LitWidth + (dots->DotSize + dots->Gap) * static_cast<float>(pages.size()), dots->DotSize});
  for (size_t i = 0; i < pages.size(); ++i) {
    eng::GameObject* o = row->CreateChild("Dot" + std::to_string(i));
    o->rectTransform().SetAnchorMin({0.5f, 0.5f});
    o->rectTransform().SetAnchorMax({0.5f, 0.5f});
    auto* dot = o->AddComponent<eng::Shape>();
    dot->style.radius = dots->DotSize / 2;  // a circle, stretched into a pill when lit
    dot->raycastTarget = false;
    dots->Dots.push_back(dot);
  }
  dots->mTarget = dots->ShownPage();
  dots->mWeight.assign(pages.size(), 0);
  if (dots->mTarget >= 0) dots->mWeight[static_cast<size_t>(dots->mTarget)] = 1;
  dots->Place();
  return dots;
}

float PageDots::weight(int index) const {
  if (index < 0 || index >= static_cast<int>(mWeight.size())) return 0;
  return mWeight[static_cast<size_t>(index)];
}

// If several pages are active at once, the lowest index wins.
int PageDots::ShownPage() const {
  for (size_t i = 0; i < Pages.size(); ++i) {
    if (Pages[i] && Pages[i]->gameObject().activeSelf()) return static_cast<int>(i);
  }
  return -1;
}

void PageDots::Start() {
  // The screen shows its first page as it starts: lit at once, not eased in.
  mWeight.resize(Dots.size(), 0);
  mTarget = ShownPage();
  for (size_t i = 0; i < mWeight.size(); ++i) mWeight[i] = static_cast<int>(i) == mTarget ? 1.0f : 0.0f;
  mProgress = 1;
  Place();
}

void PageDots::Update() {
  const int shown = ShownPage();
  if (shown != mTarget) {
    mTarget = shown;
    // Starting from the weights as they are now lets a change in mid-move carry on without a jump.
    mFrom = mWeight;
    mProgress = 0;
  }
  if (mProgress >= 1) return;  // standing still: nothing to redraw
  mProgress = std::min(1.0f, mProgress + static_cast<float>(eng::Time::deltaTime()) / kMoveDuration);
  const float e = Ease(mProgress);
  for (size_t i = 0; i < mWeight.size(); ++i) {
    // With mTarget at -1 no index matches, so every dot eases to dim.
    const float to = static_cast<int>(i) == mTarget ? 1.0f : 0.0f;
    const float from = i < mFrom.size() ? mFrom[i] : 0.0f;
    mWeight[i] = from + (to - from) * e;
  }
  Place();
}

// The widths are summed first because the row's left end depends on them. With three default dots
// and the first lit, the total is 56 + 20 + 20 + 2 x 20 = 136, so x starts at -68 and the centres
// fall at -40, 18 and 58.
void PageDots::Place() {
  const size_t n = std::min(Dots.size(), mWeight.size());
  float total = n > 0 ? Gap * static_cast<float>(n - 1) : 0;
  for (size_t i = 0; i < n; ++i) total += DotSize + (LitWidth - DotSize) * mWeight[i];
  float x = -total / 2;
  for (size_t i = 0; i < n; ++i) {
    const float w = DotSize + (LitWidth - DotSize) * mWeight[i];
    if (eng::Shape* dot = Dots[i].get()) {
      dot->rectTransform().SetSizeDelta({w, DotSize});
      dot->rectTransform().SetAnchoredPosition({x + w / 2, 0});
      dot->color = Mix(DimColor, LitColor, mWeight[i]);
    }
    x += w + Gap;
  }
}
