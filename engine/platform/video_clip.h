// A video clip as the game ships or downloads it: real footage (a WebM,
// Matroska or MP4 file, decoded by the player) or a small descriptor (length,
// picture size, title, colours, frame rate) that the player turns into a
// moving picture of its own, which tests and tools use in place of footage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace eng {

// One clip, immutable once made; shared between whoever loaded it and the
// players showing it (std::shared_ptr<const VideoClip>). Safe to read from any
// thread; made on the main thread.
//
// The descriptor is a JSON object:
//   {"duration": seconds, "width": px, "height": px, "title": text,
//    "colors": ["#RRGGBB", ...], "fps": frames a second}
// "duration", "width", "height" and "colors" are required; "title" defaults
// to "" and "fps" to 30.
//
// A media clip carries the file's bytes (media()); its length, size, frame
// rate and title are read from the file when the clip is made, which is the
// first moment the video libraries are loaded.
class VideoClip {
 public:
  // Limits beyond which a descriptor counts as bad input.
  static constexpr double kMaxDurationSeconds = 24 * 60 * 60;
  static constexpr double kMaxFps = 240;
  static constexpr int kMaxColors = 64;
  static constexpr double kDefaultFps = 30;

  // Reads a descriptor text. Returns null and sets `error` (when given) to a
  // one-line reason for anything that is not a valid descriptor: not JSON, not
  // an object, a member missing, of the wrong type or out of range, no colour.
  // `name` is kept as the clip's name (a resource path or a URL).
  static std::shared_ptr<const VideoClip> Parse(std::string_view text, std::string name,
                                                std::string* error = nullptr);
  // Reads a media file held in memory. Null, with `error` set, when it is
  // not a video we can play (see VideoDecoder::Open).
  static std::shared_ptr<const VideoClip> FromMedia(std::string bytes, std::string name,
                                                    std::string* error = nullptr);
  // A downloaded reply: a descriptor when it is a JSON object (its first
  // non-blank byte is "{"), a media file otherwise.
  static std::shared_ptr<const VideoClip> FromBytes(std::string bytes, std::string name,
                                                    std::string* error = nullptr);
  // Loads the packaged clip at a resource path such as "Video/Default": the
  // media file resources/Video/Default.webm (or .mkv, .mp4) when there is
  // one, else the descriptor resources/Video/Default.json. Null, with `error`
  // set, when neither is there or the file found cannot be played.
  static std::shared_ptr<const VideoClip> Load(const std::string& path, std::string* error = nullptr);

  const std::string& name() const { return mName; }
  double duration() const { return mDuration; }
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  const std::string& title() const { return mTitle; }
  // A descriptor's colours, never empty; empty for a media clip.
  const std::vector<Rgba8>& colors() const { return mColors; }
  // True for footage to decode.
  bool isMedia() const { return mMedia != nullptr; }
  // The media file's bytes; null for a descriptor.
  const std::shared_ptr<const std::string>& media() const { return mMedia; }
  double fps() const { return mFps; }
  // Frames in the whole clip: duration x fps rounded up, at least 1.
  int64_t frameCount() const { return mFrameCount; }

 private:
  VideoClip() = default;

  std::string mName;
  double mDuration = 0;
  int mWidth = 0;
  int mHeight = 0;
  std::string mTitle;
  std::vector<Rgba8> mColors;
  double mFps = kDefaultFps;
  int64_t mFrameCount = 1;
  std::shared_ptr<const std::string> mMedia;
};

}  // namespace eng
