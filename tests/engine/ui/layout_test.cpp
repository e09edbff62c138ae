// Row and column layout, content fitting, layout elements and label sizes
// from the stand-in text measurer, run through the per-frame layout pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/scene/test_host.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"

using eng::ContentSizeFitter;
using eng::GameObject;
using eng::LayoutElement;
using eng::LayoutRebuilder;
using eng::Rect;
using eng::TestHost;
using eng::TextAnchor;
using eng::Vec2;

namespace {

// The child's rectangle in its parent's space, with y measured down from the
// parent's top edge: (left, top, width, height).
Rect Placed(GameObject* child) {
  const auto& rt = child->rectTransform();
  const Rect parent = child->parent()->rectTransform().rect();
  const Rect r = rt.rect();
  const Vec2 p = rt.localPosition().xy();
  // The y axis points up, so the child's top edge is taken from the parent's top edge. With
  // centred pivots in a 300 x 400 parent, a 100 x 50 child at local (-90, 145) gives x = -90 - 50
  // + 150 = 10 and y = 200 - (145 + 25) = 30.
  return {p.x + r.x - parent.x, parent.yMax() - (p.y + r.yMax()), r.width, r.height};
}

// The size given here is what a group keeps on an axis it does not control. Tests pass zero where
// the group is meant to set the size itself.
GameObject* Child(GameObject* parent, const char* name, Vec2 size) {
  GameObject* o = parent->CreateChild(name);
  o->rectTransform().SetSizeDelta(size);
  return o;
}

// Each expected rectangle follows from the inner area of 270 x 330. Centred, the first child
// starts at 10 + (270 - 100) / 2 = 95. At the lower right it starts at 300 - 20 - 100 = 180 across
// and 400 - 40 - 125 = 235 down, where 125 is 50 + 5 + 70, and the second follows at 235 + 50 + 5
// = 290.
TEST(Layout, VerticalGroupStacksChildrenWithPaddingSpacingAndAlignment) {
  struct Case {
    const char* name;
    TextAnchor alignment;
    // The width flag sets both childControlWidth and childForceExpandWidth, while the height flag
    // sets only the expansion, so heights are never changed by a case, only the cells around them.
    bool controlWidth, forceExpandHeight;
    Rect first, second;
  };
  // A 300 x 400 column, padding 10 left, 20 right, 30 top, 40 bottom, 5 apart;
  // children 100 x 50 and 60 x 70.
  const Case kCases[] = {
      {"upper left, sizes kept", TextAnchor::UpperLeft, false, false, {10, 30, 100, 50}, {10, 85, 60, 70}},
      {"upper centre", TextAnchor::UpperCenter, false, false, {95, 30, 100, 50}, {115, 85, 60, 70}},
      {"lower right", TextAnchor::LowerRight, false, false, {180, 235, 100, 50}, {220, 290, 60, 70}},
      {"width controlled fills the column", TextAnchor::UpperLeft, true, false, {10, 30, 270, 50},
       {10, 85, 270, 70}},
      // 400 - 70 padding - 125 used leaves 205, half to each cell; each child
      // keeps its size at the top of its cell.
      {"force-expanded height shares the spare space", TextAnchor::UpperLeft, false, true, {10, 30, 100, 50},
       {10, 30 + 152.5f + 5, 60, 70}},
  };
  // Each case gets its own host, so no object or layout result carries over to the next.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    GameObject* column = host.CreateObject("column");
    column->rectTransform().SetSizeDelta({300, 400});
    auto* group = column->AddComponent<eng::VerticalLayoutGroup>();
    // The order is left, right, top, bottom, so the first child of an upper-left column lands at
    // (10, 30).
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    group->childAlignment = c.alignment;
    group->childControlWidth = c.controlWidth;
    // A plain child has no preferred size, so filling needs the expand flag.
    group->childForceExpandWidth = c.controlWidth;
    group->childForceExpandHeight = c.forceExpandHeight;
    GameObject* a = Child(column, "a", {100, 50});
    GameObject* b = Child(column, "b", {60, 70});
    // This child and the hidden one must take no room. Counted, each would add 10 plus a spacing
    // of 5, and the lower-right case would start at 205 instead of 235.
    GameObject* ignored = Child(column, "ignored", {10, 10});
    ignored->AddComponent<LayoutElement>()->ignoreLayout = true;
    GameObject* hidden = Child(column, "hidden", {10, 10});
    hidden->SetActive(false);
    // Lays the column out at once; the host is never stepped in this test, so nothing else would
    // place the children.
    LayoutRebuilder::ForceRebuildLayoutImmediate(column->rectTransform());
    EXPECT_EQ(Placed(a), c.first);
    EXPECT_EQ(Placed(b), c.second);
    EXPECT_EQ(ignored->rectTransform().anchoredPosition(), Vec2(0, 0)) << "ignored children stay put";
  }
}

