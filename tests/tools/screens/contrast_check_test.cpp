// The contrast check on every screen in each of its modes, phases and
// endings, in English and Spanish, as the screenshot tool shows them: the
// frame drawn without text, then every shown label's glyphs measured against
// the worst pixel beneath them (4.5:1 for body text, 3:1 for large text;
// disabled controls are exempt).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tools/screens/contrast_audit.h"
#include "tools/screens/screen_catalog.h"
#include "tests/tools/screens/shot_cases.h"

namespace {

using shotstest::AllCases;
using shotstest::Case;
using shotstest::CaseName;

class ContrastCheckTest : public ::testing::TestWithParam<Case> {
 protected:
  test::TempFolder folder;
};

TEST_P(ContrastCheckTest, EveryShownLabelReadsOnWhatIsDrawnUnderIt) {
  const Case& c = GetParam();
  shots::ShotSession session(TOVALIN_BACKEND_BIN, folder.path());
  std::string why;
  ASSERT_TRUE(session.Open(*c.shot, c.language, 1080, 1920, &why, /*draw=*/false)) << c.shot->name << ": " << why;
  const shots::ContrastReport report = shots::AuditContrast();
  // Some shots show only a full-screen video over the screen's labels.
  EXPECT_GT(report.drawn, 0) << "the screen draws text";
  for (const shots::ContrastFault& fault : report.faults) ADD_FAILURE() << fault.path << ": " << fault.what;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ContrastCheckTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
