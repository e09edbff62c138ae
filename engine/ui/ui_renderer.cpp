// Walks the canvases and paints their graphics. Label text is laid out and
// rasterised only when it changes; each label keeps its picture.
#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/render/display.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/painted_graphic.h"
#include "engine/base/log.h"
#include "engine/ui/particle_burst.h"
#include "engine/ui/rect_mask.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/rendered_text.h"
#include "engine/ui/rich_text.h"
#include "engine/base/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/text_label.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_measurer.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

Rgba8 ToRgba8(const Color& c) {
  const Color32 c32 = c.ToColor32();
  return Rgba8{c32.r, c32.g, c32.b, c32.a};
}

HAlign HorizontalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return HAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return HAlign::Right;
    default: return HAlign::Left;
  }
}

VAlign VerticalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: return VAlign::Middle;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return VAlign::Bottom;
    default: return VAlign::Top;
  }
}

// Letters the capitals-only display face cannot show as written.
bool IsLowercase(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) ||
         (c >= 0x100 && c <= 0x17F && (c % 2) == 1);
}

// The face a label is drawn in: its own when its font names one, except that
// display text with a lowercase letter, or a character the display font
// lacks, is drawn in the body face (tags of rich text do not count).
FontFace FaceOf(FontCache& fonts, const TextLabel& label) {
  if (label.font == "Mono") return FontFace::Mono;
  if (label.font != "Display" || fonts.Resolve(FontFace::Display) != FontFace::Display) return FontFace::Sans;
  bool inTag = false;
  for (size_t pos = 0; pos < label.text.size();) {
    const char32_t c = NextCodepoint(label.text, pos);
    if (label.richText && c == U'<') inTag = true;
    if (inTag) {
      if (c == U'>') inTag = false;
      continue;
    }
    if (c == U' ' || c == U'\n') continue;
    if (IsLowercase(c) || !fonts.HasGlyph(FontFace::Display, c)) return FontFace::Sans;
  }
  return FontFace::Display;
}

std::vector<RichTextRun> PlainRuns(const std::string& text) {
  RichTextRun run{};
  run.text = text;
  return {run};
}

// Measures with the real fonts, at the label's own font size in canvas units.
class FontTextMeasurer final : public TextMeasurer {
 public:
  explicit FontTextMeasurer(FontCache& fonts) : mFonts(fonts) {}
  Vec2 Measure(const TextLabel& label, float maxWidth) const override {
    TextLayout layout;
    Layout(label, maxWidth, 0, layout);
    return Vec2{layout.preferredWidth(), layout.preferredHeight()};
  }
  std::string LinkAt(const TextLabel& label, Vec2 localPoint) const override {
    const Rect r = label.rectTransform().rect();
    TextLayout layout;
    Layout(label, r.width, r.height, layout);
    // Layout space: origin at the box's top-left, y down.
    return std::string(layout.LinkAt(localPoint.x - r.x, (r.y + r.height) - localPoint.y));
  }

 private:
  void Layout(const TextLabel& label, float width, float height, TextLayout& out) const {
    TextStyle style;
    style.fontSize = std::clamp(static_cast<int>(label.fontSize + 0.5f), FontCache::kMinPixelSize, FontCache::kMaxPixelSize);
    style.hAlign = HorizontalOf(label.alignment);
    style.vAlign = VerticalOf(label.alignment);
    style.boxWidth = width;
    style.boxHeight = height;
    style.wrap = label.wrapping;
    style.face = FaceOf(mFonts, label);
    const auto runs = label.richText ? ParseRichText(label.text) : PlainRuns(label.text);
    out.Build(mFonts, runs, style);
  }
  FontCache& mFonts;
};

struct LabelCache {
  std::shared_ptr<LifeToken> owner;
  std::unique_ptr<RenderedText> text;
  // The face chosen for this text and font, so it is not chosen every frame.
  std::string faceText;
  std::string faceFont;
  FontFace face = FontFace::Sans;
};

