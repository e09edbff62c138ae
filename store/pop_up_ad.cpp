// The pop-up video ad: its fades, the video's (re)loads, the close button,
// the promotional link and the one callback at the end.
#include "store/pop_up_ad.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/app/main.h"
#include "engine/base/client_config.h"
#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/net/url_opener.h"
#include "engine/scene/world.h"
#include "store/pop_up_ad_template.h"

namespace {

constexpr const char* kDefaultVideo = "Video/Default";
constexpr const char* kPackagedVideoPrefix = "Video/";
constexpr const char* kPopUpObjectName = "temp_PopUpAd";
constexpr int kRenderTextureWidth = 1080;
constexpr int kRenderTextureHeight = 1920;
constexpr double kStallRecheckSeconds = 0.25;
// Frame steps add up with rounding errors; without the snap a fade whose
// steps sum exactly to its length could take one frame more.
constexpr float kFadeSnap = 1e-4f;

const char* BoolText(bool value) { return value ? "True" : "False"; }

// The shortest text that reads back as the same number: "0", "12.5".
std::string NumberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

}  // namespace

eng::Ref<PopUpAd> PopUpAd::sActivePopUpAd;
std::function<void()> PopUpAd::sPopUpAdVideoCallback;

std::string PopUpAd::BattleVideoPromoURL() { return eng::ClientConfig::DefaultPromoLink(); }

PopUpAd* PopUpAd::CreateNewPopUpAd(eng::GameObject* parent, const std::string& videoUrl,
                                   std::function<void()> callback, bool canExit, float exitDelay,
                                   const std::string& promoUrl) {
  if (PopUpAd* showing = sActivePopUpAd.get()) return showing;

  // Start-up registers the template; this keeps a pop-up possible from any
  // screen even when it has not.
  if (!eng::Resources::HasPrefab(POP_UP_AD_PREFAB)) RegisterPopUpAdTemplate();
  eng::GameObject* object = eng::Resources::Instantiate(POP_UP_AD_PREFAB, parent);
  PopUpAd* ad = object ? object->GetComponent<PopUpAd>() : nullptr;
  if (!ad) {
    // The caller waits for the callback before it goes on; without an ad
    // there is nothing to wait for.
    eng::Log::Error(std::string("[AdPopUp] Cannot create pop up ad from ") + POP_UP_AD_PREFAB);
    if (object) eng::Destroy(object);
    if (callback) callback();
    return nullptr;
  }
  sPopUpAdVideoCallback = std::move(callback);
  object->SetName(kPopUpObjectName);
  sActivePopUpAd = ad;

  ad->SetupAd(videoUrl, canExit, exitDelay, promoUrl);
  eng::Log::Info("[AdPopUp] Created new Pop up ad");
  ad->StartPlayingAd();
  return ad;
}

void PopUpAd::SetupAd(const std::string& videoUrl, bool canExit, float exitDelay, const std::string& promoUrl) {
  mAnimationT = 0;
  SetTransparency(0);
  mVideoURL = videoUrl.empty() ? kDefaultVideo : videoUrl;
  if (VideoRenderer) VideoRenderer->gameObject().SetActive(false);
  mExitDelay = exitDelay;
  mCanExit = canExit;
  mPromoURL = promoUrl;
  if (CancelBtnHandler && exitDelay > 0) CancelBtnHandler->SetInteractable(false);
  if (CancelBtn) CancelBtn->SetActive(canExit);
  eng::Log::Info("[AdPopUp] Setup video ad popup");
}

void PopUpAd::StartPlayingAd() {
  mState = AdState::In;
  gameObject().SetActive(true);
  mCancelled = false;
  StartRoutine(LoadAndPlayVideo(0));
  if (mCanExit) StartRoutine(DelayAndShowCancelBtn());
}

void PopUpAd::CancelAd() {
  mCancelled = true;
  mState = AdState::Out;
  eng::Log::Info("[AdPopUp] Switched to out state");
}

