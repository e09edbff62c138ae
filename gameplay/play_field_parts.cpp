// The shared play-field parts.
#include "gameplay/play_field_parts.h"

#include <functional>
#include <utility>

#include "core/text/localization_manager.h"
#include "core/time/osfocus_handler.h"
#include "engine/base/animation_curve.h"
#include "engine/scene/ref.h"
#include "engine/scene/resources.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "gameplay/game_state.h"
#include "gameplay/gameplay_templates.h"
#include "gameplay/item_manager.h"
#include "gameplay/item_spawner.h"
#include "gameplay/life_handler.h"
#include "gameplay/node_spawner.h"
#include "gameplay/place_finger_now_handler.h"

namespace play_field {
namespace {

// Assembles the play field from separate builders that create objects, add components and connect
// them by pointer. Place, Label and Card do the layout work for the larger builders.
// BuildItemSpawning takes the life handler and node spawner as arguments, so BuildLives and
// BuildNodeSpawner come before it. The builders only set things up: the grid is not created and no
// countdown is started here.
constexpr float kCountdownFontSize = 300;
constexpr float kPromptFontSize = 64;
constexpr eng::Color kOverlayDim{0, 0, 0, 0.55f};
constexpr eng::Vec2 kConnectingSize{820, 170};
// Half the card's height of 170, which makes its short ends full half circles; change the two
// together.
constexpr float kConnectingRadius = 85;
constexpr eng::Rgba8 kConnectingTop{46, 28, 88, 245};
constexpr eng::Rgba8 kConnectingBottom{28, 17, 58, 245};
constexpr eng::Rgba8 kConnectingBorder{255, 255, 255, 70};
constexpr float kConnectingBorderWidth = 4;

// The focus tracker as the countdown overlay uses it.
FocusLink BindFocus(OSFocusHandler* focus) {
  // The closures below hold this reference and test it on each call, so a null tracker turns all
  // three into no-ops.
  eng::Ref<OSFocusHandler> handler(focus);
  // Subscribe and Unsubscribe must use the same key, because together with the owner it identifies
  // the handler.
  const eng::HandlerKey key("PlaceFingerNowHandler.HandleAppRefoucsed");
  FocusLink link;
  link.SetActive = [handler](bool active) {
    if (handler) handler->SetActive(active);
  };
  link.Subscribe = [handler, key](const eng::Object* owner, std::function<void(float)> onRefocused) {
    if (handler) handler->Subscribe(RefocusCallback(owner, key, std::move(onRefocused)));
  };
  link.Unsubscribe = [handler, key](const eng::Object* owner) {
    // No function is passed here: owner and key alone have to match the earlier subscription.
    if (handler) handler->Unsubscribe(RefocusCallback(owner, key, nullptr));
  };
  return link;
}

}  // namespace

eng::GameObject* BuildItemsField(eng::GameObject* grid, eng::Vec2 area) {
  eng::GameObject* field = Place(grid, "ItemsField", {0.5f, 0.5f}, {0, 0}, area);
  field->AddComponent<eng::RectMask>();
  // The returned object is a zero-sized point at the centre of the masked field, so item positions
  // count from the middle of the grid. Items parented to the field's own parent instead would
  // escape the mask.
  return Place(field, "Items", {0.5f, 0.5f}, {0, 0}, {0, 0});
}

NodeSpawner* BuildNodeSpawner(eng::GameObject* systems, eng::GameObject* nodes, eng::Color idleColor) {
  auto* spawner = systems->AddComponent<NodeSpawner>();
  spawner->PositionParent = nodes;
  // CreateGrid calls this once per cell, and it reads the parent and idle colour in the same pass,
  // so all three have to be set before the grid is built.
  spawner->PosPrefab = [](eng::World&, eng::GameObject* parent) {
    return eng::Resources::Instantiate(gameplay_templates::kNode, parent);
  };
  spawner->highlightCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Starts and ends at 0.4 with the peak of 1 at half time, so the pulse can jump from time 1 back
  // to 0 without a visible step.
  spawner->ItemWarningCurve = eng::AnimationCurve{{0, 0.4f, 0, 0}, {0.5f, 1, 0, 0}, {1, 0.4f, 0, 0}};
  spawner->IdleColor = idleColor;
  return spawner;
}

LifeHandler* BuildLives(eng::GameObject* systems, eng::GameObject* hearts, FingerTracker* tracker, bool isMainEvent) {
  auto* lives = systems->AddComponent<LifeHandler>();
  lives->FingerInput = tracker;
  lives->LifeIconParent = hearts;
  lives->LifeIconPrefab = [](eng::World&, eng::GameObject* parent) {
    return eng::Resources::Instantiate(gameplay_templates::kHeart, parent);
  };
  lives->IsMainEvent = isMainEvent;
  lives->ShowDeathAnimation = true;
  return lives;
}

// The pointers are stored as given, with no check here. The spawner is linked to the manager
// before the manager is returned, so the caller needs to keep only the one.
ItemManager* BuildItemSpawning(eng::GameObject* systems, eng::GameObject* items, LifeHandler* lives,
                               NodeSpawner* nodes, FingerTracker* tracker, GameState* screen, bool isEventPage) {
  auto* spawner = systems->AddComponent<ItemSpawner>();
  spawner->ItemParent = items;
  spawner->LifeManager = lives;
  spawner->NodeSpawner = nodes;
  spawner->FingerInput = tracker;
  spawner->GameplayHandler = screen;
  auto* itemManager = systems->AddComponent<ItemManager>();
  itemManager->Spawner = spawner;
  itemManager->IsEventPage = isEventPage;
  return itemManager;
}

// Both anchors and the pivot share one point, so the size delta is the real size, whatever the
// parent's size. Anchor (0.5, 0.5), position (0, 420) and size (960, 200) cover x from -480 to 480
// and y from 320 to 520, measured from the parent's centre.
eng::GameObject* Place(eng::GameObject* parent, const char* name, eng::Vec2 anchor, eng::Vec2 position,
                       eng::Vec2 size) {
  eng::GameObject* o = parent->CreateChild(name);
  eng::RectTransform& rect = o->rectTransform();
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return o;
}

// Leaves the font at its default; a caller that wants another sets it on the returned label, as
// the countdown number does.
eng::TextLabel* Label(eng::GameObject* o, const std::string& text, float fontSize, eng::TextAnchor alignment,
                      eng::Color color) {
  auto* label = o->AddComponent<eng::TextLabel>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  return label;
}

eng::Shape* Card(eng::GameObject* o, float radius, eng::Rgba8 top, eng::Rgba8 bottom, float borderWidth,
                 eng::Rgba8 border) {
  auto* card = o->AddComponent<eng::Shape>();
  card->raycastTarget = false;
  card->style.radius = radius;
  // Equal colours, alpha included, give a plain fill; any difference, as between the two
  // connecting colours, gives the vertical shade.
  card->style.fill = top == bottom ? eng::ShapeStyle::Fill::Solid : eng::ShapeStyle::Fill::Vertical;
  card->style.color = top;
  card->style.color2 = bottom;
  card->style.borderWidth = borderWidth;
  card->style.borderColor = border;
  return card;
}

PlaceFingerNowHandler* BuildPlaceFingerCountdown(eng::GameObject* root, OSFocusHandler* focus) {
  eng::GameObject* overlay = root->CreateChild("PlaceFingerNow");
  overlay->rectTransform().StretchToParent();
  gameplay_templates::Fill(overlay, kOverlayDim);
  auto* overlayGroup = overlay->AddComponent<eng::CanvasGroup>();
  auto* countdown = overlay->AddComponent<PlaceFingerNowHandler>();
  countdown->TouchNowGroup = overlayGroup;
  countdown->FocusHandler = BindFocus(focus);
  // Falls from 1 to 0, so each number appears at 1.2 times its size, passes 1.1 at half a second
  // and settles at 1.
  countdown->PunchAnimation = eng::AnimationCurve::EaseInOut(0, 1, 1, 0);
  eng::GameObject* prompt = Place(overlay, "Prompt", {0.5f, 0.5f}, {0, 420}, {960, 200});
  Label(prompt, LocalizationManager::getLocalization("gameplay_placefinger"), kPromptFontSize,
        eng::TextAnchor::MiddleCenter);
  eng::GameObject* number = Place(overlay, "Number", {0.5f, 0.5f}, {0, 80}, {600, 400});
  // The text is only a placeholder: NumberAnimation overwrites it as soon as a countdown starts.
  countdown->NumberCountDown = Label(number, "10", kCountdownFontSize, eng::TextAnchor::MiddleCenter);
  countdown->NumberCountDown->font = "Display";
  // Only the number's own object is scaled, so the prompt and the dimming stay still during the
  // punch.
  countdown->NumberTransform = number;
  overlayGroup->alpha = 0;
  return countdown;
}

eng::GameObject* BuildConnectingLabel(eng::GameObject* root) {
  eng::GameObject* connecting = Place(root, "ConnectingLabel", {0.5f, 0.5f}, {0, 0}, kConnectingSize);
  Card(connecting, kConnectingRadius, kConnectingTop, kConnectingBottom, kConnectingBorderWidth, kConnectingBorder);
  // The text box is 740 by 150, leaving 40 units free at each side and 10 above and below.
  eng::GameObject* line = Place(connecting, "Text", {0.5f, 0.5f}, {0, 0}, kConnectingSize - eng::Vec2{80, 20});
  Label(line, LocalizationManager::getLocalization("gameplay_connecting"), kPromptFontSize,
        eng::TextAnchor::MiddleCenter);
  // Switched off last, once card and text are in place; whoever shows it has only to activate the
  // returned object.
  connecting->SetActive(false);
  return connecting;
}

}  // namespace play_field
