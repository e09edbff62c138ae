// Branded pictures of a player's result or promo code, rendered off screen,
// written to the cache folder and handed to the phone's share sheet.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/platform/share_sheet.h"
#include "engine/ui/text_label.h"
#include "engine/render/texture.h"

// Receives the rendered picture of a share image.
using ShareImageReadyHandler = std::function<void(const eng::SharedTexture& texture)>;

// The root component of the generator template "Prefabs/UI/ShareImageGenerator":
// one layout per image kind, each with its camera and text slots. At most one
// generator lives at a time; it renders at the end of the frame it was set up
// in, hands the picture to the ready handler when one was given (else shares
// it itself as "tempImg.png") and destroys itself. Main thread only.
class ShareImageMaker : public eng::Component {
 public:
  enum class ShareImageType : int { None = -1, Promo = 0, Square = 1, Rectangle = 2, PromoSquare = 3 };
  struct ImageSize {
    int width;
    int height;
  };

  static constexpr const char* kTemplatePath = "Prefabs/UI/ShareImageGenerator";
  static constexpr const char* kShareFileName = "tempImg.png";
  // Pixel sizes by the kind's number; the promo picture is 1028 high, not 1024.
  static constexpr std::array<ImageSize, 4> sImageSizes{{{2048, 1028}, {1024, 1024}, {1080, 1920}, {1024, 1024}}};
  static eng::Ref<ShareImageMaker> sActiveShareImage;

  // Template fields, by the kind's number.
  std::vector<eng::Ref<eng::GameObject>> ShareImageHandlers;
  std::vector<eng::Ref<eng::Camera>> ActiveCameras;
  std::vector<eng::Ref<eng::TextLabel>> Promo_ShareImageTextValues;
  std::vector<eng::Ref<eng::TextLabel>> Square_ShareImageTextValues;
  std::vector<eng::Ref<eng::TextLabel>> Rectangle_ShareImageTextValues;
  std::vector<eng::Ref<eng::TextLabel>> Promo_SquareShareImageTextValues;

  // The live generator, unchanged (the request is dropped), when there is
  // one; else a new one from the template, named "temp_shareImage" and set
  // up with the arguments. nullptr when the kind has no layout or the
  // template cannot be built (logged).
  static ShareImageMaker* CreateNewShareImage(ShareImageType type, const std::vector<std::string>& texts,
                                              ShareImageReadyHandler onReady);
  // Shows only `type`'s layout, points its camera at a new texture of the
  // kind's size, fills its slots from `texts` (extra texts are ignored, extra
  // slots keep the template's text) and starts the capture.
  void Setup(ShareImageType type, const std::vector<std::string>& texts, ShareImageReadyHandler onReady);
  // Writes `texture` as a PNG under `fileName` in the temporary cache folder
  // (replacing an older file) and opens the share sheet with the localized
  // subject and text terms. Returns false (logged) when it cannot be written.
  static bool CustomShare(const eng::SharedTexture& texture, const std::string& subjectTerm,
                          const std::string& textTerm, const std::string& fileName);
  // The share sheet's answer, logged.
  static void LogShareResult(eng::ShareResult result, const std::string& app);
  // Registers a template with the four layouts (the game's artwork).
  static void RegisterTemplate();

  ShareImageType type() const { return mType; }

 private:
  eng::Routine CreateRenderTexture();
  std::vector<eng::Ref<eng::TextLabel>>* Slots(ShareImageType type);

  ShareImageType mType = ShareImageType::None;
  eng::SharedTexture mRenderTexture;
  ShareImageReadyHandler mOnReady;
};
