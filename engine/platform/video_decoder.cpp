// Real clips: the container read from memory through our AVIOContext, the
// picture stream decoded on demand and scaled into a texture.
#include "engine/platform/video_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/log.h"
#include "engine/platform/av_library.h"

namespace eng {
namespace {

constexpr int kIoBufferSize = 32 * 1024;
// Only the containers our clips come in. Playlists and the like, which open
// further addresses by themselves, are refused outright.
constexpr const char* kFormats = "matroska,webm,mov,mp4";
// No protocol at all: whatever a demuxer would open besides our bytes fails.
constexpr const char* kNoProtocols = "none";
// Further than this ahead, a seek to the key frame is cheaper than decoding on.
constexpr double kSeekAheadSeconds = 2;
// A stream that fails to decode this many packets in a row is given up.
constexpr int kMaxFailedPackets = 8;

}  // namespace

int VideoDecoder::Read(void* opaque, uint8_t* buffer, int size) {
  auto* self = static_cast<VideoDecoder*>(opaque);
  const auto total = static_cast<int64_t>(self->mBytes->size());
  if (self->mPos >= total) return AVERROR_EOF;
  const int n = static_cast<int>(std::min<int64_t>(size, total - self->mPos));
  std::memcpy(buffer, self->mBytes->data() + self->mPos, static_cast<size_t>(n));
  self->mPos += n;
  return n;
}

int64_t VideoDecoder::SeekBytes(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<VideoDecoder*>(opaque);
  const auto total = static_cast<int64_t>(self->mBytes->size());
  int64_t to = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return total;
    case SEEK_SET: to = offset; break;
    case SEEK_CUR: to = self->mPos + offset; break;
    case SEEK_END: to = total + offset; break;
    default: return AVERROR(EINVAL);
  }
  if (to < 0 || to > total) return AVERROR(EINVAL);
  self->mPos = to;
  return to;
}

std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::shared_ptr<const std::string> bytes, const std::string& name,
                                                 std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<VideoDecoder> {
    if (error) *error = why;
    return nullptr;
  };
  if (!bytes || bytes->empty()) return fail("no data");
  std::string why;
  const AvApi* av = AvLibrary::Get(&why);
  if (!av) return fail(why);

  std::unique_ptr<VideoDecoder> d(new VideoDecoder());
  d->mAv = av;
  d->mBytes = std::move(bytes);
  d->mName = name;
  if (!d->OpenContainer(why)) return fail(why);

  AVStream* stream = d->mFormat->streams[d->mStream];
  const AVCodec* codec = av->avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return fail("no decoder for its picture format");
  d->mCodec = av->avcodec_alloc_context3(codec);
  if (!d->mCodec || av->avcodec_parameters_to_context(d->mCodec, stream->codecpar) < 0) {
    return fail("cannot set up its decoder");
  }
  // One thread: the decoder's log lines and callbacks stay on the main thread.
  d->mCodec->thread_count = 1;
  if (const int r = av->avcodec_open2(d->mCodec, codec, nullptr); r < 0) {
    return fail("cannot open its decoder: " + AvErrorText(*av, r));
  }
  d->mWidth = d->mCodec->width;
  d->mHeight = d->mCodec->height;
  if (d->mWidth < 1 || d->mHeight < 1 || d->mWidth > Texture::kMaxSide || d->mHeight > Texture::kMaxSide) {
    return fail("picture size " + std::to_string(d->mWidth) + "x" + std::to_string(d->mHeight) + " out of range");
  }
  AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  d->mFps = rate.den > 0 ? av_q2d(rate) : 0;
  if (!std::isfinite(d->mFps) || d->mFps <= 0 || d->mFps > kMaxFps) return fail("no valid frame rate");
  d->mTimeBase = av_q2d(stream->time_base);
  if (!(d->mTimeBase > 0)) return fail("no valid time base");
  d->mStartPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  if (const AVDictionaryEntry* title = av->av_dict_get(d->mFormat->metadata, "title", nullptr, 0)) {
    d->mTitle = title->value;
  }

  d->mFrame = av->av_frame_alloc();
  d->mPacket = av->av_packet_alloc();
  if (!d->mFrame || !d->mPacket) return fail("out of memory");

  // The length is what is really there: one packet per frame of the stream.
  int64_t packets = 0;
  while (av->av_read_frame(d->mFormat, d->mPacket) >= 0) {
    if (d->mPacket->stream_index == d->mStream) ++packets;
    av->av_packet_unref(d->mPacket);
    if (packets > kMaxFrames) return fail("too many frames");
  }
  if (packets == 0) return fail("no picture frames");
  d->mFrameCount = packets;
  if (!d->Rewind(0) || !d->Seek(0)) return fail("its first frame cannot be decoded");
  return d;
}

