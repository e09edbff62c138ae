// The layout checks of a screen, run on its object tree without drawing a
// pixel: labels whose text does not fit their rectangle, controls no press
// can reach, and controls outside the canvas.
#pragma once

#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace shots {

// One fault: which object and what is wrong with it, in words.
struct LayoutFault {
  std::string path;  // "MainMenu/HomePage/Title"
  std::string what;
};

// Checks every shown object under `root` (the screen's root object). Needs the
// UI system installed and a frame run since the layout last changed; text is
// measured by the measurer in use (the renderer's fonts when installed).
//  - a label (not under ClipsByDesign) whose text, at its font size and
//    wrapping at its width, is wider or taller than its rectangle;
//  - an interactable control that no press inside its rectangle reaches,
//    unless what covers it is a CoversOnPurpose layer;
//  - a shown control whose rectangle runs outside the screen.
std::vector<LayoutFault> AuditLayout(const eng::GameObject& root);

}  // namespace shots
