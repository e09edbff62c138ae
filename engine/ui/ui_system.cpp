// Pointer routing and the per-frame layout of all canvases.
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <memory>

#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/selectable.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// Routes touches to handler components and lays out root canvases, with one system per world found
// through this process-wide list. The list holds bare pointers; the owners are the two frame hooks
// set by Install, and the destructor takes the entry out again. In the input phase ProcessInput
// hands each touch to Press or Release, and both ask Raycast what lies under the point. Press
// records its targets in a pointer slot, and Release reads them back to decide who gets the up
// event and whether it was a click. RunLayout works apart from this, on the canvases alone.
std::vector<std::pair<World*, UiSystem*>>& Systems() {
  static std::vector<std::pair<World*, UiSystem*>> systems;
  return systems;
}

// Walks up the parents and returns the first object with an active, enabled H. A null start gives
// null, so a raycast that missed can be passed straight in.
template <class H>
GameObject* FindHandlerObject(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent()) {
    for (int i = 0; i < o->componentCount(); ++i) {
      Component* c = o->component(i);
      if (dynamic_cast<H*>(c) && c->isActiveAndEnabled()) return o;
    }
  }
  return nullptr;
}

// Calls `f` on every active, enabled H on `o`; by index, since a handler may
// add components.
template <class H, class F>
void Execute(GameObject* o, F f) {
  if (!o) return;
  for (int i = 0; i < o->componentCount(); ++i) {
    // State is tested just before each call, because an earlier handler in this loop may have
    // disabled or destroyed a later component.
    Component* c = o->component(i);
    auto* h = dynamic_cast<H*>(c);
    if (h && c->isActiveAndEnabled() && !c->isDestroying()) f(*h);
  }
}

// Depth first, children from last to first, then the object's own graphics. An inactive object
// hides its whole branch, while one whose graphics refuse the point merely lets the search go on
// to earlier siblings and the parent.
GameObject* HitIn(GameObject* o, Vec2 point, const Camera* camera) {
  if (!o->activeSelf()) return nullptr;
  for (int i = o->childCount(); i-- > 0;) {
    if (GameObject* hit = HitIn(o->child(i), point, camera)) return hit;
  }
  for (int i = 0; i < o->componentCount(); ++i) {
    auto* g = dynamic_cast<Graphic*>(o->component(i));
    if (g && g->raycastTarget && g->isActiveAndEnabled() && g->Raycast(point, camera) &&
        CanvasGroup::AllowsRaycasts(*o)) {
      return o;
    }
  }
  return nullptr;
}

}  // namespace

UiSystem& UiSystem::Install(World& world) {
  for (auto& [w, system] : Systems()) {
    if (w == &world) return *system;
  }
  // Reached only on the first call for a world, so a repeated Install does not wipe input already
  // gathered.
  Input::Reset();
  auto system = std::shared_ptr<UiSystem>(new UiSystem(world));
  Systems().emplace_back(&world, system.get());
  system->mSorted.reserve(16);
  // Each hook holds a share of the system, which keeps the returned reference valid after the
  // local pointer is gone.
  world.AddFrameHook(FramePhase::Input, [system] { system->ProcessInput(); });
  world.AddFrameHook(FramePhase::Layout, [system] { system->RunLayout(); });
  return *system;
}

UiSystem* UiSystem::Current() {
  World* world = World::Current();
  for (auto& [w, system] : Systems()) {
    if (w == world) return system;
  }
  return nullptr;
}

UiSystem::~UiSystem() {
  // A later world could be created at the same address; a leftover entry would then match it and
  // hand out a dead system.
  std::erase_if(Systems(), [this](const auto& entry) { return entry.second == this; });
}

GameObject* UiSystem::Raycast(Vec2 screenPoint, Camera** camera) {
  mSorted.clear();
  // Newest first, so a stable sort leaves the later-enabled canvas on top of a tie.
  const auto& all = Canvas::all();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Canvas* c = *it;
    if (c->isActiveAndEnabled() && &c->world() == mWorld && c->isRootCanvas()) mSorted.push_back(c);
  }
  // With A at order 0, then B and C both at 5, enabled in that sequence, the list goes in as C, B,
  // A and stays so: C is asked first.
  std::stable_sort(mSorted.begin(), mSorted.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  for (Canvas* c : mSorted) {
    Camera* cam = c->eventCamera();
    if (GameObject* hit = HitIn(&c->gameObject(), screenPoint, cam)) {
      if (camera) *camera = cam;
      return hit;
    }
  }
  if (camera) *camera = nullptr;
  return nullptr;
}

