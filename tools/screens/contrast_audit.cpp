// Measures every label's text against the frame drawn without text.
#include "tools/screens/contrast_audit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/base/screen.h"
#include "engine/render/render_target.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_intent.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_renderer.h"
#include "screens/ui_factory.h"

namespace shots {
namespace {

// Below this a faded label is not seen (the line the layout checks use).
constexpr float kVisibleAlpha = 0.05f;
// A texel of the text's picture at least this opaque is part of a glyph; the
// softer rim of anti-aliasing is not what the eye reads the letter by.
constexpr std::uint8_t kGlyphCoverage = 128;
// Text at least this large (canvas units on the 1080-wide canvas) is large
// text, which needs 3:1 instead of 4.5:1.
constexpr float kLargeText = 72;
constexpr float kCanvasWidth = 1080;

std::string PathOf(const eng::GameObject& object) {
  std::string path = object.name();
  for (const eng::GameObject* o = object.parent(); o != nullptr; o = o->parent()) path = o->name() + "/" + path;
  return path;
}

// A control that does not take presses reads as disabled and is exempt.
bool InDisabledControl(const eng::GameObject& object) {
  for (const eng::GameObject* o = &object; o != nullptr; o = o->parent()) {
    const auto* control = o->GetComponent<eng::Selectable>();
    if (control != nullptr && control->enabled() && !control->IsInteractable()) return true;
  }
  return false;
}

const eng::GameObject* ClipMarkerOf(const eng::GameObject& object) {
  for (const eng::GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (o->GetComponent<eng::ClipsByDesign>() != nullptr) return o;
  }
  return nullptr;
}

struct Box {
  float x0, y0, x1, y1;  // target pixels, y down
};

// The object's rectangle on a target of the screen's size, y down.
Box ScreenBoxOf(const eng::GameObject& object, int height) {
  const eng::Canvas* canvas = object.GetComponentInParent<eng::Canvas>();
  eng::Canvas* root = canvas ? const_cast<eng::Canvas*>(canvas)->rootCanvas() : nullptr;
  const eng::Camera* camera = root ? root->eventCamera() : nullptr;
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (const eng::Vec3& c : object.rectTransform().GetWorldCorners()) {
    const eng::Vec2 p = eng::RectTransformUtility::WorldToScreenPoint(camera, c);
    box.x0 = std::min(box.x0, p.x);
    box.x1 = std::max(box.x1, p.x);
    box.y0 = std::min(box.y0, static_cast<float>(height) - p.y);
    box.y1 = std::max(box.y1, static_cast<float>(height) - p.y);
  }
  return box;
}

eng::Color ColorOf(eng::Rgba8 p) { return eng::Color{p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, 1}; }

std::string Hex(eng::Rgba8 p) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", p.r, p.g, p.b);
  return text;
}

std::string Fixed(float v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
  return text;
}

float Length(eng::PointF a, eng::PointF b) { return std::hypot(b.x - a.x, b.y - a.y); }

struct Worst {
  float ratio = 1e9f;
  eng::Rgba8 text{};
  eng::Rgba8 under{};
  bool any = false;
};

// The frame without text, and two frames with every label's text as blocks
// of two different colours: a pixel of a label is seen where either block
// frame differs from the frame without text (one of the two colours always
// differs from what is beneath), and covered by something drawn later where
// neither does.
struct Frames {
  const eng::Texture* plain;
  const eng::Texture* blocks[2];
  bool Seen(int x, int y) const {
    const eng::Rgba8 p = plain->GetPixel(x, y);
    for (const eng::Texture* b : blocks) {
      const eng::Rgba8 q = b->GetPixel(x, y);
      if (q.r != p.r || q.g != p.g || q.b != p.b) return true;
    }
    return false;
  }
};

// Every target pixel whose centre falls on a glyph texel of `drawn`, inside
// `clip`, where the text is seen: the text's colour blended over the pixel,
// against the pixel.
Worst Measure(const eng::UiRenderer::DrawnText& drawn, const Frames& frames, Box clip) {
  const eng::Texture& frame = *frames.plain;
  Worst worst;
  const eng::Quad& q = drawn.quad;
  const eng::PointF o = q.corners[0];
  // The picture's right and down edges as target vectors; the quad is a
  // parallelogram (labels are only moved, scaled and turned).
  const float ux = q.corners[1].x - o.x, uy = q.corners[1].y - o.y;
  const float vx = q.corners[3].x - o.x, vy = q.corners[3].y - o.y;
  const float det = ux * vy - uy * vx;
  if (std::fabs(det) < 1e-6f || drawn.source.w <= 0 || drawn.source.h <= 0) return worst;
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (const eng::PointF& c : q.corners) {
    box.x0 = std::min(box.x0, c.x);
    box.y0 = std::min(box.y0, c.y);
    box.x1 = std::max(box.x1, c.x);
    box.y1 = std::max(box.y1, c.y);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(std::max(box.x0, clip.x0))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::max(box.y0, clip.y0))));
  const int x1 = std::min(frame.width(), static_cast<int>(std::ceil(std::min(box.x1, clip.x1))));
  const int y1 = std::min(frame.height(), static_cast<int>(std::ceil(std::min(box.y1, clip.y1))));
  const eng::Texture& picture = *drawn.picture;
  const float a = std::clamp(drawn.alpha, 0.0f, 1.0f);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f - o.x, py = static_cast<float>(y) + 0.5f - o.y;
      const float u = (px * vy - py * vx) / det;
      const float v = (ux * py - uy * px) / det;
      if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
      const int tx = drawn.source.x + static_cast<int>(u * static_cast<float>(drawn.source.w));
      const int ty = drawn.source.y + static_cast<int>(v * static_cast<float>(drawn.source.h));
      const eng::Rgba8 glyph = picture.GetPixel(tx, ty);
      if (glyph.a < kGlyphCoverage || !frames.Seen(x, y)) continue;
      const eng::Rgba8 under = frame.GetPixel(x, y);
      const eng::Color g = ColorOf(glyph), b = ColorOf(under);
      const eng::Color seen{g.r * a + b.r * (1 - a), g.g * a + b.g * (1 - a), g.b * a + b.b * (1 - a), 1};
      const float ratio = ui::ContrastRatio(seen, b);
      if (!worst.any || ratio < worst.ratio) {
        worst.ratio = ratio;
        worst.text = glyph;
        worst.under = under;
        worst.any = true;
      }
    }
  }
  return worst;
}

}  // namespace