struct State {
  std::unique_ptr<FontCache> fonts;
  std::unique_ptr<FontTextMeasurer> measurer;
  std::map<const TextLabel*, LabelCache> labels;
  bool triedFonts = false;
  std::vector<Camera*> cameras;
  std::vector<Canvas*> canvases;
  // What the screen and each camera's own texture were last drawn from, and
  // the version each picture had right after: the next frame redraws only
  // when its list differs or someone else drew there in between.
  struct Drawn {
    DrawList list;
    const Texture* texture = nullptr;
    std::uint64_t version = 0;
    bool used = false;
  };
  Drawn screen;
  std::map<const Camera*, Drawn> cameraTargets;
  DrawList scratch;
  // While set, labels drawn on the screen are listed here instead of drawn.
  std::vector<UiRenderer::DrawnText>* textLeftOut = nullptr;
  // While set, labels drawn on the screen are drawn as solid blocks of it.
  std::optional<Rgba8> textBlock;
};

// Replays `list` into `target` unless `drawn` says the target already holds
// exactly that picture; then remembers it. True when it drew.
bool DrawIfChanged(DrawList& list, State::Drawn& drawn, RenderTarget& target, bool force) {
  const Texture* texture = target.texture().get();
  drawn.used = true;
  RectI area;
  if (!force && drawn.texture == texture && drawn.version == texture->version()) {
    if (drawn.list == list) return false;
    // Only the part that can differ is drawn again: the whole list, clipped.
    if (list.ChangedArea(drawn.list, target.width(), target.height(), &area)) {
      std::swap(drawn.list, list);
      if (area.w <= 0 || area.h <= 0) return false;  // what changed is off the target
      const RectI clip = target.clip();
      target.SetClip(area);
      drawn.list.Replay(target);
      target.SetClip(clip);
      drawn.version = texture->version();
      return true;
    }
  }
  list.Replay(target);
  std::swap(drawn.list, list);
  drawn.texture = texture;
  drawn.version = texture->version();
  return true;
}

State& Current() {
  static State state;
  return state;
}

FontCache* EnsureFonts() {
  State& s = Current();
  if (!s.triedFonts) {
    s.triedFonts = true;
    std::string error;
    s.fonts = FontCache::Create(&error);
    if (!s.fonts) {
      Log::Error("[UiRenderer] No fonts, labels will not be drawn: " + error);
    } else {
      s.measurer = std::make_unique<FontTextMeasurer>(*s.fonts);
      TextMeasurer::SetCurrent(s.measurer.get());
    }
  }
  return s.fonts.get();
}

// Maps world points to target pixels (y down) through a camera, or as canvas
// units equal to pixels for overlays and camera-less renders.
struct Projection {
  const Camera* camera = nullptr;
  float targetHeight = 0;
  float scaleX = 1, scaleY = 1;  // camera pixels to target pixels
  PointF operator()(const Vec3& world) const {
    Vec3 p = camera ? camera->WorldToScreenPoint(world) : world;
    return PointF{p.x * scaleX, targetHeight - p.y * scaleY};
  }
};

Quad QuadOf(const std::array<Vec3, 4>& corners, const Projection& project) {
  // Corners come bottom-left, top-left, top-right, bottom-right; quads want
  // the picture's top-left, top-right, bottom-right, bottom-left.
  return Quad{{project(corners[1]), project(corners[2]), project(corners[3]), project(corners[0])}};
}

// The corner of a quad's sub-rectangle (u, v in 0..1 from the top-left).
PointF Lerp2(const Quad& q, float u, float v) {
  const PointF& tl = q.corners[0];
  const PointF& tr = q.corners[1];
  const PointF& bl = q.corners[3];
  return PointF{tl.x + (tr.x - tl.x) * u + (bl.x - tl.x) * v, tl.y + (tr.y - tl.y) * u + (bl.y - tl.y) * v};
}

Quad SubQuad(const Quad& q, float u0, float v0, float u1, float v1) {
  return Quad{{Lerp2(q, u0, v0), Lerp2(q, u1, v0), Lerp2(q, u1, v1), Lerp2(q, u0, v1)}};
}

