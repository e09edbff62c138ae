// Draws the contact sheet as a small UI of its own: one overlay canvas, a raw
// image and a caption per shot, rendered off screen and saved.
#include "tools/screens/contact_sheet.h"

#include <algorithm>

#include "engine/base/screen.h"
#include "engine/render/display.h"
#include "engine/render/render_target.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/test_host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"

namespace shots {
namespace {

// The caption strip below each thumbnail; together with kThumbHeight and kGap it makes a cell 384
// + 44 + 12 = 440 pixels high.
constexpr int kCaptionHeight = 44;
constexpr int kGap = 12;
constexpr float kCaptionFontSize = 15;

// Puts `object` at (x, y) from the parent's top-left corner, w x h in size.
void Place(eng::GameObject* object, float x, float y, float w, float h) {
  eng::RectTransform& rt = object->rectTransform();
  // Both anchors sit on the parent's top-left corner, so the size delta below is the object's
  // actual size and does not stretch with the parent.
  rt.SetAnchorMin({0, 1});
  rt.SetAnchorMax({0, 1});
  rt.SetPivot({0, 1});
  // The UI's y axis points up while callers count downwards, hence the minus: y = 452 becomes
  // -452.
  rt.SetAnchoredPosition({x, -y});
  rt.SetSizeDelta({w, h});
}

}  // namespace

// The smaller of the two ratios is used, so the whole frame fits and keeps its shape: 864 x 768
// gives min(0.25, 0.5) and becomes 216 x 192. A frame smaller than the thumbnail is enlarged by
// the same rule.
eng::SharedTexture Downscale(const eng::Texture& frame) {
  const float scale = std::min(static_cast<float>(kThumbWidth) / static_cast<float>(frame.width()),
                               static_cast<float>(kThumbHeight) / static_cast<float>(frame.height()));
  // Truncation could take a very thin frame to zero, so each side is held to at least one pixel.
  const int w = std::max(1, static_cast<int>(static_cast<float>(frame.width()) * scale));
  const int h = std::max(1, static_cast<int>(static_cast<float>(frame.height()) * scale));
  auto target = eng::RenderTarget::Create(w, h);
  // Callers must expect null when no target could be made; WriteContactSheet accepts a null
  // picture.
  if (!target) return nullptr;
  target->DrawTexture(frame, eng::QuadFromRect({0, 0, static_cast<float>(w), static_cast<float>(h)}));
  return target->texture();
}

bool WriteContactSheet(const std::vector<Thumbnail>& shots, int columns, const std::string& path, std::string* why) {
  if (shots.empty() || columns < 1) {
    *why = "no shots to put on the sheet";
    return false;
  }
  // Division rounded up so that a partly filled last row counts: 7 shots in 3 columns give (7 + 2)
  // / 3 = 3 rows.
  const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
  const int cellW = kThumbWidth + kGap;
  const int cellH = kThumbHeight + kCaptionHeight + kGap;
  // Each cell carries the gap on its right, and the extra kGap is the left margin: 3 columns make
  // 3 * 228 + 12 = 696 pixels.
  const int width = columns * cellW + kGap;
  const int height = rows * cellH + kGap;

  eng::TestHost host;
  // The screen takes the size of the sheet, and with the constant pixel scale below one canvas
  // unit is one pixel of the saved image.
  eng::Screen::SetSize(width, height);
  eng::UiSystem::Install(host.world());
  eng::Display::Install(host.world());
  eng::UiRenderer::Install(host.world());
  eng::GameObject* root = host.CreateObject("ContactSheet");
  eng::Canvas* canvas = root->AddComponent<eng::Canvas>();
  canvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->scaleMode = eng::Canvas::ScaleMode::ConstantPixelSize;
  eng::GameObject* back = host.CreateObject("Back", root);
  Place(back, 0, 0, static_cast<float>(width), static_cast<float>(height));
  back->AddComponent<eng::Image>()->color = eng::Color(0.12f, 0.12f, 0.14f);
  for (size_t i = 0; i < shots.size(); ++i) {
    // Shots fill the rows from left to right. In 3 columns shot 4 is in column 1 of row 1, at x =
    // 12 + 228 = 240 and y = 12 + 440 = 452.
    const float x = static_cast<float>(kGap + static_cast<int>(i) % columns * cellW);
    const float y = static_cast<float>(kGap + static_cast<int>(i) / columns * cellH);
    const Thumbnail& shot = shots[i];
    // A shot without a picture keeps its place and its caption, so the shots after it do not move
    // up.
    if (shot.picture) {
      const float w = static_cast<float>(shot.picture->width());
      const float h = static_cast<float>(shot.picture->height());
      eng::GameObject* cell = host.CreateObject("Shot" + std::to_string(i), root);
      // Centred at its own size, with no scaling here: a picture 200 wide starts 8 pixels into the
      // 216-wide slot.
      Place(cell, x + (kThumbWidth - w) / 2, y + (kThumbHeight - h) / 2, w, h);
      cell->AddComponent<eng::RawImage>()->texture = shot.picture;
    }
    eng::GameObject* caption = host.CreateObject("Caption" + std::to_string(i), root);
    // Starts 2 pixels below the thumbnail and is 40 high, leaving 2 pixels spare in the 44-pixel
    // strip.
    Place(caption, x, y + kThumbHeight + 2, kThumbWidth, kCaptionHeight - 4);
    eng::TextLabel* label = caption->AddComponent<eng::TextLabel>();
    label->text = shot.caption;
    label->fontSize = kCaptionFontSize;
    // Captions are shown literally, so any markup in one appears as plain characters.
    label->richText = false;
    label->alignment = eng::TextAnchor::UpperCenter;
    label->color = eng::Color(0.92f, 0.92f, 0.92f);
  }
  host.Steps(2);
  const bool saved = eng::Display::SaveScreenshot(path);
  // Both are uninstalled whether or not the save worked; only the saved flag decides about `why`.
  eng::UiRenderer::Uninstall();
  eng::Display::Uninstall();
  if (!saved) *why = "the sheet could not be written to " + path;
  return saved;
}

}  // namespace shots
