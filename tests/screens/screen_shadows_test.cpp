// The cards, panels and main buttons of the login, menu, rules and settings
// screens stand on soft shadows, each under an object of the screen itself.
#include <gtest/gtest.h>

#include <string>

#include "core/app/loading_screen.h"
#include "core/text/localization_manager.h"
#include "engine/scene/scene.h"
#include "engine/ui/drop_shadow.h"
#include "screens/screen_scenes.h"
#include "tests/screens/screens_fixture.h"

namespace {

using ScreenShadowsTest = screenstest::AppScenesTest;

TEST_F(ScreenShadowsTest, CardsAndMainButtonsCastShadows) {
  struct Case {
    StateID screen;
    const char* caster;  // one object that must have a shadow
  };
  const Case cases[] = {
      {StateID::LoginScreen, "CreateBtn"},
      {StateID::MainMenu, "ContinueToEvent"},
      {StateID::HowToPlay, "Card"},
      {StateID::Settings, "LogOut"},
  };
  for (const Case& c : cases) {
    const std::string name = StateIDName(c.screen);
    SCOPED_TRACE(name);
    StateManager::LoadState(c.screen, nullptr);
    ASSERT_TRUE(Shows(name));
    int shadows = 0;
    bool found = false;
    State* shown = manager->currentState();
    ASSERT_NE(shown, nullptr);
    for (eng::DropShadow* shadow : shown->gameObject().GetComponentsInChildren<eng::DropShadow>(true)) {
      ASSERT_TRUE(shadow->caster) << shadow->gameObject().name() << " has no caster";
      EXPECT_EQ(shadow->caster->parent(), shadow->gameObject().parent()) << "a sibling of its caster";
      EXPECT_FALSE(shadow->raycastTarget);
      found = found || shadow->caster->name() == c.caster;
      ++shadows;
    }
    EXPECT_GE(shadows, 3);
    EXPECT_TRUE(found) << c.caster << " casts no shadow";
  }
}

}  // namespace
