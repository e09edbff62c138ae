// Recording, replay and comparison of draw calls.
#include "engine/render/draw_list.h"

namespace eng {
namespace {
bool SameColor(Rgba8 a, Rgba8 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool SameQuad(const Quad& a, const Quad& b) {
  for (int i = 0; i < 4; ++i) {
    if (a.corners[i].x != b.corners[i].x || a.corners[i].y != b.corners[i].y) return false;
  }
  return true;
}
}  // namespace

void DrawList::Clear(Rgba8 color) { mCommands.push_back(Command{Kind::Clear, color, {}, {}, nullptr, 0, {}}); }

void DrawList::FillQuad(const Quad& quad, Rgba8 color, const DrawOptions& options) {
  mCommands.push_back(Command{Kind::Fill, color, quad, options, nullptr, 0, {}});
}

void DrawList::DrawTexture(const Texture& source, RectI sourceRect, const Quad& quad, const DrawOptions& options) {
  mCommands.push_back(Command{Kind::Texture, {}, quad, options, &source, source.version(), sourceRect});
}

void DrawList::Replay(RenderTarget& target) const {
  for (const Command& c : mCommands) {
    switch (c.kind) {
      case Kind::Clear: target.Clear(c.color); break;
      case Kind::Fill: target.FillQuad(c.quad, c.color, c.options); break;
      case Kind::Texture: target.DrawTexture(*c.texture, c.source, c.quad, c.options); break;
    }
  }
}

bool DrawList::Same(const Command& a, const Command& b) {
  return a.kind == b.kind && SameColor(a.color, b.color) && SameQuad(a.quad, b.quad) &&
         SameColor(a.options.tint, b.options.tint) && a.options.alpha == b.options.alpha &&
         a.options.dissolve == b.options.dissolve && a.texture == b.texture && a.version == b.version &&
         a.source == b.source;
}

bool DrawList::operator==(const DrawList& other) const {
  if (mCommands.size() != other.mCommands.size()) return false;
  for (size_t i = 0; i < mCommands.size(); ++i) {
    if (!Same(mCommands[i], other.mCommands[i])) return false;
  }
  return true;
}

}  // namespace eng
