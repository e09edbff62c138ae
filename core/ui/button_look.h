// The game's look for buttons, shared by every screen's scene builder:
// rounded with a soft shade in their own colour, a press punch, and a
// caption colour chosen for contrast.
#pragma once

#include "engine/base/math.h"
#include "engine/ui/image.h"

namespace eng {
class DropShadow;
class GameObject;
}

namespace look {

// The screens' corner radius of buttons (canvas units): pills up to twice
// this high, rounded blocks above.
inline constexpr float kButtonRadius = 56;

// The WCAG contrast ratio of two opaque colours (1 to 21).
float ContrastRatio(eng::Color a, eng::Color b);
// `light` or `dark`, whichever reads better on `background`; `light` on a
// faint, mostly transparent panel, which shows the screens' dark backdrop.
eng::Color ReadableOn(eng::Color background, eng::Color dark, eng::Color light = eng::Color::White());
// A rounded image of `size` in `color` on `object`, for a button's target
// graphic; returns it.
eng::Image* RoundedButtonImage(eng::GameObject* object, eng::Vec2 size, eng::Color color);

// How high a shadowed thing stands over the backdrop: cards and panels lie
// low with a wide, faint shadow; main buttons stand up with a tighter one.
enum class Lift { Card, Button };
// A soft drop shadow under `object` (a card, panel or button), following the
// corners of its rounded shape (square without one). The shadow is a sibling
// painted just before it; see eng::DropShadow. Returns it, or nullptr for a
// root object.
eng::DropShadow* AddShadow(eng::GameObject* object, Lift lift = Lift::Card);

}  // namespace look
