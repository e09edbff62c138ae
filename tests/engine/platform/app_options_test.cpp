// Where a finger held from the command line lands on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/app.h"

namespace {

TEST(AppOptionsTest, ReferenceCanvasPointsLandOnTheScreen) {
  struct Case {
    const char* name;
    float x, y;
    int width, height;
    float px, py;
  };
  // At 540 by 960 the canvas is halved, so (540, 960) lands on (270, 480). At 1080 by 2400 the
  // scale is 1 and the 480 spare rows split evenly, which moves y 0 to 240 and y 960 to 1200.
  const Case cases[] = {
      {"centre of the default window", 540, 960, 540, 960, 270, 480},
      {"corner, same aspect", 1080, 1920, 540, 960, 540, 960},
      {"phone size", 100, 200, 1080, 1920, 100, 200},
      {"taller screen keeps the canvas centred", 540, 960, 1080, 2400, 540, 1200},
      {"taller screen, bottom edge", 0, 0, 1080, 2400, 0, 240},
  };
  for (const Case& c : cases) {
    // No case expects -1, so an output left unwritten fails.
    float px = -1, py = -1;
    eng::ReferenceCanvasToScreen(c.x, c.y, c.width, c.height, &px, &py);
    EXPECT_FLOAT_EQ(px, c.px) << c.name;
    EXPECT_FLOAT_EQ(py, c.py) << c.name;
  }
}

}  // namespace
