// A video clip as the game ships it: we carry no footage, so a clip is a small
// descriptor (length, picture size, title, colours, frame rate) that the video
// player turns into a moving picture.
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
  // Loads the packaged clip at a resource path such as "Video/Default"
  // (resources/Video/Default.json). Null, with `error` set, when the file is
  // missing or not a valid descriptor.
  static std::shared_ptr<const VideoClip> Load(const std::string& path, std::string* error = nullptr);

  const std::string& name() const { return mName; }
  double duration() const { return mDuration; }
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  const std::string& title() const { return mTitle; }
  // Never empty.
  const std::vector<Rgba8>& colors() const { return mColors; }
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
};

}  // namespace eng
