// Recording, replay and comparison of draw calls.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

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

bool DrawList::ChangedArea(const DrawList& before, int width, int height, RectI* area) const {
  const std::vector<Command>& a = before.mCommands;
  const std::vector<Command>& b = mCommands;
  size_t head = 0;
  while (head < a.size() && head < b.size() && Same(a[head], b[head])) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && Same(a[a.size() - 1 - tail], b[b.size() - 1 - tail])) {
    ++tail;
  }
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  auto cover = [&](const std::vector<Command>& list) {
    for (size_t i = head; i + tail < list.size(); ++i) {
      if (list[i].kind == Kind::Clear) return false;
      for (const PointF& p : list[i].quad.corners) {
        if (!(p.x == p.x) || !(p.y == p.y)) return false;  // NaN: no bounds to trust
        x0 = std::min<double>(x0, p.x);
        y0 = std::min<double>(y0, p.y);
        x1 = std::max<double>(x1, p.x);
        y1 = std::max<double>(y1, p.y);
      }
    }
    return true;
  };
  if (!cover(a) || !cover(b)) return false;
  if (x1 < x0) {  // nothing differs
    *area = RectI{0, 0, 0, 0};
    return true;
  }
  const int left = static_cast<int>(std::max(0.0, std::floor(x0) - 1));
  const int top = static_cast<int>(std::max(0.0, std::floor(y0) - 1));
  const int right = static_cast<int>(std::min<double>(width, std::ceil(x1) + 1));
  const int bottom = static_cast<int>(std::min<double>(height, std::ceil(y1) + 1));
  if (right <= left || bottom <= top) {
    *area = RectI{0, 0, 0, 0};
    return true;
  }
  // Past about half the target a full redraw costs no more.
  if (static_cast<double>(right - left) * (bottom - top) > 0.5 * width * height) return false;
  *area = RectI{left, top, right - left, bottom - top};
  return true;
}

bool DrawList::operator==(const DrawList& other) const {
  if (mCommands.size() != other.mCommands.size()) return false;
  for (size_t i = 0; i < mCommands.size(); ++i) {
    if (!Same(mCommands[i], other.mCommands[i])) return false;
  }
  return true;
}

}  // namespace eng
