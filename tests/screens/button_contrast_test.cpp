// Every enabled button of every screen (its hidden pages too) shows its caption at a readable
// contrast against the button's own fill (body-sized captions 4.5:1, large
// ones 3:1); disabled buttons are exempt. The fill's shade is taken at its
// darkest and lightest, so the caption reads across the whole button.
#include <gtest/gtest.h>

#include <string>

#include "core/app/loading_screen.h"
#include "core/text/localization_manager.h"
#include "core/ui/button_look.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/shape.h"
#include "engine/ui/text_label.h"
#include "screens/screen_scenes.h"
#include "tests/screens/screens_fixture.h"

namespace {

using ButtonContrastTest = screenstest::AppScenesTest;

eng::Color Times(eng::Color c, float f) { return eng::Color{c.r * f, c.g * f, c.b * f, 1}; }

TEST_F(ButtonContrastTest, EveryEnabledCaptionReadsOnItsButton) {
  const StateID screens[] = {StateID::LoginScreen, StateID::MainMenu, StateID::HowToPlay, StateID::Settings,
                             StateID::DeleteAccount};
  for (StateID id : screens) {
    const std::string name = StateIDName(id);
    SCOPED_TRACE(name);
    StateManager::LoadState(id, nullptr);
    ASSERT_TRUE(Shows(name));
    int checked = 0;
    eng::World& world = host->world();
    for (int i = 0; i < world.sceneCount(); ++i) {
      for (eng::GameObject* root : world.sceneAt(i)->GetRootGameObjects()) {
        for (eng::Button* button : root->GetComponentsInChildren<eng::Button>(true)) {
          auto* fill = dynamic_cast<eng::ShapeImage*>(button->targetGraphic.get());
          if (!fill || !button->interactable() || fill->color.a < 0.5f) continue;
          for (eng::TextLabel* caption : button->gameObject().GetComponentsInChildren<eng::TextLabel>(true)) {
            if (caption->text.empty()) continue;
            const float needed = caption->fontSize >= 72 ? 3.0f : 4.5f;
            // The shade runs from the colour itself down to about 87% of it.
            for (float shade : {1.0f, 0.87f}) {
              EXPECT_GE(look::ContrastRatio(caption->color, Times(fill->color, shade)), needed)
                  << button->gameObject().name() << ": \"" << caption->text << "\"";
            }
            ++checked;
          }
        }
      }
    }
    EXPECT_GT(checked, 0) << "the screen has buttons with captions";
  }
}

}  // namespace
