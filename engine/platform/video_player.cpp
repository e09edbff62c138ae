// The video player: preparation of packaged and downloaded clips, playback on
// real frame time, and the picture (decoded footage or the descriptor's
// moving bands) drawn into the player's texture.
#include "engine/platform/video_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/ui/ui_renderer.h"
#include "engine/net/web.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// The picture: vertical colour bands sliding one band width a second, the
// colours cycling through the clip's, with the title on top and the elapsed
// time at the bottom.
constexpr int kBands = 6;
constexpr double kBandSeconds = 1.0;
constexpr Rgba8 kBarColor{0, 0, 0, 255};
constexpr Rgba8 kCaptionBackdrop{0, 0, 0, 140};
constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 160;

// "m:ss"; minutes keep counting past an hour.
int FormatClock(char* out, size_t size, int64_t seconds) {
  if (seconds < 0) seconds = 0;
  return std::snprintf(out, size, "%lld:%02lld", static_cast<long long>(seconds / 60),
                       static_cast<long long>(seconds % 60));
}

}  // namespace

VideoPlayer::~VideoPlayer() {
  if (mRequest) mRequest->Abort();
}

void VideoPlayer::OnDestroy() { Stop(); }

void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip) {
  Stop();
  mSource = Source::Clip;
  mClip = std::move(clip);
  mUrl.clear();
}

void VideoPlayer::SetUrl(std::string url) {
  Stop();
  mSource = Source::Url;
  mUrl = std::move(url);
  mClip.reset();
}

void VideoPlayer::SetTargetTexture(SharedTexture texture) {
  mTargetTexture = std::move(texture);
  mTarget = mTargetTexture ? std::make_unique<RenderTarget>(mTargetTexture) : nullptr;
  mDirty = true;
  mTitleFontSize = 0;
}

void VideoPlayer::Prepare() {
  if (mState != State::Idle) return;
  mState = State::Preparing;
  mPrepareFrame = world().time().frameCount;
  // A packaged clip completes from Update on a later frame; a URL from its reply.
  if (mSource == Source::Url && !mPrepareHangs) SendUrlRequest();
}

void VideoPlayer::SendUrlRequest() {
  if (mUrl.empty()) {
    // Reported from the next Update, like every other outcome of Prepare().
    return;
  }
  mRequest = Web::Send(HttpRequest::Get(mUrl), this, [this](const HttpResponse& r) { OnUrlReply(r); });
}

void VideoPlayer::OnUrlReply(const HttpResponse& response) {
  mRequest.reset();
  if (mState != State::Preparing || mPrepareHangs) return;
  if (!response.ok()) {
    Fail("Cannot load video from " + mUrl + ": " + response.error);
    return;
  }
  std::string why;
  auto clip = VideoClip::FromBytes(response.body, mUrl, &why);
  if (!clip) {
    Fail("Cannot play video from " + mUrl + ": " + why);
    return;
  }
  Complete(std::move(clip));
}

void VideoPlayer::Complete(std::shared_ptr<const VideoClip> clip) {
  if (clip->isMedia()) {
    // A decoder of its own per preparation: its position is this player's.
    std::string why;
    mDecoder = VideoDecoder::Open(clip->media(), clip->name(), &why);
    if (!mDecoder) {
      Fail("Cannot play video " + clip->name() + ": " + why);
      return;
    }
  }
  mLoaded = std::move(clip);
  mState = State::Prepared;
  mTime = std::min(mTime, mLoaded->duration());
  mDirty = true;
  mTitleFontSize = 0;
  if (mPlayWhenPrepared) {
    mPlayWhenPrepared = false;
    if (mTime >= mLoaded->duration()) mTime = 0;
    mPlaying = true;
  }
  Render();
  prepareCompleted.Raise();
}

void VideoPlayer::Fail(const std::string& message) {
  mState = State::Idle;
  mPlaying = false;
  mPlayWhenPrepared = false;
  mLoaded.reset();
  mDecoder.reset();
  Log::Warning("[VideoPlayer] " + message);
  errorReceived.Raise(message);
}

void VideoPlayer::Play() {
  if (mState == State::Prepared) {
    if (mTime >= mLoaded->duration()) mTime = 0;
    if (!mPlaying) mDirty = true;
    mPlaying = true;
    return;
  }
  mPlayWhenPrepared = true;
  Prepare();
}

void VideoPlayer::Pause() {
  mPlaying = false;
  mPlayWhenPrepared = false;
}

void VideoPlayer::Stop() {
  if (mRequest) {
    mRequest->Abort();
    mRequest.reset();
  }
  mState = State::Idle;
  mPlaying = false;
  mPlayWhenPrepared = false;
  mTime = 0;
  mLoaded.reset();
  mDecoder.reset();
  mRenderedFrame = -1;
  mDirty = true;
}

void VideoPlayer::SetTime(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  if (mLoaded) seconds = std::min(seconds, mLoaded->duration());
  mTime = seconds;
  mDirty = true;
}

double VideoPlayer::length() const { return mLoaded ? mLoaded->duration() : 0; }

int64_t VideoPlayer::frame() const {
  if (!mLoaded) return -1;
  const auto f = static_cast<int64_t>(std::floor(mTime * mLoaded->fps() + 1e-9));
  return std::clamp<int64_t>(f, 0, mLoaded->frameCount() - 1);
}

int64_t VideoPlayer::frameCount() const { return mLoaded ? mLoaded->frameCount() : 0; }