void PopUpAd::UserCancelAd() {
  eng::Log::Info("[AdPopUp] User clicked btn to close ad");
  CancelAd();
}

void PopUpAd::OnClickAd() {
  if (mPromoURL.empty() || mState != AdState::PlayingAd) return;
  StartRoutine(PauseAndOpenURL());
}

bool PopUpAd::StopAdPopUp() {
  PopUpAd* showing = sActivePopUpAd.get();
  if (!showing) return false;
  showing->CancelAd();
  return true;
}

void PopUpAd::TriggerVideoCallback() {
  // Taken out first, so that whatever the callback does it runs only once.
  std::function<void()> callback = std::exchange(sPopUpAdVideoCallback, nullptr);
  if (callback) {
    callback();
    eng::Log::Info("[AdPopUp] Invoked PopUpAdVideo Callback");
  } else {
    eng::Log::Warning("[AdPopUp] PopUpAdVideo Callback was empty was this on purpose?");
  }
}

void PopUpAd::EndAdPopUp() {
  if (PopUpAd* showing = sActivePopUpAd.get()) eng::Destroy(&showing->gameObject());
  sActivePopUpAd.reset();
}

void PopUpAd::ClearRenderTexture() {
  if (!mVideoRenderTexture) return;
  if (VideoRenderer && VideoRenderer->texture == mVideoRenderTexture) VideoRenderer->texture.reset();
  mVideoRenderTexture.reset();
}

bool PopUpAd::IsVideoPrepared() const { return mVideoPlayer && mVideoPlayer->isPrepared(); }
bool PopUpAd::IsVideoPlaying() const { return mVideoPlayer && mVideoPlayer->isPlaying(); }
bool PopUpAd::IsVideoStopped() const { return !mVideoPlayer || !mVideoPlayer->isPlaying(); }

void PopUpAd::SetTransparency(float t) {
  if (AdPopUpCanvas) AdPopUpCanvas->alpha = std::clamp(AdPopUpCurve.Evaluate(t), 0.0f, 1.0f);
}

void PopUpAd::Update() {
  const float step = static_cast<float>(world().time().deltaTime) / AdPopUpInOutDruation;
  switch (mState) {
    case AdState::In:
      mAnimationT = std::min(1.0f, mAnimationT + step);
      if (mAnimationT > 1 - kFadeSnap) mAnimationT = 1;
      SetTransparency(mAnimationT);
      if (mAnimationT >= 1) mState = AdState::PlayingAd;
      break;
    case AdState::PlayingAd:
      CheckVideoStalled();
      break;
    case AdState::Out:
      mAnimationT = std::max(0.0f, mAnimationT - step);
      if (mAnimationT < kFadeSnap) mAnimationT = 0;
      SetTransparency(mAnimationT);
      if (mAnimationT <= 0 && !isDestroying()) {
        if (sActivePopUpAd.get() == this) {
          TriggerVideoCallback();
          EndAdPopUp();
        } else {
          eng::Destroy(&gameObject());
        }
      }
      break;
  }
}

void PopUpAd::OnApplicationFocus(bool hasFocus) {
  eng::Log::Info(std::string("[AdPopUp] OnApplicationFocus: ") + BoolText(hasFocus));
  HandleAppFocus(hasFocus);
}

void PopUpAd::OnDestroy() {
  DestroyVideoPlayer();
  ClearRenderTexture();
  mVideoClip.reset();
  Main::ClearUnusedAssets();
  if (sActivePopUpAd.get() == this) {
    // Taken away from outside (its screen went, say) before it had faded out:
    // whoever asked for it may be gone too, so the callback is not run.
    eng::Log::Warning("[AdPopUp] Pop up ad was removed before it finished; its callback is dropped");
    sPopUpAdVideoCallback = nullptr;
    sActivePopUpAd.reset();
  }
}