void UiSystem::SetSelected(Selectable* selectable) {
  Selectable* old = mSelected.get();
  if (old == selectable) return;
  // Stored before the callbacks, so OnDeselect already sees the new selection. If it selects
  // something else itself, the check below skips OnSelect for the one displaced.
  mSelected = selectable;
  if (old) old->OnDeselect();
  if (selectable && mSelected.get() == selectable) selectable->OnSelect();
}

void UiSystem::ProcessInput() {
  Input::NewFrame();
  // Every touch, also those a modal panel holds: the panel's own buttons
  // are pressed through the same routing.
  for (int i = 0; i < Input::rawTouchCount(); ++i) {
    const Touch t = Input::GetRawTouch(i);
    switch (t.phase) {
      case TouchPhase::Began:
        Press(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
        Release(t.fingerId, t.position, true);
        break;
      case TouchPhase::Canceled:
        // A cancelled touch still sends pointer-up, so a pressed widget can let go, but it never
        // clicks.
        Release(t.fingerId, t.position, false);
        break;
      default:
        break;
    }
  }
}

void UiSystem::Press(int pointerId, Vec2 position) {
  Pointer* slot = nullptr;
  for (Pointer& p : mPointers) {
    if (p.id == pointerId) slot = &p;
  }
  // A slot already carrying this id is reused first; otherwise the first free one is taken. A
  // finger that gets no slot is ignored on release too.
  for (Pointer& p : mPointers) {
    if (!slot && p.id < 0) slot = &p;
  }
  if (!slot) return;  // more fingers than anyone can use
  Camera* camera = nullptr;
  GameObject* hit = Raycast(position, &camera);
  // The two may be different objects, such as a child taking the press inside a clickable parent.
  // Without a down handler, the click target is stored as the pressed object and gets the
  // pointer-up.
  GameObject* down = FindHandlerObject<PointerDownHandler>(hit);
  GameObject* click = FindHandlerObject<PointerClickHandler>(hit);
  *slot = Pointer{pointerId, down ? down : click, click, camera, position};

  Selectable* select = nullptr;
  for (GameObject* o = hit; o && !select; o = o->parent()) {
    auto* s = o->GetComponent<Selectable>();
    if (s && s->isActiveAndEnabled()) select = s;
  }
  // The walk ends at the first enabled Selectable. If that one is not interactable the selection
  // is cleared, and its parents are not tried.
  if (select && !select->IsInteractable()) select = nullptr;
  SetSelected(select);

  PointerEventData data;
  data.pointerId = pointerId;
  data.position = data.pressPosition = position;
  data.hit = hit;
  data.pointerPress = slot->press;
  data.pressEventCamera = camera;
  Execute<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
}

void UiSystem::Release(int pointerId, Vec2 position, bool mayClick) {
  Pointer* slot = nullptr;
  for (Pointer& p : mPointers) {
    if (p.id == pointerId) slot = &p;
  }
  if (!slot) return;
  // Copied out and freed before any handler runs, so the slot is ready again whatever the handlers
  // do.
  const Pointer pointer = *slot;
  *slot = Pointer{};
  GameObject* hit = Raycast(position);
  PointerEventData data;
  data.pointerId = pointerId;
  data.position = position;
  data.pressPosition = pointer.pressPosition;
  data.hit = hit;
  data.pointerPress = pointer.press;
  data.pressEventCamera = pointer.camera;
  Execute<PointerUpHandler>(pointer.press.get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
  if (!mayClick) return;
  GameObject* click = FindHandlerObject<PointerClickHandler>(hit);
  // Both ends are compared by click handler, not by graphic hit: pressing a button's label and
  // releasing on its icon still clicks the button.
  if (click && click == pointer.clickTarget.get()) {
    Execute<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  }
}

void UiSystem::RunLayout() {
  // By index: a size hook may enable another canvas.
  for (size_t i = 0; i < Canvas::all().size(); ++i) {
    Canvas* c = Canvas::all()[i];
    // The canvas list spans all worlds, so those of other worlds are skipped here.
    if (&c->world() != mWorld || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    c->UpdatePlacement();
    LayoutRebuilder::ForceRebuildLayoutImmediate(c->gameObject().rectTransform());
  }
}

}  // namespace eng