void VideoPlayer::Update() {
  if (mState == State::Preparing && !mPrepareHangs && world().time().frameCount > mPrepareFrame) {
    if (mSource == Source::Clip) {
      if (mClip) {
        Complete(mClip);
      } else {
        Fail("No video clip to play");
      }
    } else if (mUrl.empty()) {
      Fail("No video URL to play");
    }
    // A handler may have stopped or restarted the player: take it from here next frame.
    return;
  }

  bool ended = false;
  if (mPlaying && !mStalled) {
    mTime += world().time().unscaledDeltaTime;
    if (mTime >= mLoaded->duration()) {
      mTime = mLoaded->duration();
      mPlaying = false;
      ended = true;
    }
  }
  Render();
  if (ended) loopPointReached.Raise();
}

RectI VideoPlayer::PictureRect() const {
  // Fit inside: the whole picture visible, on whole pixels so the bars are crisp.
  const VideoClip& clip = *mLoaded;
  const RenderTarget& target = *mTarget;
  const double scale = std::min(static_cast<double>(target.width()) / clip.width(),
                                static_cast<double>(target.height()) / clip.height());
  const int picW = std::clamp(static_cast<int>(std::lround(clip.width() * scale)), 1, target.width());
  const int picH = std::clamp(static_cast<int>(std::lround(clip.height() * scale)), 1, target.height());
  return RectI{(target.width() - picW) / 2, (target.height() - picH) / 2, picW, picH};
}

void VideoPlayer::Render() {
  if (!mTarget || !mLoaded) return;
  const int64_t shown = frame();
  if (!mDirty && shown == mRenderedFrame) return;
  const bool repaint = mDirty;
  mDirty = false;
  mRenderedFrame = shown;
  ++mRenderCount;
  if (!mDecoder) {
    RenderDescriptor();
    return;
  }
  // Frames between the last shown and this one are decoded and skipped, so
  // the picture keeps to the clock. A picture that ends early (a cut-off
  // file) holds its last frame until the clip's time is up.
  mDecoder->Seek(shown);
  if (repaint) {
    mTarget->ResetClip();
    mTarget->Clear(kBarColor);
  }
  mDecoder->Draw(*mTargetTexture, PictureRect());
}

void VideoPlayer::RenderDescriptor() {
  const VideoClip& clip = *mLoaded;
  RenderTarget& target = *mTarget;
  target.ResetClip();
  target.Clear(kBarColor);

  const int64_t shown = frame();
  const RectI picture = PictureRect();
  const int picX = picture.x, picY = picture.y, picW = picture.w, picH = picture.h;
  target.SetClip(picture);

  // The picture follows the frame shown, not the exact time, so equal frames
  // draw equal pictures.
  const double t = static_cast<double>(shown) / clip.fps();
  const auto& colors = clip.colors();
  const int n = static_cast<int>(colors.size());
  const float bandW = static_cast<float>(picW) / kBands;
  const double cycles = t / kBandSeconds;
  const auto base = static_cast<int64_t>(std::floor(cycles));
  const float offset = static_cast<float>(cycles - static_cast<double>(base)) * bandW;
  for (int j = -1; j < kBands; ++j) {
    const int64_t index = ((j - base) % n + n) % n;
    target.FillRect(RectF{static_cast<float>(picX) + offset + static_cast<float>(j) * bandW, static_cast<float>(picY),
                          bandW, static_cast<float>(picH)},
                    colors[static_cast<size_t>(index)]);
  }

  // The UI's fonts serve the captions too; without them (logged once by the
  // UI renderer) the picture goes without captions.
  FontCache* fonts = UiRenderer::fonts();
  if (fonts) {
    const int fontSize = std::clamp(std::min(picH / 16, picW / 20), kMinFontSize, kMaxFontSize);
    const float strip = static_cast<float>(fontSize) * 2;
    TextStyle style;
    style.fontSize = fontSize;
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Middle;
    style.boxWidth = static_cast<float>(picW);
    style.boxHeight = strip;
    style.wrap = false;

    target.FillRect(RectF{static_cast<float>(picX), static_cast<float>(picY), static_cast<float>(picW), strip},
                    kCaptionBackdrop);
    // A long title is shrunk to fit the width; worked out once per clip and
    // target, so later frames only compare.
    if (mTitleFontSize == 0) {
      mTitleFontSize = fontSize;
      mTitleText.Update(*fonts, clip.title(), style);
      const float room = static_cast<float>(picW) * 0.95f;
      const float wide = mTitleText.layout().preferredWidth();
      if (wide > room) {
        mTitleFontSize = std::max(kMinFontSize, static_cast<int>(static_cast<float>(fontSize) * room / wide));
      }
    }
    TextStyle titleStyle = style;
    titleStyle.fontSize = mTitleFontSize;
    mTitleText.Update(*fonts, clip.title(), titleStyle);
    mTitleText.Draw(target, static_cast<float>(picX), static_cast<float>(picY));

    const auto elapsed = static_cast<int64_t>(std::floor(t + 1e-9));
    const auto total = static_cast<int64_t>(std::ceil(clip.duration() - 1e-9));
    int len = FormatClock(mTimeLabel.data(), mTimeLabel.size(), elapsed);
    len += std::snprintf(mTimeLabel.data() + len, mTimeLabel.size() - static_cast<size_t>(len), " / ");
    len += FormatClock(mTimeLabel.data() + len, mTimeLabel.size() - static_cast<size_t>(len), total);
    const float stripY = static_cast<float>(picY + picH) - strip;
    target.FillRect(RectF{static_cast<float>(picX), stripY, static_cast<float>(picW), strip}, kCaptionBackdrop);
    mTimeText.Update(*fonts, std::string_view(mTimeLabel.data(), static_cast<size_t>(len)), style);
    mTimeText.Draw(target, static_cast<float>(picX), stripY);
  }
  target.ResetClip();
}

}  // namespace eng
