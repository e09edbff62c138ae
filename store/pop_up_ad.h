// The full-screen video ad shown over a screen: the pre-game ad of the main
// event and the game-over panel's ad. One at a time; it calls its requester back once when gone.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/animation_curve.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/render/texture.h"
#include "engine/platform/video_clip.h"
#include "engine/platform/video_player.h"

// Sits on the root of the "Prefabs/UI/PopUpAd" template (see
// pop_up_ad_template.h). It fades in, plays its video once, offers the close
// button after an optional delay, opens the promotional link when tapped,
// pauses while the app is away and reloads a video that stopped, and fades
// out when the video ends, fails, takes too long to get ready, or is closed.
// Once faded out it calls the requester's callback exactly once and then
// destroys its object. Main thread only.
class PopUpAd : public eng::Component {
 public:
  enum class AdState { In = 0, PlayingAd = 1, Out = 2 };

  static constexpr const char* POP_UP_AD_PREFAB = "Prefabs/UI/PopUpAd";
  static constexpr const char* BattleVideo = "Video/BattleMode";
  static constexpr const char* MainEventVideo_Normal = "Video/Pre-Competiton-Normal";
  static constexpr const char* MainEventVideo_Ad = "Video/Pre-Competition-Ad";
  static constexpr float AdPopUpInOutDruation = 0.25f;
  // The battle ad's link when the server gives none; a deployment setting.
  static std::string BattleVideoPromoURL();

  // Set by the template.
  eng::Ref<eng::CanvasGroup> AdPopUpCanvas;
  // Transparency over the fade's progress (0..1).
  eng::AnimationCurve AdPopUpCurve;
  // Receives a new video player for every (re)load.
  eng::Ref<eng::GameObject> VideoPlayerObject;
  eng::Ref<eng::RawImage> VideoRenderer;
  eng::Ref<eng::GameObject> CancelBtn;
  eng::Ref<eng::Button> CancelBtnHandler;

  // Returns the pop-up on screen when there is one: this request's settings
  // and callback are then dropped. Otherwise builds the template under
  // `parent`, sets it up and starts it, and returns it; `callback` (may be
  // empty) runs once when it has gone. An empty `videoUrl` plays
  // "Video/Default"; one starting "Video/" is a packaged clip, anything else
  // a web address. `exitDelay` (seconds after the video starts before the
  // close button works) counts only when above 0; an empty `promoUrl` makes a
  // tap do nothing. When the template cannot be built, logs an error, calls
  // `callback` at once so the caller is not left waiting, and returns nullptr.
  static PopUpAd* CreateNewPopUpAd(eng::GameObject* parent, const std::string& videoUrl,
                                   std::function<void()> callback, bool canExit, float exitDelay,
                                   const std::string& promoUrl);
  // With a pop-up on screen: starts its way out and returns true; else false.
  static bool StopAdPopUp();
  // Runs the stored callback, if any, and forgets it.
  static void TriggerVideoCallback();
  // Destroys the pop-up on screen and forgets it.
  static void EndAdPopUp();
  // The pop-up on screen, or nullptr.
  static PopUpAd* active() { return sActivePopUpAd.get(); }

  void SetupAd(const std::string& videoUrl, bool canExit, float exitDelay, const std::string& promoUrl);
  void StartPlayingAd();
  void CancelAd();
  // Bound to the close button.
  void UserCancelAd();
  // Bound to a tap on the video: pauses it and opens the promotional link.
  void OnClickAd();
  void ClearRenderTexture();

  AdState state() const { return mState; }
  float animationT() const { return mAnimationT; }
  const std::string& videoUrl() const { return mVideoURL; }
  bool IsVideoPrepared() const;
  bool IsVideoPlaying() const;
  bool IsVideoStopped() const;
  bool IsPlayingAdState() const { return mState == AdState::PlayingAd; }
  bool HasVideoStarted() const { return mVideoStarted; }
  // The current player and texture (empty between loads and after the end).
  eng::VideoPlayer* videoPlayer() const { return mVideoPlayer.get(); }
  const eng::SharedTexture& renderTexture() const { return mVideoRenderTexture; }

 protected:
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

 private:
  eng::Routine LoadAndPlayVideo(double startTime);
  eng::Routine RefreshVideo();
  eng::Routine DelayAndShowCancelBtn();
  eng::Routine PauseAndOpenURL();

  void CreateVideoPlayer();
  void CreateRenderTexture();
  void DestroyVideoPlayer();
  void CheckVideoStalled();
  void HandleAppFocus(bool hasFocus);
  void OnVideoError(const std::string& message);
  void OnVideoFinished();
  void SetTransparency(float t);

  static eng::Ref<PopUpAd> sActivePopUpAd;
  static std::function<void()> sPopUpAdVideoCallback;

  AdState mState = AdState::In;
  float mAnimationT = 0;
  std::string mVideoURL;
  std::string mPromoURL;
  bool mCanExit = true;
  float mExitDelay = -1;
  bool mCancelled = false;
  bool mVideoStarted = false;
  bool mAppHasFocus = true;
  bool mRefreshingVideo = false;
  eng::Ref<eng::VideoPlayer> mVideoPlayer;
  std::shared_ptr<const eng::VideoClip> mVideoClip;
  eng::SharedTexture mVideoRenderTexture;
};