std::array<Vec3, 4> WorldCornersOfLocal(const RectTransform& rt, const Rect& r) {
  return {rt.TransformPoint(Vec3{r.x, r.y, 0}), rt.TransformPoint(Vec3{r.x, r.y + r.height, 0}),
          rt.TransformPoint(Vec3{r.x + r.width, r.y + r.height, 0}), rt.TransformPoint(Vec3{r.x + r.width, r.y, 0})};
}

void DrawImage(const Image& image, DrawList& target, const Projection& project, float alpha) {
  const RectTransform& rt = image.rectTransform();
  Rect r = image.drawRect();
  if (image.type == Image::Type::Filled && image.fillMethod != Image::FillMethod::Radial360) {
    const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.fillMethod == Image::FillMethod::Horizontal) {
      if (image.fillOrigin != 0) r.x += r.width * (1 - f);
      r.width *= f;
    } else {
      if (image.fillOrigin != 0) r.y += r.height * (1 - f);
      r.height *= f;
    }
  }
  if (r.width <= 0 || r.height <= 0) return;
  const Quad quad = QuadOf(WorldCornersOfLocal(rt, r), project);
  DrawOptions options;
  const Color c = image.drawColor();
  options.tint = ToRgba8(Color{c.r, c.g, c.b, 1});
  options.alpha = c.a * alpha;
  options.dissolve = std::clamp(image.dissolve, 0.0f, 1.0f);
  if (options.alpha <= 0 || options.dissolve >= 1) return;
  const Sprite* sprite = image.sprite.get();
  if (sprite && sprite->texture) {
    const Texture& tex = *sprite->texture;
    // Sprite rects count from the bottom-left; texture rows from the top.
    const Rect& sr = sprite->rect;
    RectI src{static_cast<int>(sr.x), static_cast<int>(tex.height() - sr.y - sr.height), static_cast<int>(sr.width),
              static_cast<int>(sr.height)};
    if (src.w <= 0 || src.h <= 0) src = RectI{0, 0, tex.width(), tex.height()};
    target.DrawTexture(tex, src, quad, options);
  } else {
    // The fill is the tint itself: white, tinted once (not the colour twice).
    target.FillQuad(quad, Rgba8{255, 255, 255, 255}, options);
  }
}

void DrawRawImage(const RawImage& raw, DrawList& target, const Projection& project, float alpha) {
  if (!raw.texture) return;
  const RectTransform& rt = raw.rectTransform();
  const Quad quad = QuadOf(rt.GetWorldCorners(), project);
  const Texture& tex = *raw.texture;
  const Rect& uv = raw.uvRect;
  RectI src{static_cast<int>(uv.x * tex.width()), static_cast<int>((1 - uv.y - uv.height) * tex.height()),
            static_cast<int>(uv.width * tex.width()), static_cast<int>(uv.height * tex.height())};
  DrawOptions options;
  const Color c = raw.drawColor();
  options.tint = ToRgba8(Color{c.r, c.g, c.b, 1});
  options.alpha = c.a * alpha;
  if (options.alpha > 0) target.DrawTexture(tex, src, quad, options);
}

void DrawPainted(const Graphic& graphic, const Painted& painted, DrawList& target, const Projection& project) {
  DrawOptions options;
  const Color c = graphic.drawColor();
  options.tint = ToRgba8(Color{c.r, c.g, c.b, 1});
  options.alpha = c.a;
  if (auto* image = dynamic_cast<const Image*>(&graphic)) options.dissolve = std::clamp(image->dissolve, 0.0f, 1.0f);
  if (options.alpha > 0 && options.dissolve < 1) painted.Paint(target, QuadOf(graphic.rectTransform().GetWorldCorners(), project), options);
}