bool VideoDecoder::OpenContainer(std::string& error) {
  mPos = 0;
  auto* buffer = static_cast<unsigned char*>(mAv->av_malloc(kIoBufferSize));
  if (!buffer) {
    error = "out of memory";
    return false;
  }
  mIo = mAv->avio_alloc_context(buffer, kIoBufferSize, 0, this, &VideoDecoder::Read, nullptr, &VideoDecoder::SeekBytes);
  if (!mIo) {
    mAv->av_free(buffer);
    error = "out of memory";
    return false;
  }
  mFormat = mAv->avformat_alloc_context();
  if (!mFormat) {
    error = "out of memory";
    return false;
  }
  mFormat->pb = mIo;
  mFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
  mFormat->format_whitelist = mAv->av_strdup(kFormats);
  mFormat->protocol_whitelist = mAv->av_strdup(kNoProtocols);
  // On failure libav frees the context and clears the pointer.
  if (const int r = mAv->avformat_open_input(&mFormat, "", nullptr, nullptr); r < 0) {
    error = "not a video we can read (" + AvErrorText(*mAv, r) + ")";
    return false;
  }
  if (const int r = mAv->avformat_find_stream_info(mFormat, nullptr); r < 0) {
    error = "broken video (" + AvErrorText(*mAv, r) + ")";
    return false;
  }
  const int stream = mAv->av_find_best_stream(mFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream < 0 || (mStream >= 0 && stream != mStream)) {
    error = "no picture stream";
    return false;
  }
  mStream = stream;
  return true;
}

void VideoDecoder::CloseContainer() {
  if (mFormat) mAv->avformat_close_input(&mFormat);
  if (mIo) {
    // libav may have swapped the buffer for one of its own: free whichever it holds.
    mAv->av_free(mIo->buffer);
    mAv->avio_context_free(&mIo);
  }
}

VideoDecoder::~VideoDecoder() {
  if (!mAv) return;
  if (mSws) mAv->sws_freeContext(mSws);
  if (mPacket) mAv->av_packet_free(&mPacket);
  if (mFrame) mAv->av_frame_free(&mFrame);
  if (mCodec) mAv->avcodec_free_context(&mCodec);
  CloseContainer();
}

int64_t VideoDecoder::IndexOf(int64_t pts) const {
  if (pts == AV_NOPTS_VALUE) return mIndex + 1;
  const double seconds = static_cast<double>(pts - mStartPts) * mTimeBase;
  return std::max<int64_t>(0, std::llround(seconds * mFps));
}

