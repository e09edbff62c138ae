// The share button: the screen as drawn in the frame of the press, a picture
// set on it, and the branded share images, all sent as "shared img.png".
#include <filesystem>

#include "core/device/mobile_share.h"
#include "core/device/share_image_maker.h"
#include "core/text/localization_manager.h"
#include "core_fixture.h"
#include "engine/base/data_folder.h"
#include "engine/render/display.h"
#include "engine/base/screen.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/texture.h"

namespace {

using Type = ShareImageMaker::ShareImageType;

// The sheet, the display and the language are reached through static calls, so SetUp and TearDown
// both reset them and no share, drawer or language carries over from one test to the next. The
// button is a live component in the host's world, which means a share only completes when the host
// is stepped.
class MobileShareTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    eng::ShareSheet::ResetForTests();
    LocalizationManager::ResetForTests();
    std::string error;
    ASSERT_TRUE(LocalizationManager::LoadDefaultTerms(&error)) << error;
    LocalizationManager::SetCurrentLanguage(0);
    eng::Screen::SetSize(12, 8);
    eng::Display::Install(host->world());
    // Every frame is one flat colour whose red channel counts the frames, so
    // a picture tells which frame it was read from.
    eng::Display::AddDrawer([this](eng::RenderTarget& frame) {
      ++mFramesDrawn;
      // The cast keeps the low 8 bits of the count, so red equals the frame number only up to 255.
      // A test that draws more frames must compare through the same cast.
      frame.Clear(eng::Rgba8{static_cast<std::uint8_t>(mFramesDrawn), 40, 80, 255});
    });
    mButton = host->CreateObject("ShareButton")->AddComponent<MobileShare>();
  }
  void TearDown() override {
    // The drawer captured this fixture's pointer, so the display has to go while the fixture still
    // exists.
    eng::Display::Uninstall();
    eng::ShareSheet::ResetForTests();
    LocalizationManager::ResetForTests();
    CoreTest::TearDown();
  }
  static std::string SharedPath() { return eng::DataFolder::TemporaryCachePath() + "/shared img.png"; }
  static std::string ImagePath() { return eng::DataFolder::TemporaryCachePath() + "/tempImg.png"; }

  int mFramesDrawn = 0;
  MobileShare* mButton = nullptr;
};

TEST_F(MobileShareTest, WithoutAPictureTheScreenOfThePressFrameIsShared) {
  host->Steps(3);
  mButton->ShareInfo();
  EXPECT_EQ(eng::ShareSheet::shareCount(), 0);  // only at the end of the frame
  host->Step();
  // Taken right after the step that ends the press frame. At one drawing per step this is frame 4,
  // and the two steps below draw 5 and 6, so a picture read too late would show a different red.
  const int pressFrame = mFramesDrawn;
  host->Steps(2);

  ASSERT_EQ(eng::ShareSheet::shareCount(), 1);
  const eng::ShareRequest request = *eng::ShareSheet::lastShare();
  EXPECT_EQ(request.filePath, SharedPath());
  EXPECT_EQ(request.subject, "Play Tovalin with me");
  EXPECT_EQ(request.text, "Keep your finger on the screen and win the grand prize in Tovalin!");
  auto picture = eng::LoadImageFile(SharedPath());
  ASSERT_TRUE(picture) << picture.error;
  EXPECT_EQ(picture.texture->width(), 12);
  EXPECT_EQ(picture.texture->height(), 8);
  EXPECT_EQ(picture.texture->GetPixel(5, 5), (eng::Rgba8{static_cast<std::uint8_t>(pressFrame), 40, 80, 255}));
  EXPECT_TRUE(log().Contains("Share result: NotShared, selected app: "));
}

