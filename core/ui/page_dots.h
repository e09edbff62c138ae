// The row of dots under a paged screen (the rules, the store): one dot a
// page, the shown page's dot a wider, brighter pill that moves with every
// page change.
#pragma once

#include <vector>

#include "core/ui/rule_item.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/shape.h"

namespace eng {
class GameObject;
}

// Follows the pages by looking at them: the lit dot is the first page whose
// object is active (a page shows from the start of its move in to the end of
// its move out), none while no page shows. A change eases over
// kMoveDuration of game time, then the dots stand still, so an idle screen
// draws nothing new. Main thread only.
class PageDots : public eng::Component {
 public:
  static constexpr float kMoveDuration = 0.2f;

  std::vector<eng::Ref<RuleItem>> Pages;
  // One per page, children of this object, laid out in a centred row.
  std::vector<eng::Ref<eng::Shape>> Dots;
  float DotSize = 20;
  float LitWidth = 56;
  float Gap = 20;
  eng::Color DimColor{1, 1, 1, 0.35f};
  eng::Color LitColor{1, 1, 1, 1};

  // A row of dots for `pages`, centred `center` units from the parent's centre.
  static PageDots* Build(eng::GameObject* parent, const std::vector<eng::Ref<RuleItem>>& pages, eng::Vec2 center,
                         eng::Color dim, eng::Color lit);

  // The page whose dot is (or is becoming) lit, -1 for none.
  int highlighted() const { return mTarget; }
  // How lit dot `index` is now, 0 (a dim dot) to 1 (the lit pill).
  float weight(int index) const;
  // True while the dots are still moving to the last change.
  bool moving() const { return mProgress < 1; }

 protected:
  void Start() override;
  void Update() override;

 private:
  int ShownPage() const;
  void Place();

  std::vector<float> mFrom;
  std::vector<float> mWeight;
  float mProgress = 1;
  int mTarget = -1;
};
