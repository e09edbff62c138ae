// Markers that tell the layout checks what a screen does on purpose: a label
// whose text is meant to run past its rectangle (a scrolling ticker, a
// masked count-up), and a layer meant to cover the controls under it (a
// loading overlay, a modal sheet). They change nothing on screen.
#pragma once

#include "engine/scene/component.h"

namespace eng {

// On a label, or on an object above labels: their text may overflow its
// rectangle, because something clips or scrolls it by design.
class ClipsByDesign : public Component {};

// On a layer that covers what lies under it on purpose (a modal overlay or
// blocker): controls it hides are not reported as unreachable.
class CoversOnPurpose : public Component {};

}  // namespace eng
