/*
 * Shares a picture through the share sheet in its two modes and checks what is recorded, what is
 * answered and what happens to the file. By default the sheet acts as a double that answers with
 * the result set through SetResult; with the shared folder switched on it copies the file and
 * reports how the copy went. In both modes Share takes a request and a callback, and the answer is
 * read after the host has stepped a frame. The sheet is used through static calls, so the fixtures
 * reset it before and after each test.
 */
#include "engine/platform/share_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/data_folder.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/scene/test_host.h"
#include "support/temp_folder.h"

namespace {

using eng::ShareResult;
using eng::ShareSheet;

class ShareSheetTest : public ::testing::Test {
 protected:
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
  // The callback writes to a local by reference, so the local has to be declared before the call
  // and still exist when the frame below delivers the answer.
  ShareSheet::Share({file, "My rank", "Join me"}, [&answer](ShareResult r, const std::string& app) {
    answer = {r, app};
  });
  ASSERT_TRUE(ShareSheet::lastShare().has_value());
  EXPECT_EQ(ShareSheet::lastShare()->filePath, file);
  EXPECT_EQ(ShareSheet::lastShare()->subject, "My rank");
  EXPECT_EQ(ShareSheet::lastShare()->text, "Join me");
  // The request is already on record here, before any frame has run, while the answer is still
  // empty. Code that reacts to the answer can therefore rely on Share having returned first.
  EXPECT_EQ(ShareSheet::shareCount(), 1);
  EXPECT_FALSE(answer.has_value());
  host.Step();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->first, ShareResult::Shared);
  EXPECT_EQ(answer->second, "Messages");
  EXPECT_EQ(test::ReadText(file), "png bytes") << "the file is left as it was";
}

TEST_F(ShareSheetTest, MissingFileIsNotShared) {
  // Scripting a success makes the point: a file that does not exist is refused even so, and the
  // script is not consulted for the result.
  ShareSheet::SetResult(ShareResult::Shared, "Messages");
  std::optional<ShareResult> answer;
  ShareSheet::Share({folder / "shared img.png", "", ""}, [&answer](ShareResult r, const std::string&) { answer = r; });
  host.Step();
  EXPECT_EQ(answer, std::optional<ShareResult>(ShareResult::NotShared));
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Warning, "shared img.png"));
  EXPECT_STREQ(eng::ToString(ShareResult::NotShared), "NotShared");
}

}  // namespace

// On the desktop the shared picture lands in the data folder's "shared" folder.
class SharedFolderTest : public ShareSheetTest {
 protected:
  void SetUp() override {
    // The base class resets the sheet, so it goes first; the folder mode is switched on after that
    // reset and not before it.
    ShareSheetTest::SetUp();
    eng::DataFolder::SetPath(folder / "data");
    ShareSheet::UseSharedFolder(true);
  }
  void TearDown() override {
    eng::DataFolder::SetPath("");
    ShareSheetTest::TearDown();
  }
  // Shares one file and runs a single frame, which has to be enough for the answer because the
  // callback fills a local of this function. The result is empty if no answer came, so callers
  // check it before reading.
  std::optional<std::pair<ShareResult, std::string>> ShareAndWait(const std::string& file) {
    std::optional<std::pair<ShareResult, std::string>> answer;
    ShareSheet::Share({file, "Play with me", "Win"}, [&answer](ShareResult r, const std::string& app) {
      answer = {r, app};
    });
    host.Step();
    return answer;
  }
};

TEST_F(SharedFolderTest, TheFileIsCopiedAndReportedShared) {
  const std::string file = folder / "tempImg.png";
  test::WriteText(file, "first picture");
  ShareSheet::SetResult(ShareResult::NotShared, "");  // the script is for the double only
  auto answer = ShareAndWait(file);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->first, ShareResult::Shared);
  EXPECT_EQ(answer->second, "shared folder");
  // The copy keeps the file's own name, which is why a second share of the same path lands on the
  // same copy.
  const std::string copy = ShareSheet::SharedFolderPath() + "/tempImg.png";
  EXPECT_EQ(copy, folder / "data/shared/tempImg.png");
  EXPECT_EQ(test::ReadText(copy), "first picture");
  EXPECT_EQ(test::ReadText(file), "first picture") << "the original stays";

  // Same path, new content: the copy must be overwritten, not kept and not refused because the
  // name is taken.
  test::WriteText(file, "second picture");
  answer = ShareAndWait(file);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->first, ShareResult::Shared);
  EXPECT_EQ(test::ReadText(copy), "second picture") << "a newer share replaces the copy";
  EXPECT_EQ(ShareSheet::shareCount(), 2);
}

TEST_F(SharedFolderTest, AFailedCopyIsReportedNotShared) {
  const std::string file = folder / "shared img.png";
  test::WriteText(file, "picture");
  // The parent folder is made first so that an ordinary file can be written at the path
  // "data/shared". With that name taken by a file, the folder cannot be created and the copy has
  // to fail.
  std::filesystem::create_directories(folder / "data");
  test::WriteText(folder / "data/shared", "a file where the folder should be");
  auto answer = ShareAndWait(file);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->first, ShareResult::NotShared);
  EXPECT_EQ(answer->second, "");
  // A failed copy is logged as an error, whereas the missing file in the test of the double above
  // is only a warning.
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Error, "Could not copy"));
}

TEST_F(SharedFolderTest, AMissingFileIsStillNotShared) {
  auto answer = ShareAndWait(folder / "nothing.png");
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->first, ShareResult::NotShared);
  // The refusal must also leave nothing behind under the missing file's name.
  EXPECT_FALSE(std::filesystem::exists(ShareSheet::SharedFolderPath() + "/nothing.png"));
}
