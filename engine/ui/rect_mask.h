// Keeps a sub-tree's drawing inside its object's rectangle: a play field
// whose beams must not run over the header and the hearts.
#pragma once

#include "engine/scene/component.h"

namespace eng {

// While enabled, the object's children (and theirs) are drawn only inside
// the object's rectangle (its projected bounds, in whole target pixels); the
// object's own graphics are not clipped. Masks nest: inside another mask,
// only where both allow. Pointer hits are not masked. Main thread only.
class RectMask : public Component {};

}  // namespace eng
