// The desktop's stand-ins as the app switches them on, with and without a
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
#include "engine/base/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/test_host.h"
#include "engine/ui/input.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "support/temp_folder.h"

namespace {

class Receiver : public eng::Component {
 public:
  void Listen(const std::string& method) {
    // Answers are addressed by object name and method name, so registering under the method's name
    // is what makes this component receive them.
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
  // The services keep their state for the whole process. Besides SetUp and TearDown, a test calls
  // this between two installs to try another set of options.
  static void Reset() {
    eng::MainThreadQueue::ResetForTests();
    eng::NativeDialogs::ResetForTests();
    eng::LocalNotifications::ResetForTests();
    eng::ShareSheet::ResetForTests();
    eng::ModalDialogs::ResetForTests();
  }
  // The answer a yes-or-no popup gets.
  std::vector<std::string> AskYesOrNo() {
    // The receiver is made once and kept for a second question in the same test, because another
    // object of the same name would make the target of the answer ambiguous.
    if (!receiver) {
      receiver = host.CreateObject("AndroidDialogPopup")->AddComponent<Receiver>();
      receiver->Listen("OnDialogPopUpCallBack");
    }
    // Earlier answers are dropped, so the result belongs to this popup alone.
    receiver->answers.clear();
    // The arguments are the title, the message and then the buttons. The answer is the button's
    // position as text, so "Yes" gives "0" and "No" gives "1".
    eng::NativeDialogs::CallStaticOnUiThread(eng::NativeDialogs::kPopupPluginClass, "ShowDialogPopup",
                                             {"Reminder", "Remind me?", "Yes", "No"});
    // The answer does not arrive within the call, so frames have to run before it is read.
    host.Steps(2);
    return receiver->answers;
  }

  Receiver* Listen(const char* object, const char* method) {
    auto* r = host.CreateObject(object)->AddComponent<Receiver>();
    r->Listen(method);
    return r;
  }
  void Show(const char* method, std::vector<std::string> args) {
    eng::NativeDialogs::CallStaticOnUiThread(eng::NativeDialogs::kPopupPluginClass, method, std::move(args));
  }
  // The panel's button `i` where the player sees it, or nullptr.
  eng::GameObject* PanelButton(int i) {
    eng::GameObject* panel = host.world().FindObject(eng::ModalDialogs::kObjectName);
    // The result is null both when no panel is up and when the panel has no such button.
    return panel ? panel->Find("Card/Button" + std::to_string(i)) : nullptr;
  }
  std::string PanelButtonText(int i) {
    eng::GameObject* b = PanelButton(i);
    // The text in brackets matches no real label, so a missing button shows up as a readable
    // failed comparison instead of a crash.
    return b ? b->Find("Label")->GetComponent<eng::TextLabel>()->text : "(no button)";
  }
  // A click of the mouse on button `i` of the panel.
  ::testing::AssertionResult Click(int i) {
    eng::GameObject* b = PanelButton(i);
    if (!b) return ::testing::AssertionFailure() << "no button " << i << " on the panel";
    // The point comes from the button's own transform, so the click lands at both window sizes
    // used in these tests.
    const eng::Vec2 at = eng::RectTransformUtility::WorldToScreenPoint(nullptr, b->rectTransform().position());
    // Press and release get a frame each, because within a single frame the UI might not see the
    // button go down and come up again.
    eng::Input::InjectMouseButton(true, at);
    host.Step();
    eng::Input::InjectMouseButton(false, at);
    host.Step();
    return ::testing::AssertionSuccess();
  }

  test::TempFolder folder;
  eng::TestHost host;
  Receiver* receiver = nullptr;
};

TEST_F(DesktopServicesTest, WithAWindowPopupsWaitOnAPanelAndTheAnswerReachesTheNamedObject) {
  eng::Screen::SetSize(540, 960);
  eng::UiSystem::Install(host.world());
  // The first value says that there is a window, the second is the fixed answer from the command
  // line. With no fixed answer, popups must wait for the player.
  eng::DesktopServices::Install({true, std::nullopt});
  Receiver* dialog = Listen("AndroidDialogPopup", "OnDialogPopUpCallBack");
  Receiver* rate = Listen("AndroidRateUsPopUp", "OnRatePopUpCallBack");
  Show("ShowDialogPopup", {"Tovalin", "Would you like to enable Notifications?", "Yes", "No"});
  // The second popup is asked for while the first is still open, so it has to queue behind it.
  Show("ShowRatePopup", {"Like the Game?", "Rate US", "Rate Now", "Ask me later", "No, thanks"});
  // Time passing must not answer a popup by itself.
  host.RunFor(5);
  ASSERT_TRUE(eng::ModalDialogs::isShowing());
  EXPECT_EQ(eng::ModalDialogs::current()->message, "Would you like to enable Notifications?");
  // One popup is on the panel and one waits behind it, which together make the two open dialogs
  // counted below.
  EXPECT_EQ(eng::ModalDialogs::waiting(), 1);
  EXPECT_EQ(eng::NativeDialogs::openDialogs().size(), 2u);
  EXPECT_TRUE(dialog->answers.empty()) << "nobody answered yet";

  // Button 1 is "No", so the first receiver gets "1" and the waiting popup moves onto the panel.
  ASSERT_TRUE(Click(1));
  host.Step();
  EXPECT_EQ(dialog->answers, std::vector<std::string>{"1"});
  // The next line dereferences the current dialog, so the test has to stop here if there is none.
  ASSERT_NE(eng::ModalDialogs::current(), nullptr);
  EXPECT_EQ(eng::ModalDialogs::current()->title, "Like the Game?");
  EXPECT_EQ(PanelButtonText(2), "No, thanks");
  ASSERT_TRUE(Click(2));
  host.Step();
  EXPECT_EQ(rate->answers, std::vector<std::string>{"2"});
  EXPECT_TRUE(eng::NativeDialogs::openDialogs().empty());
  EXPECT_FALSE(eng::ModalDialogs::isShowing());
}

TEST_F(DesktopServicesTest, WithAWindowAndTheOptionPopupsAreAnsweredWithoutAPanel) {
  eng::UiSystem::Install(host.world());
  // The window alone would bring up the panel. The fixed answer takes precedence and picks button
  // 1.
  eng::DesktopServices::Install({true, 1});
  EXPECT_EQ(AskYesOrNo(), (std::vector<std::string>{"1"}));
  EXPECT_FALSE(eng::ModalDialogs::isShowing());
}

TEST_F(DesktopServicesTest, AReminderThatComesDueShowsWithOk) {
  eng::Screen::SetSize(1080, 1920);
  eng::UiSystem::Install(host.world());
  eng::DesktopServices::Install({true, std::nullopt});
  // The channel is registered before the notification that names it by its id.
  eng::LocalNotifications::RegisterChannel(
      {"notification_lobby_event", "Lobby_Open", eng::NotificationImportance::High, ""});
  eng::LocalNotifications::SendNotification(
      {"Tovalin", "The lobby is now open!", eng::DateTime::UtcNow().AddSeconds(60), "", ""},
      "notification_lobby_event");
  host.RunFor(30);
  EXPECT_FALSE(eng::ModalDialogs::isShowing()) << "not due yet";
  // The reminder is due after 60 seconds. The first run stops at 30, and with these 31 it reaches
  // 61, just past that time.
  host.RunFor(31);
  ASSERT_TRUE(eng::ModalDialogs::isShowing());
  EXPECT_EQ(eng::ModalDialogs::current()->title, "Tovalin");
  EXPECT_EQ(eng::ModalDialogs::current()->message, "The lobby is now open!");
  EXPECT_EQ(PanelButtonText(0), "OK");
  // A reminder asks nothing, so button 0 is the only one on its panel.
  EXPECT_EQ(PanelButton(1), nullptr);
  ASSERT_TRUE(Click(0));
  EXPECT_FALSE(eng::ModalDialogs::isShowing());
}

TEST_F(DesktopServicesTest, WithoutAWindowNothingIsShown) {
  eng::UiSystem::Install(host.world());
  eng::DesktopServices::Install({false, std::nullopt});
  // The UI system is installed, so what keeps the panel away is the missing window. The first
  // button is taken, which gives "0".
  EXPECT_EQ(AskYesOrNo(), (std::vector<std::string>{"0"}));
  eng::LocalNotifications::RegisterChannel({"channel_id", "Default Channel", eng::NotificationImportance::Default, ""});
  // The time lies one second in the past, so the notification is due at once and the next frames
  // deliver it.
  eng::LocalNotifications::SendNotification({"Tovalin", "Successfully registered for notifications",
                                             eng::DateTime::UtcNow().AddSeconds(-1), "", ""},
                                            "channel_id");
  host.Steps(3);
  // Delivery is still recorded without a window; only the panel is left out.
  EXPECT_EQ(eng::LocalNotifications::delivered().size(), 1u);
  EXPECT_FALSE(eng::ModalDialogs::isShowing());
}

TEST_F(DesktopServicesTest, HeadlessPopupsAnswerFromTheOptionOrWithTheFirstButton) {
  eng::DesktopServices::Install({false, 1});
  EXPECT_EQ(AskYesOrNo(), (std::vector<std::string>{"1"}));
  // This clears the first install, so the second answer can't come from the option of 1 set above.
  Reset();
  eng::DesktopServices::Install({false, std::nullopt});
  EXPECT_EQ(AskYesOrNo(), (std::vector<std::string>{"0"}));
}

TEST_F(DesktopServicesTest, SharesAreCopiedAndTheScheduleIsKept) {
  eng::DesktopServices::Install({false, std::nullopt});
  const std::string picture = folder / "pic.png";
  // Sharing only copies the file, so its contents need not be a real picture.
  test::WriteText(picture, "png");
  eng::ShareSheet::Share({picture, "", ""}, nullptr);
  // The copy keeps its file name and goes into a "shared" folder inside the data folder. No frame
  // has run, so it must exist as soon as Share returns.
  EXPECT_TRUE(std::filesystem::exists(folder / "shared/pic.png"));

  eng::LocalNotifications::RegisterChannel({"notification_event", "Event", eng::NotificationImportance::High, ""});
  eng::LocalNotifications::SendNotification(
      {"Tovalin", "Soon", eng::DateTime::UtcNow().AddSeconds(600), "", ""}, "notification_event");
  // The reminder is 600 seconds away and no frame has run since, so the schedule must be written
  // when the notification is sent and not when it comes due.
  EXPECT_TRUE(std::filesystem::exists(folder / eng::LocalNotifications::kFileName));
}

}  // namespace
