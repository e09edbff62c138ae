// Scene parts that the main event's and the battle's play fields share: how
// a rectangle, a card and a label are placed, the place-your-finger
// countdown overlay with its focus link, and the "connecting" card.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/ui/shape.h"
#include "engine/ui/text_label.h"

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
// The dimmed "place your finger" overlay over `root`, hidden, with its
// countdown bound to `focus`.
PlaceFingerNowHandler* BuildPlaceFingerCountdown(eng::GameObject* root, OSFocusHandler* focus);
// The hidden card with its line shown while a battle is being joined; the
// line is the object's only label.
eng::GameObject* BuildConnectingLabel(eng::GameObject* root);

}  // namespace play_field