void DrawLabel(const TextLabel& label, DrawList& target, const Projection& project, float alpha) {
  FontCache* fonts = EnsureFonts();
  if (!fonts || label.text.empty()) return;
  const RectTransform& rt = label.rectTransform();
  const Rect r = rt.rect();
  const Quad box = QuadOf(rt.GetWorldCorners(), project);
  // Laid out in canvas units, so sizes inside the text (monospace advances,
  // sprite sizes) keep their proportion to the font; the picture is then
  // scaled onto the label's quad.
  State& s = Current();
  LabelCache& cache = s.labels[&label];
  if (!cache.text || cache.owner != label.lifeToken()) {
    cache.owner = label.lifeToken();
    cache.text = std::make_unique<RenderedText>();
  }
  TextStyle style;
  style.fontSize = std::clamp(static_cast<int>(label.fontSize + 0.5f), FontCache::kMinPixelSize, FontCache::kMaxPixelSize);
  const Color c = label.drawColor();
  style.color = ToRgba8(Color{c.r, c.g, c.b, 1});
  style.hAlign = HorizontalOf(label.alignment);
  style.vAlign = VerticalOf(label.alignment);
  style.boxWidth = r.width;
  style.boxHeight = r.height;
  style.wrap = label.wrapping;
  style.richText = label.richText;
  if (cache.faceText != label.text || cache.faceFont != label.font) {
    cache.faceText = label.text;
    cache.faceFont = label.font;
    cache.face = FaceOf(*fonts, label);
  }
  style.face = cache.face;
  cache.text->Update(*fonts, label.text, style);
  const SharedTexture& tex = cache.text->texture();
  if (!tex || style.boxWidth <= 0 || style.boxHeight <= 0) return;
  const RectI tr = cache.text->textureRect();
  const Quad quad = SubQuad(box, tr.x / style.boxWidth, tr.y / style.boxHeight, (tr.x + tr.w) / style.boxWidth,
                            (tr.y + tr.h) / style.boxHeight);
  DrawOptions options;
  options.alpha = c.a * alpha;
  if (options.alpha <= 0) return;
  if (s.textLeftOut != nullptr) {
    s.textLeftOut->push_back(UiRenderer::DrawnText{&label, tex, RectI{0, 0, tr.w, tr.h}, quad, options.alpha});
    return;
  }
  if (s.textBlock) {
    target.FillQuad(quad, *s.textBlock);
    return;
  }
  target.DrawTexture(*tex, RectI{0, 0, tr.w, tr.h}, quad, options);
}

void DrawParticles(const ParticleBurst& burst, DrawList& target, const Projection& project, float alpha) {
  const RectTransform& rt = burst.gameObject().rectTransform();
  for (const auto& p : burst.particles()) {
    DrawOptions options;
    options.tint = ToRgba8(Color{p.color.r, p.color.g, p.color.b, 1});
    options.alpha = p.color.a * alpha;
    if (options.alpha <= 0) continue;
    const float half = burst.size * p.scale / 2;
    if (half <= 0) continue;
    // The particle's square, turned about its centre, in the same corner
    // order as a rectangle's (bottom-left, top-left, top-right, bottom-right).
    const float rad = p.rotation * (std::numbers::pi_v<float> / 180);
    const float c = std::cos(rad) * half;
    const float s = std::sin(rad) * half;
    const Vec2 at = p.position;
    const std::array<Vec3, 4> corners{rt.TransformPoint(Vec3{at.x - c + s, at.y - s - c, 0}),
                                      rt.TransformPoint(Vec3{at.x - c - s, at.y - s + c, 0}),
                                      rt.TransformPoint(Vec3{at.x + c - s, at.y + s + c, 0}),
                                      rt.TransformPoint(Vec3{at.x + c + s, at.y + s - c, 0})};
    const Quad quad = QuadOf(corners, project);
    if (const Sprite* sprite = burst.SpriteOf(p)) {
      target.DrawTexture(*sprite->texture, quad, options);
    } else {
      target.FillQuad(quad, Rgba8{255, 255, 255, 255}, options);
    }
  }
}

