// Small builders for the screens' scenes: panels, labels, buttons and text
// fields placed in the 1080 x 1920 portrait canvas, so each scene reads as a
// list of what stands where.
#pragma once

#include <functional>
#include <string>

#include "core/ui/button_look.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/base/math.h"
#include "engine/ui/text_label.h"

namespace eng {
class Scene;
}

namespace ui {

// The screens' palette.
inline const eng::Color kInk{0.10f, 0.07f, 0.20f, 1};
inline const eng::Color kPaper{1, 1, 1, 1};
inline const eng::Color kAccent{0.98f, 0.78f, 0.20f, 1};
inline const eng::Color kPanel{0.16f, 0.10f, 0.32f, 0.92f};
inline const eng::Color kField{0.96f, 0.95f, 1.0f, 1};
inline const eng::Color kError{1.0f, 0.85f, 0.30f, 1};

// The type scale: every label's size is one of these steps (canvas units on
// the 1080-wide canvas). Hero and Title are "large text" for contrast (at
// least 72 units), so they may sit on 3:1 backgrounds; the rest need 4.5:1.
namespace type {
inline constexpr float kCaption = 32;
inline constexpr float kBody = 40;
inline constexpr float kButton = 44;
inline constexpr float kHeading = 56;
inline constexpr float kTitle = 80;
inline constexpr float kHero = 140;
}  // namespace type

// The WCAG contrast ratio of two opaque colours (1 to 21).
float ContrastRatio(eng::Color a, eng::Color b);
// White or kInk, whichever reads better on `background` (white on a faint,
// mostly transparent panel, which shows the dark backdrop).
eng::Color ReadableOn(eng::Color background);
// Turns the image of a button into a rounded one with the screens' shade and
// press punch; returns the image to use as the button's target graphic.
eng::Image* RoundedButtonImage(eng::GameObject* object, eng::Vec2 size, eng::Color color);

// The screen's root: a camera-drawn canvas of 1080 x 1920 units with a
// canvas group (the state's fade).
struct ScreenRoot {
  eng::GameObject* object;
  eng::Canvas* canvas;
  eng::CanvasGroup* group;
};
ScreenRoot MakeScreenRoot(eng::Scene& scene, const std::string& name);

// Anchors `object` to fill its parent with the given insets.
void Stretch(eng::GameObject* object, float left = 0, float top = 0, float right = 0, float bottom = 0);

// A box of `size` centred `center` units from the parent's centre.
eng::GameObject* Box(eng::GameObject* parent, const std::string& name, eng::Vec2 center, eng::Vec2 size);
// A box with a plain-colour image.
eng::Image* Panel(eng::GameObject* parent, const std::string& name, eng::Vec2 center, eng::Vec2 size,
                  eng::Color color);
eng::TextLabel* Label(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 center,
                      eng::Vec2 size, float fontSize, eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter,
                      eng::Color color = kPaper);
// A coloured button with a caption; `onClick` is bound as its listener.
eng::Button* MakeButton(eng::GameObject* parent, const std::string& name, const std::string& caption,
                        eng::Vec2 center, eng::Vec2 size, eng::Color color, std::function<void()> onClick,
                        eng::Color captionColor = kInk);
// Makes `label` show the term `key` in the player's language, following
// every language change (a LocalizeUI on the label's object); returns it.
eng::TextLabel* Localized(eng::TextLabel* label, const std::string& key);

// A single-line text field with a placeholder.
eng::InputField* Field(eng::GameObject* parent, const std::string& name, const std::string& placeholder,
                       eng::Vec2 center, eng::Vec2 size,
                       eng::InputField::ContentType type = eng::InputField::ContentType::Standard);

// --- Shadows ---
// A soft drop shadow under a card, panel or main button, rasterised once at
// its drawn size; it hides and fades with the object. See look::AddShadow.
eng::DropShadow* DropShadowUnder(eng::GameObject* object, look::Lift lift = look::Lift::Card);

}  // namespace ui
