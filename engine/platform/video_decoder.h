// Decoding of the real video clips (WebM, Matroska, MP4) the ads play: the
// clip's bytes, already in memory, go to libavformat through our own
// AVIOContext, so nothing of libav's own networking or file access is used.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_target.h"
#include "engine/render/texture.h"

struct AVFormatContext;
struct AVIOContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace eng {

struct AvApi;

// One open clip and its picture stream, decoded frame by frame on demand.
// Picture only: other streams are skipped. Main thread only; not copyable.
class VideoDecoder {
 public:
  // Limits beyond which a clip counts as bad input.
  static constexpr double kMaxFps = 240;
  static constexpr int64_t kMaxFrames = 24 * 60 * 60 * 30;

  // Opens `bytes` (shared, kept alive by the decoder) and reads its picture
  // stream's layout; loads the video libraries when this is the first clip.
  // Counts the frames by reading the whole stream once (the clips are short
  // and in memory), so the length does not depend on what a header claims.
  // `name` (a resource path or URL) names the clip in log lines. Null with
  // `error` set (a one-line reason) for anything
  // that cannot be played: no libraries, an unknown or broken container, no
  // picture stream, no decoder, a size or frame rate out of range, no frame.
  static std::unique_ptr<VideoDecoder> Open(std::shared_ptr<const std::string> bytes, const std::string& name,
                                            std::string* error = nullptr);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  double fps() const { return mFps; }
  int64_t frameCount() const { return mFrameCount; }
  // frameCount() / fps().
  double duration() const { return static_cast<double>(mFrameCount) / mFps; }
  // The container's "title" tag, or "".
  const std::string& title() const { return mTitle; }

  // Makes frame `index` (0-based) the current one: decodes forward and skips
  // the frames before it, or seeks back (or a long way forward) to the key
  // frame before it first. Returns false when the stream ended or failed
  // before reaching it (logged once); the last frame decoded stays current.
  bool Seek(int64_t index);
  // The current frame's index, or -1 before the first.
  int64_t frameIndex() const { return mIndex; }
  // Frames decoded since opening (skipped ones included), for tests.
  int64_t decodedCountForTests() const { return mDecoded; }

  // Scales the current frame into `dest` of `target` (clipped to the
  // target), opaque. Does nothing before the first frame.
  void Draw(Texture& target, RectI dest);

 private:
  VideoDecoder() = default;
  bool OpenContainer(std::string& error);
  void CloseContainer();
  bool DecodeNext();
  bool Rewind(int64_t index);
  int64_t IndexOf(int64_t pts) const;
  static int Read(void* opaque, uint8_t* buffer, int size);
  static int64_t SeekBytes(void* opaque, int64_t offset, int whence);

  const AvApi* mAv = nullptr;
  std::shared_ptr<const std::string> mBytes;
  std::string mName;
  int64_t mPos = 0;
  AVIOContext* mIo = nullptr;
  AVFormatContext* mFormat = nullptr;
  AVCodecContext* mCodec = nullptr;
  AVFrame* mFrame = nullptr;
  AVPacket* mPacket = nullptr;
  SwsContext* mSws = nullptr;
  std::vector<uint8_t> mScaled;
  int mStream = -1;
  int mWidth = 0;
  int mHeight = 0;
  double mFps = 0;
  double mTimeBase = 0;
  int64_t mStartPts = 0;
  int64_t mFrameCount = 0;
  std::string mTitle;
  int64_t mIndex = -1;
  int64_t mDecoded = 0;
  bool mDraining = false;
  bool mEnded = false;
  bool mReportedEnd = false;
};

}  // namespace eng
