// Recording, replay and comparison of draw calls.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {
bool SameColor(Rgba8 a, Rgba8 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// Corners compare exactly, with no tolerance. A NaN coordinate is unequal even to itself, so a
// command holding one never matches its own copy and ChangedArea has to look at it.
bool SameQuad(const Quad& a, const Quad& b) {
  for (int i = 0; i < 4; ++i) {
    if (a.corners[i].x != b.corners[i].x || a.corners[i].y != b.corners[i].y) return false;
  }
  return true;
}
// The overlap of two rectangles. One at (80, 90) sized 50 x 50 inside (0, 0) sized 100 x 100 gives
// (80, 90) sized 20 x 10. With no overlap the size is 0 x 0, never negative.
RectI Within(RectI outer, RectI inner) {
  const int x0 = std::max(outer.x, inner.x), y0 = std::max(outer.y, inner.y);
  const int x1 = std::min(outer.x + outer.w, inner.x + inner.w), y1 = std::min(outer.y + outer.h, inner.y + inner.h);
  return x1 <= x0 || y1 <= y0 ? RectI{x0, y0, 0, 0} : RectI{x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// Fields a kind has no use for are filled with empty values here and in the other recorders,
// because Same compares them whatever the kind.
void DrawList::Clear(Rgba8 color) { mCommands.push_back(Command{Kind::Clear, color, {}, {}, nullptr, 0, {}}); }

void DrawList::FillQuad(const Quad& quad, Rgba8 color, const DrawOptions& options) {
  mCommands.push_back(Command{Kind::Fill, color, quad, options, nullptr, 0, {}});
}

void DrawList::DrawTexture(const Texture& source, RectI sourceRect, const Quad& quad, const DrawOptions& options) {
  // Same compares the address and the version as recorded and never reads the texture itself; only
  // Replay goes through the pointer.
  mCommands.push_back(Command{Kind::Texture, {}, quad, options, &source, source.version(), sourceRect});
}

void DrawList::PushClip(RectI rect) {
  const float x0 = static_cast<float>(rect.x), y0 = static_cast<float>(rect.y);
  const float x1 = static_cast<float>(rect.x + rect.w), y1 = static_cast<float>(rect.y + rect.h);
  // The quad is the clip's own area, so a clip that moves marks both places changed.
  const Quad area{{PointF{x0, y0}, PointF{x1, y0}, PointF{x1, y1}, PointF{x0, y1}}};
  mCommands.push_back(Command{Kind::Clip, {}, area, {}, nullptr, 0, rect});
}

void DrawList::PopClip() { mCommands.push_back(Command{Kind::Unclip, {}, {}, {}, nullptr, 0, {}}); }

void DrawList::Replay(RenderTarget& target) const {
  const RectI outer = target.clip();
  // Each entry is already cut down to the one beneath it, so the top alone is the clip in force
  // and a pop needs no recomputing.
  std::vector<RectI> clips;
  for (const Command& c : mCommands) {
    switch (c.kind) {
      case Kind::Clear: target.Clear(c.color); break;
      case Kind::Fill: target.FillQuad(c.quad, c.color, c.options); break;
      case Kind::Texture: target.DrawTexture(*c.texture, c.source, c.quad, c.options); break;
      case Kind::Clip:
        clips.push_back(Within(clips.empty() ? outer : clips.back(), c.source));
        target.SetClip(clips.back());
        break;
      case Kind::Unclip:
        // An Unclip without a matching Clip leaves the stack empty and puts the target's own clip
        // back.
        if (!clips.empty()) clips.pop_back();
        target.SetClip(clips.empty() ? outer : clips.back());
        break;
    }
  }
  // Needed when a recorded PushClip was never popped; otherwise its clip would outlive the replay.
  target.SetClip(outer);
}

bool DrawList::Same(const Command& a, const Command& b) {
  return a.kind == b.kind && SameColor(a.color, b.color) && SameQuad(a.quad, b.quad) &&
         SameColor(a.options.tint, b.options.tint) && a.options.alpha == b.options.alpha &&
         a.options.dissolve == b.options.dissolve && a.texture == b.texture && a.version == b.version &&
         a.source == b.source;
}

// Strips the commands both lists share at the start and at the end, then bounds what is left in
// either. For A B C D against A X C D, head is 1 and tail is 2, so only B and X count. `area` is
// written only when the result is true.
bool DrawList::ChangedArea(const DrawList& before, int width, int height, RectI* area) const {
  const std::vector<Command>& a = before.mCommands;
  const std::vector<Command>& b = mCommands;
  size_t head = 0;
  while (head < a.size() && head < b.size() && Same(a[head], b[head])) ++head;
  size_t tail = 0;
  // The limits leave out what head has taken, so no command counts twice. For A A against A, head
  // is 1 and tail stays 0, which leaves the second A as the difference.
  while (tail < a.size() - head && tail < b.size() - head && Same(a[a.size() - 1 - tail], b[b.size() - 1 - tail])) {
    ++tail;
  }
  // The bounds start inside out; the first corner covered sets all four.
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  auto cover = [&](const std::vector<Command>& list) {
    for (size_t i = head; i + tail < list.size(); ++i) {
      // A Clear records no quad, so there are no corners to bound it by.
      if (list[i].kind == Kind::Clear) return false;
      if (list[i].kind == Kind::Unclip) continue;  // covers nothing itself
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
  // Rounded outwards, widened by a pixel and held to the target: x from 10.5 to 20.2 gives columns
  // 9 up to, but not including, 22.
  const int left = static_cast<int>(std::max(0.0, std::floor(x0) - 1));
  const int top = static_cast<int>(std::max(0.0, std::floor(y0) - 1));
  const int right = static_cast<int>(std::min<double>(width, std::ceil(x1) + 1));
  const int bottom = static_cast<int>(std::min<double>(height, std::ceil(y1) + 1));
  // The differing calls lie off the target: bounds of 210 to 220 on a width of 200 give left 209
  // and right 200.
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
  // Equal sizes let the loop index both lists with one counter.
  if (mCommands.size() != other.mCommands.size()) return false;
  for (size_t i = 0; i < mCommands.size(); ++i) {
    if (!Same(mCommands[i], other.mCommands[i])) return false;
  }
  return true;
}

}  // namespace eng
