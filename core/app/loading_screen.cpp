// The loading overlay's life: created once, faded in, timed, faded out.
#include "core/app/loading_screen.h"

#include <algorithm>
#include <utility>

#include "engine/base/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace {
constexpr const char* kObjectName = "temp_loading_screen";
// Progress per second: a whole fade takes LoadingScreenInOutDruation.
constexpr float kFadeRate = 1.0f / LoadingScreen::LoadingScreenInOutDruation;
}  // namespace

eng::Ref<LoadingScreen> LoadingScreen::sActiveLoadingScreen;

void LoadingScreen::RegisterTemplate() {
  eng::Resources::RegisterPrefab(kTemplatePath, [](eng::World& world, eng::GameObject* parent) {
    eng::GameObject* root = parent != nullptr ? parent->CreateChild("LoadingScreen") : world.CreateObject("LoadingScreen");
    // Covers the whole of its parent.
    root->rectTransform().SetAnchorMin({0, 0});
    root->rectTransform().SetAnchorMax({1, 1});
    root->rectTransform().SetSizeDelta({0, 0});
    auto* group = root->AddComponent<eng::CanvasGroup>();
    group->alpha = 0;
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
  if (LoadingScreenCanvas) LoadingScreenCanvas->alpha = 0;
  mTimeout = timeout;
  mState = LoadingScreenState::Idle;
  mAnimationT = 0;
  mOnTimeout = std::move(onTimeout);
}

void LoadingScreen::StartLoadingScreen() {
  mState = LoadingScreenState::In;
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
