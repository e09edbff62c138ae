// The video player the pop-up ads put on their object, in place of the
// phone's: it plays a packaged clip or one fetched from a web address and
// draws it, frame by frame, into a texture that an image shows. Real footage
// is decoded with libav (see video_decoder.h); clip descriptors are drawn by
// the player itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/render/font_cache.h"
#include "engine/net/http_client.h"
#include "engine/render/render_target.h"
#include "engine/ui/rendered_text.h"
#include "engine/render/texture.h"
#include "engine/platform/video_clip.h"
#include "engine/platform/video_decoder.h"

namespace eng {

// A player component. Main thread only; the component's Update (once a frame,
// see engine/scene/world.h) completes preparation of a packaged clip, advances the
// playback and draws the picture.
//
// Life of a playback:
//   SetClip or SetUrl chooses the source (and stops whatever played before).
//   Prepare() loads it: a packaged clip is ready on the next frame, a URL once
//   its reply arrives through the game's HTTP client (Web) and its first
//   frame is decoded; prepareCompleted is raised then, or errorReceived with
//   a one-line message when there is nothing playable (no clip, HTTP or
//   network failure, a reply that is neither a video we can decode nor a
//   clip descriptor, a video whose first frame cannot be decoded). Never earlier
//   than the frame after the call, so handlers can be added after Prepare().
//   Play() starts (preparing first when needed); Pause() holds the position;
//   Stop() rewinds to 0 and releases the loaded clip, so isPrepared() is false
//   until the next Prepare() or Play().
//   Playback runs once, at speed 1, and advances by the frame's unscaled time,
//   the way the phone's player runs on real time: a slowed or paused game
//   clock does not slow the video, and while the app is away no frame runs,
//   so the video does not move. When the time reaches the clip's length the
//   player stops there (isPlaying() false, still prepared) and raises
//   loopPointReached once; Play() after that starts from the beginning.
//
// Picture only: a clip's sound is never played.
// With a target texture set, the current frame is drawn into it,
// fitted inside the target with the clip's aspect kept and black bars on the
// remaining sides. It is drawn only when the shown frame changes (or the
// target, the position or the preparation does), and never without a target.
// The player shares the texture with its owner; it does not resize it.
//
// Events are raised from Update() or from the HTTP pump (both on the main
// thread); a handler may call any method of the player, and may destroy it.
class VideoPlayer : public Component {
 public:
  enum class Source { Clip, Url };

  VideoPlayer() = default;
  ~VideoPlayer() override;

  // Chooses a packaged clip (null counts as none: preparation then fails with
  // an error). Stops the current playback.
  void SetClip(std::shared_ptr<const VideoClip> clip);
  // Chooses a web address answering with a video file or a clip descriptor.
  // Stops the current playback.
  void SetUrl(std::string url);
  Source source() const { return mSource; }
  const std::shared_ptr<const VideoClip>& clip() const { return mClip; }
  const std::string& url() const { return mUrl; }

  // Where frames are drawn; null (the default) draws nothing.
  void SetTargetTexture(SharedTexture texture);
  const SharedTexture& targetTexture() const { return mTargetTexture; }

  // Starts loading the source unless it is loading or loaded already.
  void Prepare();
  // Plays from the current time; prepares first when needed and then starts
  // once prepared.
  void Play();
  // Holds the current time; a Play() pending on preparation is cancelled.
  void Pause();
  // Stops, rewinds to 0, drops an unfinished preparation (an HTTP request in
  // flight is aborted) and releases the loaded clip.
  void Stop();

  // True while the time runs (or, under SetStalledForTests, should run).
  bool isPlaying() const { return mPlaying; }
  bool isPrepared() const { return mState == State::Prepared; }

  // Position in seconds.
  double time() const { return mTime; }
  // Seeks. Negative and non-finite values are taken as 0; once prepared the
  // time is kept within the clip's length. Does not change playing or paused.
  void SetTime(double seconds);
  // Length of the loaded clip in seconds; 0 until prepared.
  double length() const;
  // Index of the frame shown, 0 .. frameCount() - 1; -1 until prepared.
  int64_t frame() const;
  // Frames in the loaded clip; 0 until prepared.
  int64_t frameCount() const;
  // The loaded clip (a packaged one, or the one a URL described); null until prepared.
  const std::shared_ptr<const VideoClip>& loadedClip() const { return mLoaded; }
  double playbackSpeed() const { return 1; }

  // Raised once a preparation has finished.
  Event<> prepareCompleted;
  // Raised when the source cannot be played; the argument says why.
  Event<const std::string&> errorReceived;
  // Raised when the playback reaches the end of the clip.
  Event<> loopPointReached;

  // Test hooks for the stand-ins of a stalled decoder and a source that never
  // loads. While stalled, the time stands still but isPlaying() stays true and
  // the end is never reached. While hanging, a Prepare() started meanwhile
  // never completes and raises no error (set it before Prepare()).
  void SetStalledForTests(bool stalled) { mStalled = stalled; }
  void SetPrepareHangsForTests(bool hangs) { mPrepareHangs = hangs; }

  // How many times a frame was drawn into the target, for tests of the
  // draw-only-on-change rule.
  int64_t renderCountForTests() const { return mRenderCount; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  enum class State { Idle, Preparing, Prepared };

  void SendUrlRequest();
  void OnUrlReply(const HttpResponse& response);
  // Marks the preparation finished; raises prepareCompleted.
  void Complete(std::shared_ptr<const VideoClip> clip);
  // Ends a failed preparation; raises errorReceived.
  void Fail(const std::string& message);
  void Render();
  void RenderDescriptor();
  RectI PictureRect() const;

  Source mSource = Source::Clip;
  std::shared_ptr<const VideoClip> mClip;
  std::string mUrl;
  std::shared_ptr<const VideoClip> mLoaded;
  std::shared_ptr<HttpOperation> mRequest;
  // Open while a media clip is prepared.
  std::unique_ptr<VideoDecoder> mDecoder;

  State mState = State::Idle;
  bool mPlaying = false;
  bool mPlayWhenPrepared = false;
  double mTime = 0;
  int64_t mPrepareFrame = 0;
  bool mStalled = false;
  bool mPrepareHangs = false;

  SharedTexture mTargetTexture;
  std::unique_ptr<RenderTarget> mTarget;
  bool mDirty = true;
  int64_t mRenderedFrame = -1;
  int64_t mRenderCount = 0;
  RenderedText mTitleText;
  int mTitleFontSize = 0;  // 0: to be worked out at the next draw
  RenderedText mTimeText;
  std::array<char, 48> mTimeLabel{};
};

}  // namespace eng
