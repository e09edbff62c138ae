// The draw calls of one picture, recorded instead of carried out: replayed
// into a render target, and compared with the last frame's list to tell
// whether the picture changed at all. Textures are remembered by identity and
// version (Texture::version()), so a list equal to the last one means the
// same pixels. The list does not own the textures it names: replay it before
// any of them can go. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/render_target.h"

namespace eng {

class DrawList {
 public:
  void Clear(Rgba8 color);
  void FillQuad(const Quad& quad, Rgba8 color, const DrawOptions& options = {});
  void DrawTexture(const Texture& source, RectI sourceRect, const Quad& quad, const DrawOptions& options = {});
  void DrawTexture(const Texture& source, const Quad& quad, const DrawOptions& options = {}) {
    DrawTexture(source, RectI{0, 0, source.width(), source.height()}, quad, options);
  }

  // Limits the calls up to the matching PopClip to `rect` (target pixels),
  // within any clip already pushed and the target's own clip at replay.
  void PushClip(RectI rect);
  void PopClip();

  // Carries out every call, in order, into `target`; the target's clip is
  // the same afterwards.
  void Replay(RenderTarget& target) const;
  // Empties the list, keeping its memory for the next frame.
  void Reset() { mCommands.clear(); }
  bool empty() const { return mCommands.empty(); }
  int size() const { return static_cast<int>(mCommands.size()); }

  // Same calls with the same values and the same texture versions.
  bool operator==(const DrawList& other) const;
  // Where this list's picture can differ from `before`'s on a target of
  // width x height: the bounds (a pixel wider on each side) of the calls
  // between the first and the last that differ, in either list. False when
  // the whole picture must be drawn again (a clear differs, or the area
  // would be most of the target).
  bool ChangedArea(const DrawList& before, int width, int height, RectI* area) const;

 private:
  enum class Kind : std::uint8_t { Clear, Fill, Texture, Clip, Unclip };
  struct Command {
    Kind kind;
    Rgba8 color;
    Quad quad;
    DrawOptions options;
    const Texture* texture;
    std::uint64_t version;
    RectI source;
  };
  static bool Same(const Command& a, const Command& b);
  std::vector<Command> mCommands;
};

}  // namespace eng
