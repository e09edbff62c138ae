// The sponsor banner's set-up, picture download and click-through.
#include "store/ad_image.h"

#include <cctype>
#include <memory>

#include "core/app/main.h"
#include "core/data/player_data_manager.h"
#include "engine/base/log.h"
#include "engine/render/texture.h"
#include "engine/net/url_opener.h"
#include "engine/net/web.h"

namespace {

// Drives one sponsor banner from the server's ad settings. Start either hides both variants or
// passes the settings to Setup, which fixes the click address and then shows the text, shows the
// scene's own picture or starts LoadImage to fetch one. LoadImage runs on the Main object and may
// outlive the banner, so it holds a Ref and not a pointer. OnClickAd opens whatever address Setup
// left in URL.
void Show(const eng::Ref<eng::GameObject>& object, bool shown) {
  if (eng::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void AdImage::Start() {
  const AdSettings& ads = PlayerDataManager::AdConfig;
  if (ads.AdsEnabled) {
    Setup(DefaultType, URL, ads.BannerContent);
  } else {
    Show(ImageAd, false);
    Show(TextAd, false);
  }
}

void AdImage::Setup(AdType type, const std::string& url, const std::string& value) {
  // Start passes the member URL itself as `url`, so this can be a self-assignment, which
  // std::string allows.
  URL = url;
  // An optional holding an empty string still replaces the address, and OnClickAd then opens
  // nothing.
  if (const auto& link = PlayerDataManager::AdConfig.AdLinkUrl) {
    URL = *link;
    eng::Log::Info("[AdImage] Overrode url with: " + URL);
  }
  if (type == AdType::Text) {
    Show(ImageAd, false);
    Show(TextAd, true);
    if (eng::TextLabel* label = TextValue.get()) label->text = value;
    return;
  }
  Show(TextAd, false);
  if (value.empty()) {
    Show(ImageAd, true);
    return;
  }
  Main* main = Main::Instance.get();
  if (!main) {
    eng::Log::Error("[AdImage] No main object to load the banner image on; showing the default picture");
    Show(ImageAd, true);
    return;
  }
  main->StartRoutine(LoadImage(eng::Ref<AdImage>(this), value));
}

// The parameters are taken by value because the coroutine goes on after Setup has returned.
eng::Routine AdImage::LoadImage(eng::Ref<AdImage> banner, std::string address) {
  if (address.empty()) co_return;
  if (AdImage* b = banner.get()) Show(b->ImageAd, false);
  eng::Log::Info("[AdImage] Loading image: " + address);
  if (!IsAbsoluteUri(address)) {
    eng::Log::Error("[AdImage] Not a valid image address: " + address);
    co_return;
  }
  // Shared with the callback, which can then still write its result if this routine's frame is
  // already gone.
  auto result = std::make_shared<std::pair<eng::SharedTexture, std::string>>();
  auto download = eng::Web::DownloadTexture(address, nullptr, [result](eng::SharedTexture texture, const std::string& error) {
    *result = {std::move(texture), error};
  });
  co_await download;
  if (!result->first) {
    eng::Log::Error(result->second.empty() ? "[AdImage] The image download failed" : result->second);
  }
  // Looked up again, since the banner may have been destroyed during the wait. After a failed
  // download the image keeps its sprite and is shown with that.
  AdImage* b = banner.get();
  if (!b) co_return;
  if (result->first) {
    eng::Log::Info("[AdImage] Finished getting image: " + address);
    if (eng::Image* image = b->ImageValue.get()) {
      auto sprite = std::make_shared<eng::Sprite>();
      sprite->name = address;
      sprite->texture = result->first;
      sprite->rect = eng::Rect(0, 0, static_cast<float>(result->first->width()), static_cast<float>(result->first->height()));
      image->sprite = std::move(sprite);
      image->color = eng::Color{1, 1, 1, 1};
    }
  }
  Show(b->ImageAd, true);
}

void AdImage::OnClickAd() {
  if (URL.empty()) return;
  eng::OpenURL(URL);
}

// The first colon ends the scheme: "ab:c:d" has scheme "ab" and rest "c:d", so it passes. "a.png"
// has no colon and "ab:" has no rest, so both fail.
bool AdImage::IsAbsoluteUri(std::string_view address) {
  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ":" and a rest
  // without spaces or control characters.
  const size_t colon = address.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon + 1 >= address.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(address[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  for (size_t i = colon + 1; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}