eng::Routine PopUpAd::LoadAndPlayVideo(double startTime) {
  eng::Log::Info("[AdPopUp] Triggered LoadAndPlayVideo");
  DestroyVideoPlayer();
  ClearRenderTexture();
  Main::ClearUnusedAssets();
  if (VideoRenderer) VideoRenderer->gameObject().SetActive(false);

  CreateVideoPlayer();
  CreateRenderTexture();
  if (!mVideoPlayer) co_return;
  eng::VideoPlayer* player = mVideoPlayer.get();
  if (mVideoURL.starts_with(kPackagedVideoPrefix)) {
    if (!mVideoClip) {
      // A missing clip stays none: the player then reports the error.
      std::string why;
      mVideoClip = eng::VideoClip::Load(mVideoURL, &why);
      if (!mVideoClip) eng::Log::Warning("[AdPopUp] " + why);
    }
    player->SetClip(mVideoClip);
    eng::Log::Info("[AdPopUp] Load vido clip from resources");
  } else {
    player->SetUrl(mVideoURL);
    eng::Log::Info("[AdPopUp] Load vido clip from url");
  }
  eng::Log::Info("[AdPopUp] Load Ad " + mVideoURL);
  player->Prepare();

  // A video that never gets ready would otherwise hold the screen behind the
  // ad for ever (the pre-game ad cannot be closed), so it counts as failed.
  const int timeoutSeconds = eng::ClientConfig::VideoPrepareTimeoutSeconds();
  double waited = 0;
  while (!IsVideoPrepared()) {
    if (mCancelled) co_return;
    if (timeoutSeconds > 0 && waited >= timeoutSeconds) {
      if (mVideoPlayer) mVideoPlayer->Stop();
      OnVideoError("Video " + mVideoURL + " was not ready after " + std::to_string(timeoutSeconds) + " seconds");
      co_return;
    }
    co_await eng::NextFrame();
    // Frames only: time spent away from the app does not count.
    waited += world().time().unscaledDeltaTime;
  }

  co_await eng::WaitUntil{[this] { return mState == AdState::PlayingAd; }};
  eng::Log::Info("[AdPopUp] Completed loading ad video: " + mVideoURL + ", will Play video at " +
                 NumberText(startTime));
  if (!mVideoPlayer) co_return;
  mVideoPlayer->SetTime(startTime);
  mVideoPlayer->Play();
  co_await eng::WaitUntil{[this] { return IsVideoPlaying(); }};

  bool shown = false;
  if (VideoRenderer) {
    VideoRenderer->gameObject().SetActive(true);
    shown = VideoRenderer->gameObject().activeInHierarchy();
  }
  mVideoStarted = true;
  eng::Log::Info("[AdPopUp] Succesfully started playing video ad " + mVideoURL + ", showing texture: " +
                 BoolText(shown));
}

eng::Routine PopUpAd::RefreshVideo() {
  mRefreshingVideo = true;
  auto nothingToDo = [this] { return IsVideoPlaying() || !mAppHasFocus || mCancelled; };
  if (nothingToDo()) {
    eng::Log::Info("[PopUPAd] ignored RefreshVideo as video was playing");
    mRefreshingVideo = false;
    co_return;
  }
  eng::Log::Info("[AdPopUp] Video was paused attempting to RefreshVideo in x seconds");
  co_await eng::WaitSeconds{kStallRecheckSeconds};
  if (nothingToDo()) {
    eng::Log::Info("[PopUPAd] Ignored RefreshVideo delay as video had continued playing");
    mRefreshingVideo = false;
    co_return;
  }
  eng::Log::Info("[PopUPAd] Video was still paused refreshing video now");
  double resumeAt = 0;
  if (mVideoPlayer) {
    resumeAt = mVideoPlayer->time();
    mVideoPlayer->Stop();
  }
  co_await LoadAndPlayVideo(resumeAt);
  // A reload that failed has sent the pop-up on its way out instead.
  if (!mCancelled) eng::Log::Info("[PopUPAd] Succesfully refreshed video");
  mRefreshingVideo = false;
}

