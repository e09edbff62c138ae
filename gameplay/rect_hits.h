// The world-space rectangle test that every grid hit uses: items against the
// nodes and against the finger. The app core's rectangle helpers are not in
// this build yet, so the gameplay code keeps its own copy of the one test it
// needs; the rule is the same (bounds of the world corners, edges included).
#pragma once

#include "engine/game_object.h"

namespace rect_hits {

// True when at least one corner of b's world bounds lies inside a's world
// bounds, edges included. Not symmetric: `a` is the item's area, `b` the
// rectangle whose corners are tried (a node or the finger). Allocates nothing.
bool RectContainsRect(const eng::RectTransform& a, const eng::RectTransform& b);

}  // namespace rect_hits
