// The journey tests' hands and eyes on the live UI.
#include "support/ui_driver.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

#include "core/app/state.h"
#include "core/app/state_manager.h"
#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/input_field.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/base/screen.h"
#include "engine/ui/selectable.h"
#include "engine/scene/test_host.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "engine/scene/world.h"

namespace test {
namespace {

// Makes captions comparable: " Play " becomes "play". The casts to unsigned char matter because
// the character functions are undefined for negative values.
std::string Folded(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  std::string out = text.substr(begin, end - begin);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Every object of every loaded scene, parents before children.
void CollectObjects(eng::GameObject* object, std::vector<eng::GameObject*>& out) {
  out.push_back(object);
  for (int i = 0; i < object->childCount(); ++i) CollectObjects(object->child(i), out);
}

// Walks the world afresh on each call and returns plain pointers, so a result should not be kept
// across a step. Without a world it is empty.
std::vector<eng::GameObject*> AllObjects() {
  std::vector<eng::GameObject*> out;
  eng::World* world = eng::World::Current();
  if (world == nullptr) return out;
  for (int s = 0; s < world->sceneCount(); ++s) {
    for (eng::GameObject* root : world->sceneAt(s)->GetRootGameObjects()) CollectObjects(root, out);
  }
  return out;
}

// The captions on a control: its active labels' texts.
std::vector<std::string> Captions(const eng::GameObject& object) {
  std::vector<std::string> out;
  for (eng::TextLabel* label : object.GetComponentsInChildren<eng::TextLabel>()) {
    if (label->isActiveAndEnabled() && !label->text.empty()) out.push_back(label->text);
  }
  return out;
}

// Climbs from the hit object to the root, so a hit on the control itself or on anything below it
// counts, and a null hit gives false.
bool IsUnder(const eng::GameObject* hit, const eng::GameObject* control) {
  for (const eng::GameObject* o = hit; o != nullptr; o = o->parent()) {
    if (o == control) return true;
  }
  return false;
}

// Decides as a player's finger would: the control must be enabled, visible enough, have its centre
// on the screen and be what a tap there reaches. A button covered by another raycast target
// therefore doesn't count, even if it is interactable.
bool IsPressable(const eng::Selectable& control) {
  if (!control.isActiveAndEnabled() || !control.IsInteractable()) return false;
  const eng::GameObject& object = control.gameObject();
  // A control without a target graphic is judged by the graphic on its own object; with neither it
  // can't be seen and is refused.
  const eng::Graphic* graphic = control.targetGraphic ? control.targetGraphic.get() : object.GetComponent<eng::Graphic>();
  if (graphic == nullptr || graphic->drawColor().a <= UiDriver::kMinVisibleAlpha) return false;
  const eng::Vec2 centre = UiDriver::ScreenCentre(object);
  // Zero is inside and the size itself is outside: at a width of 800, x = 799.5 passes and 800
  // fails.
  if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(eng::Screen::width()) ||
      centre.y >= static_cast<float>(eng::Screen::height())) {
    return false;
  }
  return IsUnder(UiDriver::HitAt(centre), &object);
}

std::vector<eng::Selectable*> Pressable() {
  std::vector<eng::Selectable*> out;
  for (eng::GameObject* object : AllObjects()) {
    if (!object->activeInHierarchy()) continue;
    for (eng::Selectable* control : object->GetComponents<eng::Selectable>()) {
      if (IsPressable(*control)) out.push_back(control);
    }
  }
  return out;
}

// The object's name must match exactly, while captions match without regard to case or outer
// spaces: "buy" finds a caption "Buy " but not an object named "Buy".
bool Names(const eng::Selectable& control, const std::string& key) {
  if (control.gameObject().name() == key) return true;
  const std::string folded = Folded(key);
  for (const std::string& caption : Captions(control.gameObject())) {
    if (Folded(caption) == folded) return true;
  }
  return false;
}

using Clock = std::chrono::steady_clock;

Clock::time_point DeadlineIn(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

// Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 50) and (300, 150)
// give (200, 100). The root canvas supplies the camera, which stays null without a canvas.
eng::Vec2 UiDriver::ScreenCentre(const eng::GameObject& object) {
  const auto corners = object.rectTransform().GetWorldCorners();
  const eng::Canvas* canvas = object.GetComponentInParent<eng::Canvas>();
  eng::Canvas* root = canvas != nullptr ? const_cast<eng::Canvas*>(canvas)->rootCanvas() : nullptr;
  const eng::Camera* camera = root != nullptr ? root->eventCamera() : nullptr;
  return eng::RectTransformUtility::WorldToScreenPoint(camera, (corners[0] + corners[2]) * 0.5f);
}

eng::GameObject* UiDriver::HitAt(eng::Vec2 point) {
  eng::UiSystem* ui = eng::UiSystem::Current();
  return ui != nullptr ? ui->Raycast(point) : nullptr;
}

// If several controls match, the first in the scene walk wins, so a key should be unique among
// what is pressable.
eng::Selectable* UiDriver::FindControl(const std::string& key) const {
  for (eng::Selectable* control : Pressable()) {
    if (Names(*control, key)) return control;
  }
  return nullptr;
}

std::vector<std::string> UiDriver::PressableControls() const {
  std::vector<std::string> out;
  for (eng::Selectable* control : Pressable()) {
    std::string entry = control->gameObject().name();
    for (const std::string& caption : Captions(control->gameObject())) entry += " \"" + caption + "\"";
    out.push_back(entry);
  }
  return out;
}

std::string UiDriver::DescribePressable() const {
  std::ostringstream out;
  out << "on screen " << (ShownScreen().empty() ? std::string("(none or switching)") : ShownScreen())
      << ", pressable:";
  const auto controls = PressableControls();
  if (controls.empty()) out << " nothing";
  for (const std::string& c : controls) out << " [" << c << "]";
  return out.str();
}

::testing::AssertionResult UiDriver::Click(const std::string& key, double seconds) {
  // A control still sliding or fading in belongs to a screen that is not
  // ready (its own presses are ignored meanwhile), so the tap waits until the
  // control has held its place and look for a frame; one that never settles
  // (a pulsing button) is tapped after kSettleFrames.
  constexpr int kSettleFrames = 120;
  // Counts matching comparisons, not sightings: the first sighting has nothing to compare with, so
  // a still control is tapped at its fourth.
  constexpr int kStableFrames = 3;
  int stable = 0;
  eng::Ref<eng::Selectable> control;
  eng::Vec2 lastAt{-1, -1};
  float lastAlpha = -1;
  // Counts all sightings without a settled result and is not reset when the control vanishes, so a
  // flickering one also reaches the limit.
  int unsettled = 0;
  const auto deadline = DeadlineIn(seconds);
  while (Clock::now() < deadline) {
    eng::Selectable* found = FindControl(key);
    if (found != nullptr) {
      const eng::Vec2 at = ScreenCentre(found->gameObject());
      const eng::Graphic* graphic = found->targetGraphic ? found->targetGraphic.get() : nullptr;
      const float alpha = graphic != nullptr ? graphic->drawColor().a : 1;
      // The identity is compared too: another control taking over the same key starts the count
      // again.
      const bool settled = found == control.get() && std::abs(at.x - lastAt.x) < 0.5f &&
                           std::abs(at.y - lastAt.y) < 0.5f && std::abs(alpha - lastAlpha) < 0.001f;
      stable = settled ? stable + 1 : 0;
      if (stable >= kStableFrames || ++unsettled > kSettleFrames) break;
      control = found;
      lastAt = at;
      lastAlpha = alpha;
    } else {
      // Forgetting the control makes the next sighting unsettled, which sets `stable` back to
      // zero.
      control.reset();
    }
    Step();
  }
  // Looked up once more because the loop may also end at the deadline. A control that is pressable
  // then is tapped even if it never settled; otherwise the failure lists what could have been
  // pressed.
  control = FindControl(key);
  if (!control) return ::testing::AssertionFailure() << "no pressable control \"" << key << "\"; " << DescribePressable();
  const eng::Vec2 at = ScreenCentre(control->gameObject());
  // Press and release fall in separate frames, so the UI handles each on its own, and the second
  // step lets the release take effect before returning.
  eng::Input::InjectTouch(kTapFinger, eng::TouchPhase::Began, at);
  Step();
  eng::Input::InjectTouch(kTapFinger, eng::TouchPhase::Ended, at);
  Step();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult UiDriver::Type(const std::string& key, const std::string& text, double seconds) {
  // The injected text names no field, so the tap must first give the field the focus.
  if (auto tapped = Click(key, seconds); !tapped) return tapped;
  eng::Input::InjectText(text);
  Step();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult UiDriver::WaitUntil(const std::function<bool()>& done, const std::string& what,
                                               double seconds) {
  const auto deadline = DeadlineIn(seconds);
  // The condition is tested before the clock, so one that already holds succeeds without a step,
  // even with zero seconds.
  while (!done()) {
    if (Clock::now() >= deadline) {
      return ::testing::AssertionFailure() << "waited " << seconds << " s for " << what << "; " << DescribePressable();
    }
    Step();
  }
  return ::testing::AssertionSuccess();
}

std::string UiDriver::ShownScreen() {
  StateManager* manager = StateManager::Instance.get();
  // An empty name during a switch keeps WaitForScreen from succeeding before the new screen has
  // taken over.
  if (manager == nullptr || manager->isSwitching()) return "";
  State* shown = manager->currentState();
  return shown != nullptr ? shown->StateName : std::string();
}

::testing::AssertionResult UiDriver::WaitForScreen(const std::string& name, double seconds) {
  return WaitUntil([&] { return ShownScreen() == name; }, "the screen " + name, seconds);
}

void UiDriver::RunFor(double seconds) {
  // Counts simulated time, unlike the wall-clock deadlines above: with frames of 0.25 s, one
  // second takes four steps, however long they really last.
  const double frame = mHost->frameTime();
  for (double t = 0; t < seconds; t += frame) Step();
}

void UiDriver::Step() {
  mHost->Step();
  // The short sleep gives other threads and processes a chance to run between frames, so waiting
  // loops don't spin through frames at full speed.
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace test
