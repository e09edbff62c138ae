// The main menu's background: a coloured band whose lower edge and colour
// follow the page shown, over a second picture shown behind the home page.
#pragma once

#include "engine/base/animation_curve.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/base/math.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

// The menu's pages; a value is an index into the menu's page list.
enum class MenuPage : int { None = -1, HomePage = 0, PromoAndShare = 1 };

// Driven by MainMenuState, which waits for each routine. Anchors are
// fractions of the parent's size. Main thread only.
class MainMenuBgAnimator : public eng::Component {
 public:
  static constexpr float kIntroStepDuration = 0.25f;

  eng::AnimationCurve TransformCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float Duration = 0.5f;
  // The band's object; its rectangle is the one moved.
  eng::Ref<eng::GameObject> MainImageTransform;
  eng::Ref<eng::Image> MainImage;
  eng::Color DefaultBgColor = eng::Color::White();
  eng::Color PromoBgColor = eng::Color::White();
  eng::Color BlueBgColor = eng::Color::White();
  eng::AnimationCurve FadeCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  eng::Ref<eng::Image> SupportImage;
  eng::Color ShownImage = eng::Color::White();
  eng::Color HiddenImage = eng::Color::White();

  // Both images transparent, their colours otherwise kept.
  void Init();
  // 0.5 s: the band shrinks up to a line at 0.55 of the height, then grows
  // to 0.9 in DefaultBgColor.
  eng::Routine IntroAnimation();
  // Over Duration, moves to the page's look: lower edge 0.55 (home) or 0.1,
  // band and support colours by page.
  eng::Routine ChangeMenuBg(MenuPage page);
};