float NeededContrast(float fontSizeUnits) { return fontSizeUnits >= kLargeText ? 3.0f : 4.5f; }

ContrastReport AuditContrast() {
  ContrastReport report;
  const int width = eng::Screen::width(), height = eng::Screen::height();
  std::unique_ptr<eng::RenderTarget> target = eng::RenderTarget::Create(width, height);
  std::unique_ptr<eng::RenderTarget> magenta = eng::RenderTarget::Create(width, height);
  std::unique_ptr<eng::RenderTarget> green = eng::RenderTarget::Create(width, height);
  if (!target || !magenta || !green) {
    report.faults.push_back({"(screen)", "no frame of " + std::to_string(width) + " x " + std::to_string(height)});
    return report;
  }
  const std::vector<eng::UiRenderer::DrawnText> text = eng::UiRenderer::DrawScreenWithoutText(*target);
  eng::UiRenderer::DrawScreenWithTextAsBlocks(*magenta, eng::Rgba8{255, 0, 255, 255});
  eng::UiRenderer::DrawScreenWithTextAsBlocks(*green, eng::Rgba8{0, 255, 0, 255});
  const Frames frames{target->texture().get(), {magenta->texture().get(), green->texture().get()}};
  report.drawn = static_cast<int>(text.size());
  for (const eng::UiRenderer::DrawnText& drawn : text) {
    const eng::TextLabel& label = *drawn.label;
    const eng::GameObject& object = label.gameObject();
    if (!drawn.picture || drawn.alpha < kVisibleAlpha || InDisabledControl(object)) continue;
    Box clip{0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (const eng::GameObject* marker = ClipMarkerOf(object)) clip = ScreenBoxOf(*marker, height);
    const Worst worst = Measure(drawn, frames, clip);
    if (!worst.any) continue;
    ++report.checked;
    // The size the text is seen at: its font size as scaled onto the screen,
    // in units of the 1080-wide canvas.
    const float drawnHeight = Length(drawn.quad.corners[0], drawn.quad.corners[3]);
    const float scale = drawnHeight / static_cast<float>(drawn.source.h) * kCanvasWidth / static_cast<float>(width);
    const float size = std::round(label.fontSize * scale);
    const float needed = NeededContrast(size);
    if (worst.ratio + 1e-3f >= needed) continue;
    const std::string shown = label.text.size() > 40 ? label.text.substr(0, 40) + "..." : label.text;
    report.faults.push_back(
        {PathOf(object), "\"" + shown + "\" at size " + Fixed(size, 0) + " in " + Hex(worst.text) + " (alpha " +
                             Fixed(drawn.alpha, 2) + ") over " + Hex(worst.under) + ": " + Fixed(worst.ratio, 2) +
                             ":1, needs " + Fixed(needed, 1) + ":1"});
  }
  return report;
}

}  // namespace shots