TEST_F(MobileShareTest, APictureSetOnTheButtonIsSharedInPlaceOfTheScreen) {
  // A 4 x 3 texture whose pixels name their column and row; the sprite uses
  // the 2 x 2 block at its bottom right (rectangles count from the bottom left).
  auto texture = std::shared_ptr<eng::Texture>(eng::Texture::Create(4, 3));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, eng::Rgba8{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 200});
  }
  // Rect(2, 0, 2, 2) covers columns 2 and 3 and the lower two of the three rows. Counted from the
  // top, as the pixels were set, those are rows 1 and 2.
  mButton->ShareImage = std::make_shared<eng::Sprite>(eng::Sprite{"picture", texture, eng::Rect(2, 0, 2, 2)});
  mButton->ShareInfo();
  host->Steps(2);

  ASSERT_EQ(eng::ShareSheet::shareCount(), 1);
  auto picture = eng::LoadImageFile(SharedPath());
  ASSERT_TRUE(picture) << picture.error;
  ASSERT_EQ(picture.texture->width(), 2);
  ASSERT_EQ(picture.texture->height(), 2);
  // The shared picture's (0, 0) is texture pixel (2, 1) and its (1, 1) is (3, 2). A flipped or
  // uncropped copy would give other numbers, and the alpha of 200 has to survive the trip through
  // the file.
  EXPECT_EQ(picture.texture->GetPixel(0, 0), (eng::Rgba8{2, 1, 7, 200}));
  EXPECT_EQ(picture.texture->GetPixel(1, 1), (eng::Rgba8{3, 2, 7, 200}));
}

TEST_F(MobileShareTest, ALayoutSharesItsImageOnceUnderTheButtonsName) {
  ShareImageMaker::RegisterTemplate();
  mButton->ShareMethod = Type::Square;
  mButton->ShareInfo();
  // The layout is inspected before any step, while the share is still pending. The raw pointer is
  // not used once the frames have run.
  auto* live = ShareImageMaker::sActiveShareImage.get();
  ASSERT_NE(live, nullptr);
  // A search limited to position 0 can only match at the start, so this is a prefix check that
  // leaves the random part of the text open.
  EXPECT_EQ(live->Square_ShareImageTextValues[0]->text.rfind("Test random text: ", 0), 0u);
  EXPECT_EQ(live->Square_ShareImageTextValues[2]->text.rfind("Test random text: ", 0), 0u);
  EXPECT_EQ(live->Square_ShareImageTextValues[4]->text, "of 1");  // a fifth slot keeps the template's text
  host->Steps(2);

  ASSERT_EQ(eng::ShareSheet::shareCount(), 1);
  EXPECT_EQ(eng::ShareSheet::lastShare()->filePath, SharedPath());
  EXPECT_EQ(eng::ShareSheet::lastShare()->subject, "Play Tovalin with me");
  // The layout's picture goes out under the button's file name, and nothing may be left at this
  // second path.
  EXPECT_FALSE(std::filesystem::exists(ImagePath()));
  auto picture = eng::LoadImageFile(SharedPath());
  ASSERT_TRUE(picture) << picture.error;
  EXPECT_EQ(picture.texture->width(), 1024);
  EXPECT_EQ(picture.texture->height(), 1024);
}

TEST_F(MobileShareTest, TheImageIsSharedEvenWhenTheButtonIsGoneByTheEndOfTheFrame) {
  ShareImageMaker::RegisterTemplate();
  mButton->ShareMethod = Type::Promo;
  mButton->ShareInfo();
  // The button is destroyed after the press but before the frame ends, so finishing the share must
  // not need the component.
  eng::Destroy(&mButton->gameObject());
  host->Steps(2);
  EXPECT_EQ(eng::ShareSheet::shareCount(), 1);
}

TEST_F(MobileShareTest, ASecondShareReplacesTheFirstFile) {
  mButton->ShareInfo();
  host->Step();
  const int firstFrame = mFramesDrawn;
  host->Steps(3);
  mButton->ShareInfo();
  host->Step();
  const int secondFrame = mFramesDrawn;
  ASSERT_NE(firstFrame, secondFrame);
  auto picture = eng::LoadImageFile(SharedPath());
  ASSERT_TRUE(picture) << picture.error;
  // Both shares write to one path, so the file must hold the later colour. No cast is needed here:
  // at one drawing per step the two frames are 1 and 5, far below 256.
  EXPECT_EQ(picture.texture->GetPixel(0, 0).r, secondFrame);
  EXPECT_EQ(eng::ShareSheet::shareCount(), 2);
}

TEST_F(MobileShareTest, NothingToReadSharesNothing) {
  eng::Display::Uninstall();  // no frame is ever drawn
  mButton->ShareInfo();
  host->Steps(2);
  EXPECT_EQ(eng::ShareSheet::shareCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(SharedPath()));
  EXPECT_TRUE(log().Contains("[MobileShare] No frame has been drawn; nothing to share"));
}

}  // namespace