bool VideoDecoder::DecodeNext() {
  int failed = 0;
  for (;;) {
    int r = mAv->avcodec_receive_frame(mCodec, mFrame);
    if (r == 0) {
      ++mDecoded;
      mIndex = std::max(IndexOf(mFrame->best_effort_timestamp), mIndex + 1);
      return true;
    }
    if (r != AVERROR(EAGAIN) || mDraining) {
      mEnded = true;
      return false;
    }
    r = mAv->av_read_frame(mFormat, mPacket);
    if (r < 0) {
      // The end of the data (or a cut-off file): let the decoder give up what it holds.
      mDraining = true;
      mAv->avcodec_send_packet(mCodec, nullptr);
      continue;
    }
    if (mPacket->stream_index == mStream) {
      r = mAv->avcodec_send_packet(mCodec, mPacket);
      if (r < 0 && r != AVERROR(EAGAIN)) {
        Log::Warning("[VideoDecoder] " + mName + ": a frame could not be decoded (" + AvErrorText(*mAv, r) + ")");
        if (++failed >= kMaxFailedPackets) {
          mAv->av_packet_unref(mPacket);
          mEnded = true;
          return false;
        }
      }
    }
    mAv->av_packet_unref(mPacket);
  }
}

bool VideoDecoder::Rewind(int64_t index) {
  const auto pts = mStartPts + static_cast<int64_t>(std::floor(static_cast<double>(index) / mFps / mTimeBase));
  if (mAv->av_seek_frame(mFormat, mStream, pts, AVSEEK_FLAG_BACKWARD) < 0) {
    // No index to seek by (a cut-off file, say): read from the top again.
    CloseContainer();
    std::string why;
    if (!OpenContainer(why)) {
      Log::Warning("[VideoDecoder] " + mName + ": cannot rewind: " + why);
      return false;
    }
  }
  mAv->avcodec_flush_buffers(mCodec);
  mIndex = -1;
  mDraining = false;
  mEnded = false;
  return true;
}

bool VideoDecoder::Seek(int64_t index) {
  index = std::clamp<int64_t>(index, 0, mFrameCount - 1);
  if (index == mIndex) return true;
  if (index < mIndex || static_cast<double>(index - mIndex) > kSeekAheadSeconds * mFps) {
    if (!Rewind(index)) return false;
  }
  while (mIndex < index) {
    if (mEnded || !DecodeNext()) {
      if (!mReportedEnd) {
        mReportedEnd = true;
        Log::Warning("[VideoDecoder] " + mName + ": the picture ends at frame " + std::to_string(mIndex) + " of " +
                     std::to_string(mFrameCount));
      }
      return false;
    }
  }
  return true;
}

void VideoDecoder::Draw(Texture& target, RectI dest) {
  if (mIndex < 0 || mFrame->width < 1 || mFrame->height < 1) return;
  const RectI bounds{0, 0, target.width(), target.height()};
  if (dest.x < bounds.x || dest.y < bounds.y || dest.x + dest.w > bounds.w || dest.y + dest.h > bounds.h ||
      dest.w < 1 || dest.h < 1) {
    return;
  }
  // AV_PIX_FMT_RGB32 is the texture's native-endian ARGB word.
  mSws = mAv->sws_getCachedContext(mSws, mFrame->width, mFrame->height, static_cast<AVPixelFormat>(mFrame->format),
                                   dest.w, dest.h, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!mSws) return;
  // swscale writes whole blocks of pixels and may run past a row's end, so
  // it scales into a padded buffer of ours, copied row by row into the texture.
  const int stride = (dest.w * 4 + 63) / 64 * 64;
  mScaled.resize(static_cast<size_t>(stride) * static_cast<size_t>(dest.h + 1) + 64);
  uint8_t* planes[4] = {mScaled.data(), nullptr, nullptr, nullptr};
  int strides[4] = {stride, 0, 0, 0};
  if (mAv->sws_scale(mSws, mFrame->data, mFrame->linesize, 0, mFrame->height, planes, strides) != dest.h) return;
  std::uint32_t* words = target.MutableWords();
  for (int row = 0; row < dest.h; ++row) {
    std::memcpy(words + static_cast<ptrdiff_t>(dest.y + row) * target.pitchWords() + dest.x,
                mScaled.data() + static_cast<size_t>(row) * static_cast<size_t>(stride),
                static_cast<size_t>(dest.w) * 4);
  }
}

}  // namespace eng
