// The share button: sends a screenshot of the frame the player pressed it
// in, a picture set on it, or one of the branded share images.
#pragma once

#include <string>

#include "core/device/share_image_maker.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

// Put on a button's object and bind ShareInfo to its click. Without a layout
// (`ShareMethod` None) it shares `ShareImage` when set, else the frame as
// drawn; with a layout it asks ShareImageMaker for that image with test
// texts and shares what comes back. Everything it shares goes out as
// "shared img.png" in the temporary cache folder, with the localized share
// subject and text. Main thread only.
class MobileShare : public eng::Component {
 public:
  static constexpr const char* kShareFileName = "shared img.png";
  static constexpr const char* kSubjectTerm = "KESK_ShareHeader";
  static constexpr const char* kTextTerm = "KESK_ShareContext";

  // An optional picture to share in place of the screen.
  eng::SpriteHandle ShareImage;
  ShareImageMaker::ShareImageType ShareMethod = ShareImageMaker::ShareImageType::None;

  // The button's action: the screenshot share for None, else a share image
  // of `ShareMethod` (dropped, like any request, while another is captured).
  void ShareInfo();
  // Waits for the end of the frame, then shares `ShareImage` or the frame.
  // Nothing is shared (logged) when there is neither a picture nor a frame.
  eng::Routine TakeScreenshotAndShare();

  // Writes `texture` as "shared img.png" and opens the share sheet with the
  // share subject and text. False (logged) when it cannot be written.
  static bool ShareTexture(const eng::Texture& texture);

 private:
  // The ready handler given to the share image generator; it needs nothing
  // of the button, which may be gone by the end of the frame.
  static void OnShareImageReady(const eng::SharedTexture& texture);
};
