// The main menu's background band.
#include "screens/main_menu_bg_animator.h"

#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace {
void SetAlpha(const eng::Ref<eng::Image>& image, float alpha) {
  if (image) image->color.a = alpha;
}
void SetColor(const eng::Ref<eng::Image>& image, eng::Color c) {
  if (image) image->color = c;
}
float Step(float t, float duration) {
  return duration > 0 ? eng::Clamp01(t + static_cast<float>(eng::Time::deltaTime()) / duration) : 1.0f;
}
}  // namespace

void MainMenuBgAnimator::Init() {
  SetAlpha(MainImage, 0);
  SetAlpha(SupportImage, 0);
}

eng::Routine MainMenuBgAnimator::IntroAnimation() {
  eng::Ref<MainMenuBgAnimator> self(this);
  SetColor(MainImage, BlueBgColor);
  SetColor(SupportImage, PromoBgColor);
  if (!MainImageTransform) co_return;
  MainImageTransform->rectTransform().SetAnchorMin({0, 0});
  MainImageTransform->rectTransform().SetAnchorMax({1, 0.55f});
  float t = 0;
  while (t < 1) {
    t = Step(t, kIntroStepDuration);
    MainImageTransform->rectTransform().SetAnchorMin(eng::Lerp(eng::Vec2{0, 0}, eng::Vec2{0, 0.55f}, t));
    co_await eng::NextFrame();
    if (!self || !MainImageTransform) co_return;
  }
  SetColor(MainImage, DefaultBgColor);
  const eng::Vec2 from = MainImageTransform->rectTransform().anchorMax();
  t = 0;
  while (t < 1) {
    t = Step(t, kIntroStepDuration);
    MainImageTransform->rectTransform().SetAnchorMax(eng::Lerp(from, eng::Vec2{1, 0.9f}, t));
    co_await eng::NextFrame();
    if (!self || !MainImageTransform) co_return;
  }
}

eng::Routine MainMenuBgAnimator::ChangeMenuBg(MenuPage page) {
  eng::Ref<MainMenuBgAnimator> self(this);
  const eng::Color bandFrom = MainImage ? MainImage->color : eng::Color::White();
  const eng::Color supportFrom = SupportImage ? SupportImage->color : eng::Color::White();
  const eng::Vec2 edgeFrom = MainImageTransform ? MainImageTransform->rectTransform().anchorMin() : eng::Vec2{};
  const float duration = Duration;
  const eng::Color bandTo = page == MenuPage::PromoAndShare ? PromoBgColor : DefaultBgColor;
  const eng::Color supportTo = page == MenuPage::HomePage ? ShownImage : HiddenImage;
  const eng::Vec2 edgeTo = page == MenuPage::HomePage ? eng::Vec2{0, 0.55f} : eng::Vec2{0, 0.1f};
  float t = 0;
  while (t < 1) {
    t = Step(t, duration);
    // Lerp clamps its factor, so an overshooting curve stops at the target.
    SetColor(MainImage, eng::Lerp(bandFrom, bandTo, t));
    if (MainImageTransform) {
      MainImageTransform->rectTransform().SetAnchorMin(eng::Lerp(edgeFrom, edgeTo, TransformCurve.Evaluate(t)));
    }
    SetColor(SupportImage, eng::Lerp(supportFrom, supportTo, FadeCurve.Evaluate(t)));
    co_await eng::NextFrame();
    if (!self) co_return;
  }
}
