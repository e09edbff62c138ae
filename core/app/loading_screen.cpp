// The loading overlay's life: created once, faded in, timed, faded out.
#include "core/app/loading_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/ui/spin_ui.h"
#include "engine/base/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"

namespace {
constexpr const char* kObjectName = "temp_loading_screen";
// Progress per second: a whole fade takes LoadingScreenInOutDruation.
constexpr float kFadeRate = 1.0f / LoadingScreen::LoadingScreenInOutDruation;

// The look: the screen dimmed behind a ring of dots that turns, the dots
// fading towards the tail so the ring reads as moving.
const eng::Color kDimColor{0.02f, 0.01f, 0.06f, 0.72f};
const eng::Color kDotColor{1, 1, 1, 1};
constexpr int kSpinnerDots = 8;
constexpr float kSpinnerRadius = 70;
constexpr float kDotSize = 30;
// Turns a little over half a turn a second (speed 1 is 60 degrees a second).
constexpr float kSpinSpeed = -6;

void BuildSpinner(eng::GameObject* root) {
  eng::GameObject* spinner = root->CreateChild("Spinner");
  eng::RectTransform& rect = spinner->rectTransform();
  rect.SetAnchorMin({0.5f, 0.5f});
  rect.SetAnchorMax({0.5f, 0.5f});
  rect.SetSizeDelta({2 * kSpinnerRadius + kDotSize, 2 * kSpinnerRadius + kDotSize});
  rect.SetAnchoredPosition({0, 0});
  constexpr float kTurn = 6.2831853f;
  for (int i = 0; i < kSpinnerDots; ++i) {
    eng::GameObject* dot = spinner->CreateChild("Dot" + std::to_string(i));
    const float angle = kTurn * static_cast<float>(i) / kSpinnerDots;
    eng::RectTransform& dotRect = dot->rectTransform();
    dotRect.SetAnchorMin({0.5f, 0.5f});
    dotRect.SetAnchorMax({0.5f, 0.5f});
    dotRect.SetSizeDelta({kDotSize, kDotSize});
    dotRect.SetAnchoredPosition({kSpinnerRadius * std::cos(angle), kSpinnerRadius * std::sin(angle)});
    auto* image = dot->AddComponent<eng::Image>();
    image->color = kDotColor;
    image->color.a = 1.0f - 0.85f * static_cast<float>(i) / kSpinnerDots;
    image->raycastTarget = false;
  }
  auto* spin = spinner->AddComponent<SpinUI>();
  spin->Parent = spinner;
  spin->Speed = kSpinSpeed;
}
}  // namespace

eng::Ref<LoadingScreen> LoadingScreen::sActiveLoadingScreen;

void LoadingScreen::RegisterTemplate() {
  eng::Resources::RegisterPrefab(kTemplatePath, [](eng::World& world, eng::GameObject* parent) {
    eng::GameObject* root = parent != nullptr ? parent->CreateChild("LoadingScreen") : world.CreateObject("LoadingScreen");
    // Covers the whole of its parent.
    root->rectTransform().SetAnchorMin({0, 0});
    root->rectTransform().SetAnchorMax({1, 1});
    root->rectTransform().SetSizeDelta({0, 0});
    // The dimmed layer is what catches every tap while the overlay is up;
    // its group lets taps through until the overlay is started.
    auto* dim = root->AddComponent<eng::Image>();
    dim->color = kDimColor;
    BuildSpinner(root);
    auto* group = root->AddComponent<eng::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    auto* overlay = root->AddComponent<LoadingScreen>();
    overlay->LoadingScreenCanvas = group;
    return root;
  });
}

LoadingScreen* LoadingScreen::CreateNewLoadingScreen(eng::GameObject* parent, std::function<void()> onTimeout,
                                                     bool start, float timeout) {
  if (LoadingScreen* active = sActiveLoadingScreen.get()) {
    eng::Log::Info("[LoadingScreen] Loading Screen was already active returning active loading screen");
    return active;
  }
  eng::GameObject* object = eng::Resources::Instantiate(kTemplatePath, parent);
  LoadingScreen* overlay = object != nullptr ? object->GetComponent<LoadingScreen>() : nullptr;
  if (overlay == nullptr) {
    eng::Log::Error("[LoadingScreen] The template " + std::string(kTemplatePath) + " holds no loading screen");
    if (object != nullptr) eng::Destroy(object);
    return nullptr;
  }
  object->SetName(kObjectName);
  sActiveLoadingScreen = overlay;
  overlay->ResetLoadingScreen(timeout, std::move(onTimeout));
  if (start) overlay->StartLoadingScreen();
  eng::Log::Info("[LoadingScreen] Created new loading screen");
  return overlay;
}

bool LoadingScreen::StopLoadingScreen() {
  LoadingScreen* active = sActiveLoadingScreen.get();
  if (active == nullptr) return false;
  active->mState = LoadingScreenState::Out;
  return true;
}

void LoadingScreen::EndLoadingScreen() {
  LoadingScreen* active = sActiveLoadingScreen.get();
  if (active == nullptr) {
    eng::Log::Info("[LoadingScreen] Tried to Destroy empty loading screen");
    return;
  }
  eng::Destroy(&active->gameObject());
  sActiveLoadingScreen.reset();
  eng::Log::Info("[LoadingScreen] Destroyed active loading screen");
}

void LoadingScreen::ResetLoadingScreen(float timeout, std::function<void()> onTimeout) {
  if (LoadingScreenCanvas) {
    LoadingScreenCanvas->alpha = 0;
    LoadingScreenCanvas->blocksRaycasts = false;
  }
  mTimeout = timeout;
  mState = LoadingScreenState::Idle;
  mAnimationT = 0;
  mOnTimeout = std::move(onTimeout);
}

void LoadingScreen::StartLoadingScreen() {
  mState = LoadingScreenState::In;
  // From here until the overlay is gone nothing beneath it takes a tap, even
  // while it is still faint or fading out.
  if (LoadingScreenCanvas) LoadingScreenCanvas->blocksRaycasts = true;
  gameObject().SetAsLastSibling();
  gameObject().SetActive(true);
}

void LoadingScreen::CancelLoadingScreen() { mState = LoadingScreenState::Out; }

void LoadingScreen::ShowProgress() {
  if (LoadingScreenCanvas) LoadingScreenCanvas->alpha = LoadingScreenCurve.Evaluate(mAnimationT);
}

void LoadingScreen::Update() {
  const float dt = static_cast<float>(eng::Time::deltaTime());
  switch (mState) {
    case LoadingScreenState::In:
      mAnimationT = std::min(1.0f, mAnimationT + kFadeRate * dt);
      ShowProgress();
      if (mAnimationT >= 1) {
        mState = LoadingScreenState::Idle;
        mIsActive = true;
      }
      break;
    case LoadingScreenState::Idle:
      if (mTimeout > 0 && mIsActive) {
        mShownTime += dt;
        if (mShownTime >= mTimeout) {
          mIsActive = false;
          if (mOnTimeout) mOnTimeout();
        }
      }
      break;
    case LoadingScreenState::Out:
      mIsActive = false;
      mAnimationT = std::max(0.0f, mAnimationT - kFadeRate * dt);
      ShowProgress();
      if (mAnimationT <= 0) {
        mState = LoadingScreenState::Idle;
        // Only the overlay on record ends itself; a stray copy just goes.
        if (sActiveLoadingScreen.get() == this) {
          EndLoadingScreen();
        } else {
          eng::Destroy(&gameObject());
        }
      }
      break;
  }
}