eng::Routine PopUpAd::DelayAndShowCancelBtn() {
  co_await eng::WaitUntil{[this] { return mVideoStarted; }};
  if (mExitDelay > 0) co_await eng::WaitSeconds{mExitDelay};
  if (CancelBtn) CancelBtn->SetActive(true);
  if (CancelBtnHandler) CancelBtnHandler->SetInteractable(true);
}

eng::Routine PopUpAd::PauseAndOpenURL() {
  mAppHasFocus = false;
  eng::Log::Info("[AdPopUp] Clicked open url");
  if (IsVideoPlaying()) {
    eng::Log::Info("[AdPopUp] Video was playing will pause video");
    mVideoPlayer->Pause();
    co_await eng::WaitWhile{[this] { return IsVideoPlaying(); }};
    eng::Log::Info("[AdPopUp] Video succesfully paused");
  }
  eng::Log::Info("[AdPopUp] Opening url: " + mPromoURL);
  if (!eng::OpenURL(mPromoURL)) {
    // No browser comes up, so no focus report will bring the video back:
    // let the stall check resume it where it was.
    mAppHasFocus = true;
  }
}

void PopUpAd::CreateVideoPlayer() {
  if (!VideoPlayerObject) {
    eng::Log::Error("[AdPopUp] No object for the video player");
    return;
  }
  // Our player never plays by itself, keeps to real time by skipping frames,
  // plays once and letterboxes the picture inside its target, as the ad needs.
  eng::VideoPlayer* player = VideoPlayerObject->AddComponent<eng::VideoPlayer>();
  player->errorReceived.Add(this, &PopUpAd::OnVideoError);
  player->loopPointReached.Add(this, &PopUpAd::OnVideoFinished);
  mVideoPlayer = player;
}

void PopUpAd::CreateRenderTexture() {
  mVideoRenderTexture = eng::Texture::Create(kRenderTextureWidth, kRenderTextureHeight);
  if (mVideoPlayer) mVideoPlayer->SetTargetTexture(mVideoRenderTexture);
  if (VideoRenderer) VideoRenderer->texture = mVideoRenderTexture;
  eng::Log::Info("[AdPopUp] Created new render texture");
}

void PopUpAd::DestroyVideoPlayer() {
  eng::VideoPlayer* player = mVideoPlayer.get();
  mVideoPlayer.reset();
  if (!player) return;
  // The old player must not end or fail the ad once a new one has taken over.
  player->errorReceived.Remove(this, &PopUpAd::OnVideoError);
  player->loopPointReached.Remove(this, &PopUpAd::OnVideoFinished);
  player->Stop();
  player->SetTargetTexture(nullptr);
  eng::Destroy(player);
}

void PopUpAd::CheckVideoStalled() {
  if (mVideoPlayer && mVideoStarted && mAppHasFocus && !mCancelled && !IsVideoPlaying() && !mRefreshingVideo) {
    mRefreshingVideo = true;
    StartRoutine(RefreshVideo());
  }
}

void PopUpAd::HandleAppFocus(bool hasFocus) {
  mAppHasFocus = hasFocus;
  if (mState != AdState::PlayingAd || !mVideoPlayer) {
    eng::Log::Info(std::string("[PopUPAd] Ignored handle app background is active: ") + BoolText(hasFocus));
    return;
  }
  eng::Log::Info(std::string("[PopUPAd] Handle App Backgrounded, app active: ") + BoolText(hasFocus));
  if (hasFocus) {
    if (!IsVideoPlaying()) eng::Log::Info("[PopUPAd] Refocused app and video was not playing");
    return;
  }
  if (IsVideoPlaying()) {
    eng::Log::Info("[PopUPAd] App lost focus and video is still playing, will pause video");
    mVideoPlayer->Pause();
  }
}

void PopUpAd::OnVideoError(const std::string& message) {
  eng::Log::Error("[AdPopUp] VideoPlayer error occured: " + message);
  CancelAd();
}

void PopUpAd::OnVideoFinished() {
  eng::Log::Info("[AdPopUp] Finished playing popup video ad: " + mVideoURL);
  CancelAd();
}
