// The layout checks on every screen in each of its modes, phases and endings,
// in English and Spanish, as the screenshot tool shows them: the real scenes
// reached the game's way against the stand-in backend, then the whole tree
// checked for text that does not fit, controls no press can reach and
// controls off the canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "support/temp_folder.h"
#include "tools/screens/layout_audit.h"
#include "tools/screens/screen_catalog.h"
#include "tests/tools/screens/shot_cases.h"

namespace {

using shotstest::AllCases;
using shotstest::Case;
using shotstest::CaseName;

class LayoutCheckTest : public ::testing::TestWithParam<Case> {
 protected:
  test::TempFolder folder;
};

TEST_P(LayoutCheckTest, TextFitsAndEveryControlIsReachableOnTheCanvas) {
  const Case& c = GetParam();
  shots::ShotSession session(TOVALIN_BACKEND_BIN, folder.path());
  std::string why;
  ASSERT_TRUE(session.Open(*c.shot, c.language, 1080, 1920, &why, /*draw=*/false)) << c.shot->name << ": " << why;
  eng::World& world = session.host().world();
  std::vector<shots::LayoutFault> faults;
  for (int i = 0; i < world.sceneCount(); ++i) {
    for (eng::GameObject* root : world.sceneAt(i)->GetRootGameObjects()) {
      for (auto& fault : shots::AuditLayout(*root)) faults.push_back(std::move(fault));
    }
  }
  for (const shots::LayoutFault& fault : faults) ADD_FAILURE() << fault.path << ": " << fault.what;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, LayoutCheckTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
