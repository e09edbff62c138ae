// Walks a screen's tree for the layout checks.
#include "tools/screens/layout_audit.h"

#include <algorithm>
#include <cmath>

#include "engine/base/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_intent.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_label.h"
#include "engine/ui/text_measurer.h"
#include "engine/ui/ui_system.h"

namespace shots {
namespace {

// Below this a faded object is not seen (the same line the click helper draws).
constexpr float kVisibleAlpha = 0.05f;
// Rounding of the layout and of text metrics; a pixel or two is not a fault.
constexpr float kSlackUnits = 2;
// In screen pixels, for the bounds of controls; kSlackUnits is in the label's own layout units,
// for text sizes.
constexpr float kSlackPixels = 1.5f;
// Presses tried across a control: a grid of kProbe x kProbe points.
constexpr int kProbe = 5;

// Climbs from the object to the root, putting each parent's name in front, so Title inside
// HomePage inside MainMenu becomes "MainMenu/HomePage/Title".
std::string PathOf(const eng::GameObject& object) {
  std::string path = object.name();
  for (const eng::GameObject* o = object.parent(); o != nullptr; o = o->parent()) path = o->name() + "/" + path;
  return path;
}

// Rounds to a whole number for messages, so a reported 102 may have been measured as 102.4.
std::string Number(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

// The search starts with the object itself, so a marker works both on the object and on any
// ancestor. Only the component's presence counts, not whether it is enabled.
template <typename T>
bool InOrAbove(const eng::GameObject& object) {
  for (const eng::GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (o->GetComponent<T>() != nullptr) return true;
  }
  return false;
}

bool Shown(const eng::GameObject& object) {
  return object.activeInHierarchy() && eng::CanvasGroup::EffectiveAlpha(object) >= kVisibleAlpha;
}

// Null when the object has no canvas or the root canvas has no event camera; ScreenBounds passes
// it on as it is.
const eng::Camera* CameraOf(const eng::GameObject& object) {
  const eng::Canvas* canvas = object.GetComponentInParent<eng::Canvas>();
  if (canvas == nullptr) return nullptr;
  eng::Canvas* root = const_cast<eng::Canvas*>(canvas)->rootCanvas();
  return root ? root->eventCamera() : nullptr;
}

// The control's rectangle in screen pixels, as the minimum and maximum corner.
void ScreenBounds(const eng::GameObject& object, eng::Vec2* low, eng::Vec2* high) {
  // The result is the upright box around all four corners, so for a turned control it is larger
  // than the control itself.
  const auto corners = object.rectTransform().GetWorldCorners();
  const eng::Camera* camera = CameraOf(object);
  *low = {1e9f, 1e9f};
  *high = {-1e9f, -1e9f};
  for (const eng::Vec3& c : corners) {
    const eng::Vec2 p = eng::RectTransformUtility::WorldToScreenPoint(camera, c);
    low->x = std::min(low->x, p.x);
    low->y = std::min(low->y, p.y);
    high->x = std::max(high->x, p.x);
    high->y = std::max(high->y, p.y);
  }
}

// Compares the room the text needs with the label's own rectangle. Disabled and empty labels are
// skipped, as is text that is marked as clipped by design.
void CheckLabel(const eng::TextLabel& label, std::vector<LayoutFault>& faults) {
  const eng::GameObject& object = label.gameObject();
  if (!label.enabled() || label.text.empty() || InOrAbove<eng::ClipsByDesign>(object)) return;
  const eng::Rect rect = object.rectTransform().rect();
  const float width = std::fabs(rect.width);
  const float height = std::fabs(rect.height);
  // A wrapping label is measured at its own width and can only grow taller; the others pass 0
  // instead of a wrapping width.
  const eng::Vec2 size = eng::TextMeasurer::Current().Measure(label, label.wrapping ? width : 0);
  // In a box 300 wide, text measuring 301.5 passes and 303 is reported.
  if (size.x > width + kSlackUnits || size.y > height + kSlackUnits) {
    faults.push_back({PathOf(object), "text \"" + label.text + "\" at size " + Number(label.fontSize) + " needs " +
                                          Number(size.x) + " x " + Number(size.y) + " but has " + Number(width) +
                                          " x " + Number(height)});
  }
}

// Makes two separate checks, on-screen bounds and reachability by a press, so one control can
// yield two faults. Controls that refuse input, by themselves or through a canvas group, are
// skipped.
void CheckControl(const eng::Selectable& control, std::vector<LayoutFault>& faults) {
  const eng::GameObject& object = control.gameObject();
  if (!control.enabled() || !control.IsInteractable() || !eng::CanvasGroup::AllowsInteraction(object)) return;
  eng::Vec2 low, high;
  ScreenBounds(object, &low, &high);
  const float w = static_cast<float>(eng::Screen::width());
  const float h = static_cast<float>(eng::Screen::height());
  if (low.x < -kSlackPixels || low.y < -kSlackPixels || high.x > w + kSlackPixels || high.y > h + kSlackPixels) {
    faults.push_back({PathOf(object), "lies outside the " + Number(w) + " x " + Number(h) + " screen: " +
                                          Number(low.x) + "," + Number(low.y) + " to " + Number(high.x) + "," +
                                          Number(high.y)});
  }
  eng::UiSystem* ui = eng::UiSystem::Current();
  // Without a UI system there is nothing to cast presses through, so only the bounds check has
  // been made.
  if (ui == nullptr) return;
  bool onPurpose = false;
  std::string coveredBy = "nothing that takes presses";
  for (int i = 0; i < kProbe; ++i) {
    for (int j = 0; j < kProbe; ++j) {
      // Probes the centres of a 5 x 5 division, not its edges: a control from 100 to 200 is tried
      // at 110, 130, 150, 170 and 190.
      const eng::Vec2 at{low.x + (high.x - low.x) * (static_cast<float>(i) + 0.5f) / kProbe,
                         low.y + (high.y - low.y) * (static_cast<float>(j) + 0.5f) / kProbe};
      // Points off the screen cannot be pressed. When all of them are, no ray is cast and the
      // fault keeps the default wording of `coveredBy`.
      if (at.x < 0 || at.y < 0 || at.x >= w || at.y >= h) continue;
      eng::GameObject* hit = ui->Raycast(at);
      // A hit on a child, such as the label inside a button, counts as reaching the control. One
      // such point is enough, and the check ends there without a fault.
      for (const eng::GameObject* o = hit; o != nullptr; o = o->parent()) {
        if (o == &object) return;
      }
      if (hit != nullptr) {
        // Later hits overwrite earlier ones, so the message names the last thing found in the way.
        coveredBy = "\"" + PathOf(*hit) + "\"";
        // Once one covering object carries the marker this stays true, and the whole control is
        // excused.
        onPurpose = onPurpose || InOrAbove<eng::CoversOnPurpose>(*hit);
      }
    }
  }
  if (!onPurpose) faults.push_back({PathOf(object), "no press reaches it: covered by " + coveredBy});
}

// A hidden object ends the descent, so nothing beneath it is checked. Parents come before their
// children, which puts the faults in tree order.
void Walk(const eng::GameObject& object, std::vector<LayoutFault>& faults) {
  if (!Shown(object)) return;
  if (const auto* label = object.GetComponent<eng::TextLabel>()) CheckLabel(*label, faults);
  if (const auto* control = object.GetComponent<eng::Selectable>()) CheckControl(*control, faults);
  for (int i = 0; i < object.childCount(); ++i) Walk(*object.child(i), faults);
}

}  // namespace

// The root itself is checked too. Positions and sizes are read as they stand, so the layout must
// be up to date before the call; an empty result means no fault was found.
std::vector<LayoutFault> AuditLayout(const eng::GameObject& root) {
  std::vector<LayoutFault> faults;
  Walk(root, faults);
  return faults;
}

}  // namespace shots
