// A sponsor banner: the server's ad settings choose a text or a picture,
// the picture optionally downloaded, and a tap opens the sponsor's page.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/ui/text_label.h"

// With ads switched off by the server both banner variants are hidden and
// nothing is downloaded. The picture is downloaded by a routine on the app's
// Main object, so a screen switch does not cut it off; when the banner is
// gone by the time it arrives, nothing is touched. Main thread only.
class AdImage : public eng::Component {
 public:
  enum class AdType : int { Image = 0, Text = 1 };

  eng::Ref<eng::GameObject> TextAd;
  eng::Ref<eng::TextLabel> TextValue;
  eng::Ref<eng::GameObject> ImageAd;
  eng::Ref<eng::Image> ImageValue;
  AdType DefaultType = AdType::Image;
  // Replaced by the server's link whenever the ad settings carry one, even an
  // empty one.
  std::string URL;

  // Shows the banner of `type`: `value` is the text of a text banner or the
  // picture's address of an image banner (empty: the scene's picture).
  void Setup(AdType type, const std::string& url, const std::string& value);
  // Bound to the banner's button: opens URL unless it is empty.
  void OnClickAd();

  // True for an absolute address ("scheme:rest"): what the download accepts.
  static bool IsAbsoluteUri(std::string_view address);

 protected:
  void Start() override;

 private:
  static eng::Routine LoadImage(eng::Ref<AdImage> banner, std::string address);
};
