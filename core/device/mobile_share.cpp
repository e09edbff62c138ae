// The share button's screenshot, picture and share-image shares.
#include "core/device/mobile_share.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/text/localization_manager.h"
#include "engine/base/data_folder.h"
#include "engine/render/display.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/render/render_target.h"

namespace {

// Turns a button press into a picture file and a native share sheet. ShareInfo either starts the
// screenshot routine or asks ShareImageMaker for a layout, whose finished texture comes back
// through OnShareImageReady. Both ways end in ShareTexture, which writes the PNG before handing
// its path to the sheet. The helpers up here format the test figures and copy a sprite or the
// drawn frame into a texture of its own.
std::string FloatText(float value) {
  char buffer[32];
  // to_chars writes the shortest text that reads back as the same float, such as 12.5 as "12.5",
  // and adds no terminating zero, so the string is built up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The used part of a sprite as a picture of its own, read as 8-bit RGBA. The
// sprite's rectangle counts from the bottom left, the texture's rows from the top.
std::unique_ptr<eng::Texture> CopySprite(const eng::Sprite& sprite) {
  const eng::Texture& source = *sprite.texture;
  int x = static_cast<int>(std::lround(sprite.rect.xMin()));
  int w = static_cast<int>(std::lround(std::fabs(sprite.rect.width)));
  int h = static_cast<int>(std::lround(std::fabs(sprite.rect.height)));
  // Converts the rectangle's upper edge to a row counted from the top: in a texture 256 high, a
  // yMax of 200 gives row 56.
  int top = source.height() - static_cast<int>(std::lround(sprite.rect.yMax()));
  if (w <= 0 || h <= 0) {  // a sprite without a rectangle uses its whole texture
    x = 0;
    top = 0;
    w = source.width();
    h = source.height();
  }
  auto copy = eng::Texture::Create(w, h);
  if (!copy) return nullptr;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) copy->SetPixel(col, row, source.GetPixel(x + col, top + row));
  }
  return copy;
}

// The frame as drawn, read as 8-bit RGB: whatever alpha the frame holds, the
// shared picture is opaque like the screen the player saw.
std::unique_ptr<eng::Texture> CopyFrame(const eng::Texture& frame) {
  const std::vector<std::uint8_t> rgb = frame.ReadPixelsRGB24();
  std::vector<std::uint8_t> rgba(rgb.size() / 3 * 4);
  // Testing i + 2 against the size, rather than i against size - 2, keeps an empty buffer from
  // wrapping the unsigned subtraction.
  for (size_t i = 0, j = 0; i + 2 < rgb.size(); i += 3, j += 4) {
    rgba[j] = rgb[i];
    rgba[j + 1] = rgb[i + 1];
    rgba[j + 2] = rgb[i + 2];
    rgba[j + 3] = 255;
  }
  return eng::Texture::FromRgba32(frame.width(), frame.height(), rgba);
}

}  // namespace

void MobileShare::ShareInfo() {
  if (ShareMethod == ShareImageMaker::ShareImageType::None) {
    StartRoutine(TakeScreenshotAndShare());
    return;
  }
  // Setup fills slots in this order and stops at the shorter list: the promo layouts use the first
  // two texts, while the result layouts have five slots and keep the template's text in the last.
  const std::vector<std::string> texts = {
      "Test random text: " + std::to_string(eng::Random::Range(0, 100)),
      FloatText(eng::Random::Range(0.0f, 99.0f)),
      "Test random text: " + std::to_string(eng::Random::Range(0, 100)),
      FloatText(eng::Random::Range(0.0f, 99.0f)),
  };
  ShareImageMaker::CreateNewShareImage(ShareMethod, texts, &MobileShare::OnShareImageReady);
}

eng::Routine MobileShare::TakeScreenshotAndShare() {
  // The frame is complete only at its end; reading it earlier could miss what is still to be
  // drawn.
  co_await eng::EndOfFrame();
  std::unique_ptr<eng::Texture> picture;
  if (ShareImage && ShareImage->texture) {
    picture = CopySprite(*ShareImage);
  } else if (ShareImage) {
    eng::Log::Warning("[MobileShare] The share picture has no texture; sharing the screen instead");
  }
  // Reached with no picture set, one without a texture, or one that could not be copied; all three
  // fall back to the frame.
  if (!picture) {
    eng::RenderTarget* frame = eng::Display::frame();
    if (frame == nullptr) {
      eng::Log::Error("[MobileShare] No frame has been drawn; nothing to share");
      co_return;
    }
    picture = CopyFrame(*frame->texture());
  }
  if (!picture) {
    eng::Log::Error("[MobileShare] The picture to share could not be read");
    co_return;
  }
  ShareTexture(*picture);
}

bool MobileShare::ShareTexture(const eng::Texture& texture) {
  const std::string subject = LocalizationManager::getLocalization(kSubjectTerm);
  const std::string text = LocalizationManager::getLocalization(kTextTerm);
  const std::string path = eng::DataFolder::TemporaryCachePath() + "/" + kShareFileName;
  std::string error;
  if (!texture.SavePng(path, &error)) {
    eng::Log::Error("[MobileShare] Could not write the shared picture " + path + ": " + error);
    return false;
  }
  // The result arrives later and is only logged, so true means that the sheet was requested, not
  // that the player shared anything.
  eng::ShareSheet::Share(eng::ShareRequest{path, subject, text}, &ShareImageMaker::LogShareResult);
  return true;
}

void MobileShare::OnShareImageReady(const eng::SharedTexture& texture) {
  if (!texture) {
    eng::Log::Error("[MobileShare] The share image came back empty; nothing to share");
    return;
  }
  ShareTexture(*texture);
}
