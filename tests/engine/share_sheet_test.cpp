/*
 * Checks sharing against an answer the test sets beforehand, then steps the host so that the
 * callback runs. The path, subject and text are recorded at once, while the answer waits for a
 * frame. A file that does not exist is answered with NotShared and a warning, whatever answer was
 * set.
 */
#include "engine/share_sheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/main_thread_queue.h"
#include "engine/test_host.h"
#include "support/temp_folder.h"

namespace {

using eng::ShareResult;
using eng::ShareSheet;

class ShareSheetTest : public ::testing::Test {
 protected:
  // The queue and the share sheet keep their state in statics, so they are reset on both sides of
  // a test. Otherwise a set answer or a share count would leak into the next one.
  void SetUp() override {
    eng::MainThreadQueue::ResetForTests();
    ShareSheet::ResetForTests();
  }
  void TearDown() override {
    ShareSheet::ResetForTests();
    eng::MainThreadQueue::ResetForTests();
  }
  test::TempFolder folder;
  eng::TestHost host;
};

TEST_F(ShareSheetTest, ShareIsRecordedAndAnsweredOnALaterFrame) {
  const std::string file = folder / "tempImg.png";
  test::WriteText(file, "png bytes");
  ShareSheet::SetResult(ShareResult::Shared, "Messages");
  std::optional<std::pair<ShareResult, std::string>> answer;
  ShareSheet::Share({file, "My rank", "Join me"}, [&answer](ShareResult r, const std::string& app) {
    answer = {r, app};
  });
  ASSERT_TRUE(ShareSheet::lastShare().has_value());
  EXPECT_EQ(ShareSheet::lastShare()->filePath, file);
  EXPECT_EQ(ShareSheet::lastShare()->subject, "My rank");
  EXPECT_EQ(ShareSheet::lastShare()->text, "Join me");
  EXPECT_EQ(ShareSheet::shareCount(), 1);
  EXPECT_FALSE(answer.has_value());
  host.Step();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->first, ShareResult::Shared);
  EXPECT_EQ(answer->second, "Messages");
  EXPECT_EQ(test::ReadText(file), "png bytes") << "the file is left as it was";
}

TEST_F(ShareSheetTest, MissingFileIsNotShared) {
  // The set answer is Shared, so NotShared below can only come from the missing file.
  ShareSheet::SetResult(ShareResult::Shared, "Messages");
  std::optional<ShareResult> answer;
  ShareSheet::Share({folder / "shared img.png", "", ""}, [&answer](ShareResult r, const std::string&) { answer = r; });
  host.Step();
  EXPECT_EQ(answer, std::optional<ShareResult>(ShareResult::NotShared));
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Warning, "shared img.png"));
  EXPECT_STREQ(eng::ToString(ShareResult::NotShared), "NotShared");
}

}  // namespace
