// The application's command line: the test options that open a screen and
// hold a finger, and where a held finger lands on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/app.h"

namespace {

TEST(AppOptionsTest, OpenScreenAndHoldFingerTable) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    std::string screen;
    bool hold;
    float x, y;
  };
  const Case cases[] = {
      {"none", {"--headless"}, true, "", false, 0, 0},
      {"both", {"--open-screen", "GamePlay", "--hold-finger", "540,960"}, true, "GamePlay", true, 540, 960},
      {"fractions and corners", {"--hold-finger", "0,1920"}, true, "", true, 0, 1920},
      {"decimals", {"--hold-finger", "10.5,20.25"}, true, "", true, 10.5f, 20.25f},
      {"no value", {"--open-screen"}, false, "", false, 0, 0},
      {"empty name", {"--open-screen", ""}, false, "", false, 0, 0},
      {"one number", {"--hold-finger", "540"}, false, "", false, 0, 0},
      {"outside the canvas", {"--hold-finger", "1081,10"}, false, "", false, 0, 0},
      {"negative", {"--hold-finger", "-1,10"}, false, "", false, 0, 0},
      {"not numbers", {"--hold-finger", "a,b"}, false, "", false, 0, 0},
      {"trailing text", {"--hold-finger", "5,6x"}, false, "", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    auto options = eng::ParseAppOptions(c.args, &error);
    ASSERT_EQ(options.has_value(), c.ok) << c.name << ": " << error;
    if (!options) {
      EXPECT_FALSE(error.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(options->openScreen, c.screen) << c.name;
    EXPECT_EQ(options->holdFinger, c.hold) << c.name;
    EXPECT_FLOAT_EQ(options->holdFingerX, c.x) << c.name;
    EXPECT_FLOAT_EQ(options->holdFingerY, c.y) << c.name;
    EXPECT_TRUE(options->rest.empty()) << c.name;
  }
}

TEST(AppOptionsTest, ReferenceCanvasPointsLandOnTheScreen) {
  struct Case {
    const char* name;
    float x, y;
    int width, height;
    float px, py;
  };
  const Case cases[] = {
      {"centre of the default window", 540, 960, 540, 960, 270, 480},
      {"corner, same aspect", 1080, 1920, 540, 960, 540, 960},
      {"phone size", 100, 200, 1080, 1920, 100, 200},
      {"taller screen keeps the canvas centred", 540, 960, 1080, 2400, 540, 1200},
      {"taller screen, bottom edge", 0, 0, 1080, 2400, 0, 240},
  };
  for (const Case& c : cases) {
    float px = -1, py = -1;
    eng::ReferenceCanvasToScreen(c.x, c.y, c.width, c.height, &px, &py);
    EXPECT_FLOAT_EQ(px, c.px) << c.name;
    EXPECT_FLOAT_EQ(py, c.py) << c.name;
  }
}

}  // namespace
