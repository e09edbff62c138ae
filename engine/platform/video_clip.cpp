// Video clips: descriptors, media files, and the packaged clips under resources/Video/.
#include "engine/platform/video_clip.h"

#include <cmath>

#include "engine/base/json.h"
#include "engine/platform/video_decoder.h"
#include "engine/scene/resources.h"

namespace eng {
namespace {

// Builds immutable clips from two kinds of source: a JSON descriptor, which gives size, length and
// colours, or the bytes of a media file, whose properties a decoder reads. Load finds a packaged
// file and FromBytes looks at the first character, and both hand over to Parse or FromMedia.
// Failures come back as a null clip, with the reason written through an error pointer that may be
// null. Callers put their own context in front of the inner reason, so a message reads from the
// outside in.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts exactly "#" and six hex digits of either case: "#1A2b3C" gives 26, 43, 60 with alpha
// 255. out is written only on success.
bool ParseColor(const Json& value, Rgba8& out) {
  if (!value.is_string()) return false;
  const std::string& s = value.get_ref<const std::string&>();
  if (s.size() != 7 || s[0] != '#') return false;
  std::uint8_t channels[3];
  for (int i = 0; i < 3; ++i) {
    // Channel i takes characters 1+2i and 2+2i, so green (i = 1) reads positions 3 and 4.
    const int hi = HexDigit(s[1 + 2 * i]);
    const int lo = HexDigit(s[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  out = Rgba8{channels[0], channels[1], channels[2], 255};
  return true;
}

// A JSON number (not a numeric text: a descriptor is written by us or a
// server speaking the same format) that is finite.
bool Number(const Json& object, const char* key, double& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return false;
  // out is overwritten even when the value turns out not to be finite, so callers must not use it
  // after false.
  out = it->get<double>();
  return std::isfinite(out);
}

}  // namespace

// Stops at the first bad member and drops the half-filled clip, so a returned clip has passed
// every check.
std::shared_ptr<const VideoClip> VideoClip::Parse(std::string_view text, std::string name, std::string* error) {
  std::string why;
  auto object = json::TryParseObject(text, &why);
  if (!object) {
    Fail(error, "not a video descriptor: " + why);
    return nullptr;
  }
  std::shared_ptr<VideoClip> clip(new VideoClip());
  clip->mName = std::move(name);

  if (!Number(*object, "duration", clip->mDuration) || clip->mDuration <= 0 ||
      clip->mDuration > kMaxDurationSeconds) {
    Fail(error, "video descriptor has no valid \"duration\"");
    return nullptr;
  }
  double width = 0, height = 0;
  // Range and wholeness are checked while the values are still doubles, because casting one too
  // large for int is undefined. 640.0 passes and 640.5 is refused.
  if (!Number(*object, "width", width) || !Number(*object, "height", height) || width != std::floor(width) ||
      height != std::floor(height) || width < 1 || height < 1 || width > Texture::kMaxSide ||
      height > Texture::kMaxSide) {
    Fail(error, "video descriptor has no valid \"width\" and \"height\"");
    return nullptr;
  }
  clip->mWidth = static_cast<int>(width);
  clip->mHeight = static_cast<int>(height);

  // The title may be absent, but one that is present with another type, null included, refuses the
  // whole descriptor.
  if (auto it = object->find("title"); it != object->end()) {
    if (!it->is_string()) {
      Fail(error, "video descriptor's \"title\" is not a text");
      return nullptr;
    }
    clip->mTitle = it->get<std::string>();
  }
  // Without "fps" the clip keeps the rate it was constructed with.
  if (object->contains("fps")) {
    if (!Number(*object, "fps", clip->mFps) || clip->mFps <= 0 || clip->mFps > kMaxFps) {
      Fail(error, "video descriptor has no valid \"fps\"");
      return nullptr;
    }
  }

  auto colors = object->find("colors");
  if (colors == object->end() || !colors->is_array() || colors->empty() ||
      colors->size() > static_cast<size_t>(kMaxColors)) {
    Fail(error, "video descriptor needs 1 to " + std::to_string(kMaxColors) + " \"colors\"");
    return nullptr;
  }
  for (const Json& c : *colors) {
    Rgba8 color;
    if (!ParseColor(c, color)) {
      Fail(error, "video descriptor colour is not #RRGGBB: " + json::Dump(c));
      return nullptr;
    }
    clip->mColors.push_back(color);
  }

  // A partial last frame counts: 2.5 s at 25 fps is 62.5, so 63 frames. The small subtraction
  // absorbs rounding: 0.28 * 25 comes out just above 7 and would otherwise give 8. The minimum of
  // 1 covers durations so short that the result would be 0.
  clip->mFrameCount = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(clip->mDuration * clip->mFps - 1e-9)));
  return clip;
}

std::shared_ptr<const VideoClip> VideoClip::FromMedia(std::string bytes, std::string name, std::string* error) {
  auto media = std::make_shared<const std::string>(std::move(bytes));
  std::string why;
  // The decoder is opened to prove that the bytes play and to read their properties. It ends with
  // this call, while the clip keeps the bytes.
  auto decoder = VideoDecoder::Open(media, name, &why);
  if (!decoder) {
    Fail(error, "not a video we can play: " + why);
    return nullptr;
  }
  std::shared_ptr<VideoClip> clip(new VideoClip());
  clip->mName = std::move(name);
  clip->mDuration = decoder->duration();
  clip->mWidth = decoder->width();
  clip->mHeight = decoder->height();
  clip->mTitle = decoder->title();
  clip->mFps = decoder->fps();
  clip->mFrameCount = decoder->frameCount();
  clip->mMedia = std::move(media);
  return clip;
}

std::shared_ptr<const VideoClip> VideoClip::FromBytes(std::string bytes, std::string name, std::string* error) {
  // Leading blanks are skipped, so an indented descriptor is still recognised. Empty or all-blank
  // input has no first character and goes to FromMedia.
  const auto first = bytes.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && bytes[first] == '{') return Parse(bytes, std::move(name), error);
  std::string why;
  auto clip = FromMedia(std::move(bytes), std::move(name), &why);
  if (!clip) Fail(error, "neither a video descriptor nor " + why);
  return clip;
}

std::shared_ptr<const VideoClip> VideoClip::Load(const std::string& path, std::string* error) {
  // A media file takes precedence over a descriptor at the same path. If it is found but cannot be
  // opened, loading fails without trying the descriptor.
  if (auto media = Resources::LoadFile(path, {".webm", ".mkv", ".mp4"})) {
    std::string why;
    auto clip = FromMedia(std::move(media->bytes), path, &why);
    if (!clip) Fail(error, path + media->extension + ": " + why);
    return clip;
  }
  auto text = Resources::LoadText(path);
  if (!text) {
    Fail(error, "no packaged video clip at " + path);
    return nullptr;
  }
  std::string why;
  auto clip = Parse(*text, path, &why);
  if (!clip) Fail(error, path + ": " + why);
  return clip;
}

}  // namespace eng
