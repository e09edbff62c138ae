// The window's icon: the app's SVG drawn into the picture handed to the
// window, a clear failure for a missing file, and the icon set on a real
// window where a display exists.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/app.h"
#include "engine/platform/window.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"

namespace {

const std::string kIcon = "/Art/app_icon.svg";

TEST(WindowIcon, TheAppsArtIsDrawnIntoAnIconPicture) {
  std::string why;
  auto picture = eng::Window::IconPicture(eng::Resources::RootFolder() + kIcon, eng::kWindowIconSide, &why);
  ASSERT_NE(picture, nullptr) << why;
  EXPECT_EQ(picture->width(), eng::kWindowIconSide);
  EXPECT_EQ(picture->height(), eng::kWindowIconSide);
  // A rounded tile: see-through corners, an opaque middle.
  EXPECT_EQ(picture->GetPixel(0, 0).a, 0);
  EXPECT_EQ(picture->GetPixel(eng::kWindowIconSide - 1, eng::kWindowIconSide - 1).a, 0);
  EXPECT_EQ(picture->GetPixel(eng::kWindowIconSide / 2, eng::kWindowIconSide / 2).a, 255);
  ASSERT_NE(picture->surface(), nullptr) << "the picture SDL is handed";
}

TEST(WindowIcon, AMissingFileOrABadSizeGivesNoPictureAndSaysWhy) {
  struct Case {
    const char* name;
    std::string path;
    int side;
  };
  const Case cases[] = {
      {"missing file", eng::Resources::RootFolder() + "/Art/no_such_icon.svg", 64},
      {"no size", eng::Resources::RootFolder() + kIcon, 0},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(eng::Window::IconPicture(c.path, c.side, &why), nullptr) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

TEST(WindowIcon, AWindowTakesTheIconWhereADisplayExists) {
  std::string why;
  auto window = eng::Window::Open("icon test", 64, 64, &why);
  if (!window) GTEST_SKIP() << "no display: " << why;
  auto picture = eng::Window::IconPicture(eng::Resources::RootFolder() + kIcon, 64, &why);
  ASSERT_NE(picture, nullptr) << why;
  EXPECT_TRUE(window->SetIcon(*picture));
}

}  // namespace