TEST(Layout, HorizontalGroupSharesFlexibleSpaceAndLayoutElementsOverride) {
  TestHost host;
  GameObject* row = host.CreateObject("row");
  row->rectTransform().SetSizeDelta({500, 100});
  auto* group = row->AddComponent<eng::HorizontalLayoutGroup>();
  group->childControlWidth = true;
  group->childControlHeight = true;
  // Off, so that spare width goes by the flexible weights alone and the fixed child keeps its 80.
  // The height flag is on because the children have no height of their own and should fill the
  // row's 100.
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = true;
  group->spacing = 10;
  GameObject* fixed = Child(row, "fixed", {0, 0});
  auto* fixedElement = fixed->AddComponent<LayoutElement>();
  fixedElement->preferredWidth = 80;
  GameObject* flex1 = Child(row, "flex1", {0, 0});
  flex1->AddComponent<LayoutElement>()->flexibleWidth = 1;
  GameObject* flex3 = Child(row, "flex3", {0, 0});
  flex3->AddComponent<LayoutElement>()->flexibleWidth = 3;
  LayoutRebuilder::ForceRebuildLayoutImmediate(row->rectTransform());
  // 500 - 80 - 2 x 10 = 400 spare, shared 1 : 3.
  EXPECT_EQ(Placed(fixed), Rect(0, 0, 80, 100));
  // Each child starts where the one before it ends plus the spacing: 80 + 10 = 90, then 90 + 100 +
  // 10 = 200, and 200 + 300 reaches the row's end at 500.
  EXPECT_EQ(Placed(flex1), Rect(90, 0, 100, 100));
  EXPECT_EQ(Placed(flex3), Rect(200, 0, 300, 100));
  // Axis 0 is the width. Flexible children add nothing to the preferred size, so it is 80 plus two
  // spacings of 10.
  EXPECT_FLOAT_EQ(group->LayoutPreferredSize(0), 100);
}

TEST(Layout, ContentSizeFitterGrowsAColumnToItsRows) {
  TestHost host;
  GameObject* list = host.CreateObject("list");
  list->rectTransform().SetSizeDelta({200, 10});
  // With the pivot on the top edge the list grows downwards when the fitter changes its height.
  list->rectTransform().SetPivot({0.5f, 1});
  auto* group = list->AddComponent<eng::VerticalLayoutGroup>();
  group->padding = {0, 0, 5, 5};
  group->spacing = 2;
  group->childForceExpandHeight = false;
  list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) Child(list, "row", {200, 30});
  LayoutRebuilder::ForceRebuildLayoutImmediate(list->rectTransform());
  // The sum is 104, far from the starting height of 10, so the check cannot pass unless the fitter
  // ran.
  EXPECT_FLOAT_EQ(list->rectTransform().rect().height, 5 + 30 * 3 + 2 * 2 + 5);
  EXPECT_FLOAT_EQ(list->rectTransform().rect().width, 200) << "the unconstrained axis stays";
  // The third row lies below the top padding and two rows with their spacings: 5 + 2 x (30 + 2) =
  // 69.
  EXPECT_EQ(Placed(list->child(2)), Rect(0, 5 + 64, 200, 30));
}

TEST(Layout, LabelFitsItsTextThroughTheStandInMeasurer) {
  TestHost host;
  // This test relies on the layout done in host.Step instead of a forced rebuild, so the UI system
  // is installed and the label sits under a canvas.
  eng::UiSystem::Install(host.world());
  GameObject* canvasObject = host.CreateObject("canvas");
  canvasObject->AddComponent<eng::Canvas>()->renderMode = eng::Canvas::RenderMode::ScreenSpaceOverlay;
  GameObject* o = canvasObject->CreateChild("label");
  auto* label = o->AddComponent<eng::TextLabel>();
  label->fontSize = 20;  // 10 units a character, 24 a line
  label->text = "hello world";
  auto* fitter = o->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  host.Step();
  // Eleven characters of 10 units on a single line of 24.
  EXPECT_EQ(o->rectTransform().rect().size(), Vec2(110, 24));
  // Fixed width 60: "hello" and "world" on two lines.
  fitter->horizontalFit = ContentSizeFitter::FitMode::Unconstrained;
  // The width can only be set by hand once the horizontal fit is off, or the fitter would put 110
  // back. The height of 0 does not matter, as the vertical fit replaces it with 2 x 24 = 48.
  o->rectTransform().SetSizeDelta({60, 0});
  host.Step();
  EXPECT_EQ(o->rectTransform().rect().size(), Vec2(60, 48));
}

TEST(Layout, LinkAtFindsTheLinkUnderAScreenPoint) {
  TestHost host;
  GameObject* o = host.CreateObject("label");
  o->rectTransform().SetSizeDelta({400, 100});
  o->rectTransform().SetPivot({0, 1});  // the label's top-left at the origin
  auto* label = o->AddComponent<eng::TextLabel>();
  label->fontSize = 20;
  // Tags take no width, so "see " covers 0 to 40 and "here" 40 to 80. The points at 45 and 75 hit
  // the first and last letters of the link, and 15 falls in the word before it. Since the pivot is
  // the top-left corner, y goes negative down the label.
  label->text = "see <u><link=https://a.b/c>here</link></u> now";
  // Characters 4..7 ("here") are the link; each 10 wide, the line 24 high.
  EXPECT_EQ(label->LinkAt({45, -10}, nullptr), "https://a.b/c");
  EXPECT_EQ(label->LinkAt({75, -10}, nullptr), "https://a.b/c");
  EXPECT_EQ(label->LinkAt({15, -10}, nullptr), "");
  EXPECT_EQ(label->LinkAt({45, -30}, nullptr), "") << "below the only line";
}

}  // namespace
