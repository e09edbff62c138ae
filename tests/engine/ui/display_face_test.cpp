// The display face: labels asking for it draw texts in capitals with it, and
// fall back to the body face for any text with a lowercase letter, which
// the capitals-only face would show wrongly.
#include <gtest/gtest.h>

#include "engine/render/font_cache.h"
#include "engine/scene/test_host.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_renderer.h"

namespace {

TEST(DisplayFace, CapitalsUseItAndLowercaseFallsBackToTheBodyFace) {
  eng::TestHost host;
  eng::FontCache* fonts = eng::UiRenderer::fonts();
  ASSERT_NE(fonts, nullptr);
  if (fonts->Resolve(eng::FontFace::Display) != eng::FontFace::Display) GTEST_SKIP() << "no display font installed";
  auto* display = host.CreateObject("display")->AddComponent<eng::TextLabel>();
  auto* body = host.CreateObject("body")->AddComponent<eng::TextLabel>();
  display->font = "Display";
  display->fontSize = body->fontSize = 80;
  display->wrapping = body->wrapping = false;
  struct Case {
    const char* text;
    bool inDisplay;
  };
  const Case cases[] = {
      {"GRAND PRIZE", true},
      {"$100,000", true},
      {"00:04:56", true},
      {"<color=#ffcc00>LIVES</color>", true},  // tags do not count
      {"Grand prize", false},
      {"GANASTE \xC2\xA1S\xC3\xAD!", false},  // one lowercase accented letter
  };
  for (const Case& c : cases) {
    display->text = body->text = c.text;
    // The condensed display face sets the same text much narrower.
    if (c.inDisplay) {
      EXPECT_LT(display->preferredWidth(), body->preferredWidth() * 0.85f) << c.text;
    } else {
      EXPECT_FLOAT_EQ(display->preferredWidth(), body->preferredWidth()) << c.text;
    }
  }
  eng::UiRenderer::Uninstall();
}

}  // namespace
