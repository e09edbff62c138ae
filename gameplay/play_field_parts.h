// Scene parts that the main event's and the battle's play fields share: how
// a rectangle, a card and a label are placed, the grid's masked item field,
// its nodes, lives and item spawning, the place-your-finger countdown
// overlay with its focus link, and the "connecting" card.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/ui/shape.h"
#include "engine/ui/text_label.h"

class FingerTracker;
class GameState;
class ItemManager;
class LifeHandler;
class NodeSpawner;
class OSFocusHandler;
class PlaceFingerNowHandler;

namespace play_field {

// A rectangle of `size` at `position` from the point `anchor` of its parent.
eng::GameObject* Place(eng::GameObject* parent, const char* name, eng::Vec2 anchor, eng::Vec2 position,
                       eng::Vec2 size);
// A label on `o`.
eng::TextLabel* Label(eng::GameObject* o, const std::string& text, float fontSize, eng::TextAnchor alignment,
                      eng::Color color = eng::Color::White());
// A rounded card over `o`'s rectangle, shaded from `top` to `bottom`, with
// an inner border when `borderWidth` is above 0; it takes no presses.
eng::Shape* Card(eng::GameObject* o, float radius, eng::Rgba8 top, eng::Rgba8 bottom, float borderWidth = 0,
                 eng::Rgba8 border = {});
// The items' parent under `grid`, inside a field of `area` that clips what
// they draw: a bomb's beams run 1000 units and would otherwise cross the
// header and the hearts.
eng::GameObject* BuildItemsField(eng::GameObject* grid, eng::Vec2 area);
// The grid's node spawner on `systems`, placing node templates under
// `nodes`; warned nodes breathe once a second, never dropping back to the
// idle look while a bomb counts down.
NodeSpawner* BuildNodeSpawner(eng::GameObject* systems, eng::GameObject* nodes, eng::Color idleColor);
// The life handler on `systems`, its hearts under `hearts`.
LifeHandler* BuildLives(eng::GameObject* systems, eng::GameObject* hearts, FingerTracker* tracker, bool isMainEvent);
// The item spawner and its manager on `systems`, spawning under `items`;
// returns the manager, which holds the spawner.
ItemManager* BuildItemSpawning(eng::GameObject* systems, eng::GameObject* items, LifeHandler* lives,
                               NodeSpawner* nodes, FingerTracker* tracker, GameState* screen, bool isEventPage);
// The dimmed "place your finger" overlay over `root`, hidden, with its
// countdown bound to `focus`.
PlaceFingerNowHandler* BuildPlaceFingerCountdown(eng::GameObject* root, OSFocusHandler* focus);
// The hidden card with its line shown while a battle is being joined; the
// line is the object's only label.
eng::GameObject* BuildConnectingLabel(eng::GameObject* root);

}  // namespace play_field