// The target pixels a mask's rectangle covers (its projected bounds).
RectI MaskArea(const RectTransform& rt, const Projection& project) {
  const Quad quad = QuadOf(rt.GetWorldCorners(), project);
  float x0 = quad.corners[0].x, x1 = x0, y0 = quad.corners[0].y, y1 = y0;
  for (const PointF& p : quad.corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const int left = static_cast<int>(std::lround(x0)), top = static_cast<int>(std::lround(y0));
  return RectI{left, top, std::max(0, static_cast<int>(std::lround(x1)) - left),
               std::max(0, static_cast<int>(std::lround(y1)) - top)};
}

void DrawTree(const GameObject& object, DrawList& target, const Projection& project) {
  if (!object.activeSelf()) return;
  bool masked = false;
  bool alphaKnown = false;
  float alpha = 1;
  for (int i = 0; i < object.componentCount(); ++i) {
    const Component* c = object.component(i);
    if (!c->enabled()) continue;
    if (!alphaKnown) {
      alpha = CanvasGroup::EffectiveAlpha(object);
      alphaKnown = true;
    }
    if (alpha <= 0) return;  // a hidden group hides its whole sub-tree
    const auto* painted = dynamic_cast<const Painted*>(c);
    const auto* paintedImage = painted ? dynamic_cast<const Image*>(c) : nullptr;
    if (painted && !(paintedImage && (paintedImage->sprite || paintedImage->type == Image::Type::Filled))) {
      // First: a painted image paints itself (unless it shows a sprite or a bar).
      if (auto* graphic = dynamic_cast<const Graphic*>(c)) DrawPainted(*graphic, *painted, target, project);
    } else if (auto* image = dynamic_cast<const Image*>(c)) {
      DrawImage(*image, target, project, 1);
    } else if (auto* raw = dynamic_cast<const RawImage*>(c)) {
      DrawRawImage(*raw, target, project, 1);
    } else if (auto* label = dynamic_cast<const TextLabel*>(c)) {
      DrawLabel(*label, target, project, 1);
    } else if (auto* burst = dynamic_cast<const ParticleBurst*>(c)) {
      DrawParticles(*burst, target, project, alpha);
    } else if (dynamic_cast<const RectMask*>(c)) {
      masked = true;
    }
  }
  if (masked) target.PushClip(MaskArea(object.rectTransform(), project));
  for (int i = 0; i < object.childCount(); ++i) DrawTree(*object.child(i), target, project);
  if (masked) target.PopClip();
}

Projection ProjectionFor(const Camera* camera, int width, int height) {
  Projection p;
  p.camera = camera;
  p.targetHeight = static_cast<float>(height);
  const float sourceW = camera ? static_cast<float>(camera->pixelWidth()) : static_cast<float>(Screen::width());
  const float sourceH = camera ? static_cast<float>(camera->pixelHeight()) : static_cast<float>(Screen::height());
  p.scaleX = sourceW > 0 ? width / sourceW : 1;
  p.scaleY = sourceH > 0 ? height / sourceH : 1;
  return p;
}

// The root canvases drawn by `camera` (overlays when camera is null), by
// sorting order, keeping their enable order among equals.
void CanvasesFor(const Camera* camera, bool overlays, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* canvas : Canvas::all()) {
    if (!canvas->isRootCanvas() || !canvas->isActiveAndEnabled()) continue;
    const Camera* cam = canvas->eventCamera();
    if (overlays ? cam == nullptr : cam == camera) out.push_back(canvas);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void DrawCamera(const Camera& camera, DrawList& target, int width, int height) {
  State& s = Current();
  CanvasesFor(&camera, false, s.canvases);
  const Projection project = ProjectionFor(&camera, width, height);
  for (Canvas* canvas : s.canvases) DrawTree(canvas->gameObject(), target, project);
}

void PruneLabels() {
  std::erase_if(Current().labels, [](const auto& entry) { return !entry.second.owner || !entry.second.owner->target; });
}

}  // namespace

void UiRenderer::Install(World& world) {
  (void)world;
  EnsureFonts();
  Display::AddChangeDrawer([](RenderTarget& target, bool force) { return DrawScreenIfChanged(target, force); });
}

void UiRenderer::Uninstall() {
  State& s = Current();
  TextMeasurer::SetCurrent(nullptr);
  s.labels.clear();
  s.screen = State::Drawn{};
  s.cameraTargets.clear();
  s.measurer.reset();
  s.fonts.reset();
  s.triedFonts = false;
}

FontCache* UiRenderer::fonts() { return EnsureFonts(); }

namespace {

// Records what the screen shows on a target of width x height into the
// scratch list; cameras with their own texture are drawn there on the way.
// With `textLeftOut`, the screen's labels are listed there instead of drawn;
// with `textBlock`, they are drawn as solid blocks of it.
DrawList& RecordScreen(int width, int height, bool force,
                       std::vector<UiRenderer::DrawnText>* textLeftOut = nullptr,
                       std::optional<Rgba8> textBlock = std::nullopt) {
  State& s = Current();
  PruneLabels();
  s.cameras.clear();
  for (auto& [camera, drawn] : s.cameraTargets) drawn.used = false;
  if (World* world = World::Current()) {
    for (int i = 0; i < world->sceneCount(); ++i) {
      for (GameObject* root : world->sceneAt(i)->GetRootGameObjects()) {
        for (Camera* cam : root->GetComponentsInChildren<Camera>()) {
          if (!cam->isActiveAndEnabled()) continue;
          if (cam->targetTexture()) {
            // A camera with its own target draws there, not on the screen.
            RenderTarget into(cam->targetTexture());
            s.scratch.Reset();
            s.scratch.Clear(ToRgba8(cam->backgroundColor));
            DrawCamera(*cam, s.scratch, into.width(), into.height());
            DrawIfChanged(s.scratch, s.cameraTargets[cam], into, force);
          } else {
            s.cameras.push_back(cam);
          }
        }
      }
    }
  }
  std::erase_if(s.cameraTargets, [](const auto& entry) { return !entry.second.used; });
  std::stable_sort(s.cameras.begin(), s.cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  DrawList& list = s.scratch;
  list.Reset();
  s.textLeftOut = textLeftOut;
  s.textBlock = textBlock;
  list.Clear(s.cameras.empty() ? Rgba8{0, 0, 0, 255} : ToRgba8(s.cameras.front()->backgroundColor));
  const std::vector<Camera*> cameras = s.cameras;
  for (Camera* cam : cameras) DrawCamera(*cam, list, width, height);
  CanvasesFor(nullptr, true, s.canvases);
  const Projection overlay = ProjectionFor(nullptr, width, height);
  const std::vector<Canvas*> overlays = s.canvases;
  for (Canvas* canvas : overlays) DrawTree(canvas->gameObject(), list, overlay);
  s.textLeftOut = nullptr;
  s.textBlock.reset();
  return list;
}

}  // namespace

void UiRenderer::DrawScreen(RenderTarget& target) { RecordScreen(target.width(), target.height(), false).Replay(target); }

bool UiRenderer::DrawScreenIfChanged(RenderTarget& target, bool force) {
  return DrawIfChanged(RecordScreen(target.width(), target.height(), force), Current().screen, target, force);
}

std::vector<UiRenderer::DrawnText> UiRenderer::DrawScreenWithoutText(RenderTarget& target) {
  std::vector<DrawnText> text;
  RecordScreen(target.width(), target.height(), false, &text).Replay(target);
  return text;
}

void UiRenderer::DrawScreenWithTextAsBlocks(RenderTarget& target, Rgba8 color) {
  RecordScreen(target.width(), target.height(), false, nullptr, color).Replay(target);
}

SharedTexture UiRenderer::RenderCamera(const Camera& camera, int width, int height) {
  auto target = RenderTarget::Create(width, height);
  if (!target) return nullptr;
  DrawList list;
  list.Clear(ToRgba8(camera.backgroundColor));
  DrawCamera(camera, list, width, height);
  list.Replay(*target);
  return target->texture();
}

SharedTexture UiRenderer::RenderSubtree(const GameObject& root, const Camera* camera, int width, int height) {
  auto target = RenderTarget::Create(width, height);
  if (!target) return nullptr;
  const Projection project = ProjectionFor(camera, width, height);
  DrawList list;
  DrawTree(root, list, project);
  list.Replay(*target);
  return target->texture();
}

}  // namespace eng
