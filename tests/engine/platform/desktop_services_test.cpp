// The desktop's stand-ins as the app switches them on for a run without a
// window, and the option that answers the native popups.
#include "engine/platform/desktop_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/app.h"
#include "engine/scene/component.h"
#include "engine/base/data_folder.h"
#include "engine/platform/local_notifications.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/platform/native_dialogs.h"
#include "engine/platform/share_sheet.h"
#include "engine/scene/test_host.h"
#include "support/temp_folder.h"

namespace {

class Receiver : public eng::Component {
 public:
  void Listen(const std::string& method) {
    RegisterMessage(method, [this](const std::string& text) { answers.push_back(text); });
  }
  std::vector<std::string> answers;
};

class DesktopServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::DataFolder::SetPath(folder.path());
    Reset();
  }
  void TearDown() override {
    Reset();
    eng::DataFolder::SetPath("");
  }
  static void Reset() {
    eng::MainThreadQueue::ResetForTests();
    eng::NativeDialogs::ResetForTests();
    eng::LocalNotifications::ResetForTests();
    eng::ShareSheet::ResetForTests();
  }
  // The answer a yes-or-no popup gets.
  std::vector<std::string> AskYesOrNo() {
    if (!receiver) {
      receiver = host.CreateObject("AndroidDialogPopup")->AddComponent<Receiver>();
      receiver->Listen("OnDialogPopUpCallBack");
    }
    receiver->answers.clear();
    eng::NativeDialogs::CallStaticOnUiThread(eng::NativeDialogs::kPopupPluginClass, "ShowDialogPopup",
                                             {"Reminder", "Remind me?", "Yes", "No"});
    host.Steps(2);
    return receiver->answers;
  }

  test::TempFolder folder;
  eng::TestHost host;
  Receiver* receiver = nullptr;
};

TEST_F(DesktopServicesTest, HeadlessPopupsAnswerFromTheOptionOrWithTheFirstButton) {
  eng::DesktopServices::Install({false, 1});
  EXPECT_EQ(AskYesOrNo(), (std::vector<std::string>{"1"}));
  Reset();
  eng::DesktopServices::Install({false, std::nullopt});
  EXPECT_EQ(AskYesOrNo(), (std::vector<std::string>{"0"}));
}

TEST_F(DesktopServicesTest, SharesAreCopiedAndTheScheduleIsKept) {
  eng::DesktopServices::Install({false, std::nullopt});
  const std::string picture = folder / "pic.png";
  test::WriteText(picture, "png");
  eng::ShareSheet::Share({picture, "", ""}, nullptr);
  EXPECT_TRUE(std::filesystem::exists(folder / "shared/pic.png"));

  eng::LocalNotifications::RegisterChannel({"notification_event", "Event", eng::NotificationImportance::High, ""});
  eng::LocalNotifications::SendNotification(
      {"Tovalin", "Soon", eng::DateTime::UtcNow().AddSeconds(600), "", ""}, "notification_event");
  EXPECT_TRUE(std::filesystem::exists(folder / eng::LocalNotifications::kFileName));
}

}  // namespace
