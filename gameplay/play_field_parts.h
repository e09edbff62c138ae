// Scene parts that the main event's and the battle's play fields share: how
// a rectangle and a label are placed, the place-your-finger countdown
// overlay with its focus link, and the "connecting" line.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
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
// The dimmed "place your finger" overlay over `root`, hidden, with its
// countdown bound to `focus`.
PlaceFingerNowHandler* BuildPlaceFingerCountdown(eng::GameObject* root, OSFocusHandler* focus);
// The hidden line shown while a battle is being joined.
eng::GameObject* BuildConnectingLabel(eng::GameObject* root);

}  // namespace play_field
