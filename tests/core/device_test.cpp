// The show's notifications, the native popups' answers and the share images.
#include "core/app/loading_screen.h"
#include "core/app/main.h"
#include "core/device/android_dialog.h"
#include "core/device/android_native_popup_handler.h"
#include "core/device/os_notification_manager.h"
#include "core/device/share_image_maker.h"
#include "core_fixture.h"
#include "engine/base/data_folder.h"
#include "engine/base/screen.h"
#include "engine/platform/desktop_services.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/native_dialogs.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/texture.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/ui_system.h"
#include "support/visible_click.h"

namespace {

using P = PlayerDataManager;

// The notification, dialog and share services and the popup callbacks are static and outlive a
// test's world. They are reset on both sides of each test, because a callback left behind could
// still refer to locals of a test that has ended.
class DeviceTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    eng::LocalNotifications::ResetForTests();
    eng::NativeDialogs::ResetForTests();
    eng::ShareSheet::ResetForTests();
    eng::ModalDialogs::ResetForTests();
    AndroidNativePopupHandler::mPopUpCallbacks.clear();
  }
  void TearDown() override {
    eng::LocalNotifications::ResetForTests();
    eng::NativeDialogs::ResetForTests();
    eng::ShareSheet::ResetForTests();
    eng::ModalDialogs::ResetForTests();
    AndroidNativePopupHandler::mPopUpCallbacks.clear();
    CoreTest::TearDown();
  }
  // The show starts `minutes` from the test clock's now.
  static void StartIn(double minutes) {
    // The start time is stored as ISO text in UTC, so minutes become seconds first: 20 gives now
    // plus 1200 seconds.
    P::sShowStartTime = eng::DateTime::UtcNow().AddSeconds(minutes * 60).ToIso8601();
  }
  // Keeps the order of the scheduled list, so comparisons with it check the order of the reminders
  // as well as their number.
  static std::vector<std::string> ScheduledChannels() {
    std::vector<std::string> out;
    for (const auto& n : eng::LocalNotifications::scheduled()) out.push_back(n.channelId);
    return out;
  }
};

// The two reminders drop out separately as the start comes closer. The first needs more than 15
// minutes, since exactly 15 already leaves it out; the lobby one is still set at 10 minutes and
// gone at 3.
TEST_F(DeviceTest, ShowRemindersAreScheduledOnlyWhileAhead) {
  struct Case {
    const char* name;
    double minutes;
    std::vector<std::string> channels;
  };
  const Case cases[] = {
      {"20 minutes ahead", 20, {"notification_event", "notification_lobby_event"}},
      {"10 minutes ahead", 10, {"notification_lobby_event"}},
      {"exactly 15 minutes ahead", 15, {"notification_lobby_event"}},
      {"3 minutes ahead", 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's reminders, so the list shows what this start time alone produces.
    eng::LocalNotifications::ResetForTests();
    StartIn(c.minutes);
    OSNotificationManager::UpdateEventNotification();
    EXPECT_EQ(ScheduledChannels(), c.channels);
  }
  // The last case scheduled nothing, so the two entries counted below come from these two calls
  // alone.
  StartIn(20);
  OSNotificationManager::UpdateEventNotification();
  OSNotificationManager::UpdateEventNotification();
  EXPECT_EQ(eng::LocalNotifications::scheduled().size(), 2u);  // no duplicates
  const auto& first = eng::LocalNotifications::scheduled()[0];
  EXPECT_EQ(first.notification.title, "Tovalin");
  EXPECT_EQ(first.notification.text, "The competition is about to start!");
  EXPECT_EQ(eng::LocalNotifications::GetChannel("notification_event")->importance, eng::NotificationImportance::High);
}

// An unreadable time must add no reminder. Once the show state is Lobby, a later start time must
// not move the reminders set for the earlier one.
TEST_F(DeviceTest, AnUnreadableStartOrAShowUnderWaySchedulesNothingNew) {
  P::sShowStartTime = "not a time";
  OSNotificationManager::UpdateEventNotification();
  EXPECT_TRUE(eng::LocalNotifications::scheduled().empty());
  StartIn(30);
  OSNotificationManager::UpdateEventNotification();
  P::sShowState = ShowState::Lobby;
  StartIn(60);
  OSNotificationManager::UpdateEventNotification();  // left as it was
  ASSERT_EQ(eng::LocalNotifications::scheduled().size(), 2u);
  // The lobby reminder was set for a start 30 minutes away, so it fires before that. Had the
  // 60-minute start been taken, it would fire some 50 minutes from now or later, as its lead is no
  // more than ten minutes.
  EXPECT_LT(eng::LocalNotifications::scheduled()[1].notification.fireTime,
            eng::DateTime::UtcNow().AddSeconds(30 * 60));
}

// Adds what a prompt needs: an object with the popup handler, and a Main published as
// Main::Instance.
class PromptTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    host->CreateObject("handler")->AddComponent<AndroidNativePopupHandler>();
    main = host->CreateObject("Main")->AddComponent<Main>();
    Main::Instance = main;
  }
  void TearDown() override {
    // The pointer is cleared before the base TearDown destroys the world that owns Main, so the
    // static never points at a dead component.
    Main::Instance = nullptr;
    DeviceTest::TearDown();
  }
  Main* main = nullptr;
};

// The order matters to callers: when the callback runs with true, the old notifications are
// already cancelled and the new ones scheduled.
TEST_F(PromptTest, YesCancelsConfirmsAndSchedulesBeforeTheCallback) {
  StartIn(20);
  eng::Notification old;
  // A pending notification on a channel of its own, far enough ahead not to fire during the test.
  // Its absence from the final list proves the cancelling.
  old.title = "old";
  old.fireTime = eng::DateTime::UtcNow().AddSeconds(9999);
  eng::LocalNotifications::RegisterChannel({"x", "x", eng::NotificationImportance::Default, ""});
  eng::LocalNotifications::SendNotification(old, "x");
  // Answers are button indexes: 0 is the first button, "Yes", and 1 is "No".
  eng::NativeDialogs::SetAnswerPolicy([](const eng::NativeDialog&) { return std::optional<int>(0); });
  std::vector<bool> answers;
  size_t scheduledAtAnswer = 0;
  OSNotificationManager::ShowNotificationPrompt([&](bool yes) {
    answers.push_back(yes);
    // The count is taken inside the callback, since a check after the frames could not tell
    // whether scheduling came before or after the answer. Three means the confirmation on
    // "channel_id" plus the two show reminders.
    scheduledAtAnswer = eng::LocalNotifications::scheduled().size();
  });
  host->Steps(5);
  ASSERT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(scheduledAtAnswer, 3u);
  EXPECT_EQ(ScheduledChannels(), (std::vector<std::string>{"channel_id", "notification_event", "notification_lobby_event"}));
  ASSERT_FALSE(eng::NativeDialogs::calls().empty());
  EXPECT_EQ(eng::NativeDialogs::calls()[0].args,
            (std::vector<std::string>{"Tovalin", "Would you like to enable Notifications?", "Yes", "No"}));
  EXPECT_EQ(host->world().FindObject("AndroidDialogPopup"), nullptr);
}

TEST_F(PromptTest, NoSchedulesNothingAndWithoutMainNothingOpens) {
  StartIn(20);
  eng::NativeDialogs::SetAnswerPolicy([](const eng::NativeDialog&) { return std::optional<int>(1); });
  std::vector<bool> answers;
  OSNotificationManager::ShowNotificationPrompt([&](bool yes) { answers.push_back(yes); });
  host->Steps(5);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(eng::LocalNotifications::scheduled().empty());
  // Without a Main the prompt neither opens a dialog nor runs its callback, so both counts below
  // stay at the one from the first prompt.
  Main::Instance = nullptr;
  OSNotificationManager::ShowNotificationPrompt([&](bool yes) { answers.push_back(yes); });
  host->Steps(5);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(eng::NativeDialogs::calls().size(), 1u);
}

// An answer arrives as text sent to the dialog's object by name. Yes/no and rate dialogs read it
// as a button index, and an index out of range or text that is no number runs nothing, yet still
// removes the dialog. The message dialog has one outcome, so "7" and "ok?" both run OK.
TEST_F(PromptTest, AnswersRaiseTheirResultAndRemoveTheDialog) {
  struct Case {
    const char* name;
    int kind;  // 0 yes/no, 1 rate, 2 message
    const char* answer;
    const char* ran;
  };
  const Case cases[] = {
      {"yes", 0, "0", "YES"},     {"no", 0, "1", "NO"},        {"odd index", 0, "5", ""},
      {"not a number", 0, "x", ""}, {"rate", 1, "0", "RATED"}, {"remind", 1, "1", "REMIND"},
      {"decline", 1, "2", "DECLINED"}, {"message", 2, "7", "OK"}, {"message text", 2, "ok?", "OK"},
  };
  // Both arrays are indexed by Case::kind, so their order must match the numbering there.
  const char* objects[] = {"AndroidDialogPopup", "AndroidRateUsPopUp", "AndroidMessagePopup"};
  const char* methods[] = {"OnDialogPopUpCallBack", "OnRatePopUpCallBack", "OnMessagePopUpCallBack"};
  // With no answer from the policy the dialogs stay open, leaving the answer to the message sent
  // below.
  eng::NativeDialogs::SetAnswerPolicy([](const eng::NativeDialog&) { return std::nullopt; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string ran;
    // Makes a callback that records its label. The label is captured by value because the
    // parameter is gone by the time the callback runs, while `ran` lives until the end of the
    // pass.
    auto mark = [&ran](const char* r) { return [&ran, r] { ran = r; }; };
    if (c.kind == 0) {
      AndroidNativePopupHandler::CreateDialogPopUp("t", "m", "Yes", "No", "", mark("YES"), mark("NO"));
    } else if (c.kind == 1) {
      AndroidNativePopupHandler::CreateRatePopUp("t", "m", "r", "l", "d", "", mark("RATED"), mark("REMIND"),
                                                 mark("DECLINED"));
    } else {
      AndroidNativePopupHandler::CreateMessagePopUp("t", "m", "ok", mark("OK"));
    }
    host->Step();
    host->world().SendMessageTo(objects[c.kind], methods[c.kind], c.answer);
    host->Steps(2);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(host->world().FindObject(objects[c.kind]), nullptr);
    // A callback still registered here would refer to this pass's `ran`, which is about to go out
    // of scope.
    AndroidNativePopupHandler::mPopUpCallbacks.clear();
  }
}

// The desktop services as the app installs them with its window open: the
// notification question is a panel over the screen and its loading overlay,
// and the game keeps running until the player clicks an answer.
TEST_F(PromptTest, WithAWindowTheQuestionIsAPanelOverTheScreenAndItsLoadingOverlay) {
  eng::Screen::SetSize(540, 960);
  eng::UiSystem::Install(host->world());
  LoadingScreen::RegisterTemplate();
  eng::GameObject* screen = host->CreateObject("Screen");
  screen->AddComponent<eng::Canvas>()->renderMode = eng::Canvas::RenderMode::ScreenSpaceOverlay;
  eng::GameObject* under = screen->CreateChild("Play");
  under->rectTransform().SetSizeDelta({200, 120});
  // Set far from the middle of the screen, so that what covers it is the panel's backdrop and not
  // its card, as checked further down.
  under->rectTransform().SetAnchoredPosition({-400, -820});
  under->AddComponent<eng::Image>();
  int underClicks = 0;
  under->AddComponent<eng::Button>()->onClick.AddListener([&] { ++underClicks; });
  // The loading overlay already lies over the screen, so the panel has to sort above both to be
  // clickable.
  ASSERT_NE(LoadingScreen::CreateNewLoadingScreen(screen, nullptr, true, -1), nullptr);
  eng::DesktopServices::Install({true, std::nullopt});
  StartIn(20);

  std::vector<bool> answers;
  OSNotificationManager::ShowNotificationPrompt([&](bool yes) { answers.push_back(yes); });
  const double before = eng::Time::time();
  // Ten seconds of frames without a click: game time must advance, with a second's margin, and the
  // question must stay open and unanswered.
  host->RunFor(10);
  EXPECT_GT(eng::Time::time(), before + 9) << "the game runs on under the question";
  ASSERT_TRUE(eng::ModalDialogs::isShowing());
  EXPECT_EQ(eng::ModalDialogs::current()->message, "Would you like to enable Notifications?");
  EXPECT_TRUE(answers.empty());

  eng::GameObject* panel = host->world().FindObject(eng::ModalDialogs::kObjectName);
  ASSERT_NE(panel, nullptr);
  // Buttons are named by their answer index, so Button0 is "Yes".
  eng::GameObject* yes = panel->Find("Card/Button0");
  ASSERT_NE(yes, nullptr);
  EXPECT_EQ(test::WhyNotClickable(under), "\"Play\" is covered by \"Backdrop\"");
  // The mouse, as the player at the desktop clicks.
  const eng::Vec2 at = test::ScreenCentreOf(*yes);
  ASSERT_EQ(test::WhyNotClickable(yes), "") << "the panel sorts above the screen and its overlay";
  // Press and release go into separate frames, as a real click does; the extra frames after the
  // release let the answer reach the callback and the panel close.
  eng::Input::InjectMouseButton(true, at);
  host->Step();
  eng::Input::InjectMouseButton(false, at);
  host->Steps(3);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(ScheduledChannels(), (std::vector<std::string>{"channel_id", "notification_event", "notification_lobby_event"}));
  EXPECT_FALSE(eng::ModalDialogs::isShowing());
  EXPECT_EQ(underClicks, 0);
  EXPECT_TRUE(eng::NativeDialogs::openDialogs().empty());
}

// Both dialogs register under the same results, so the second YES callback takes the place of the
// first. Appending to `ran` would expose both running, as "firstsecond".
TEST_F(PromptTest, ASecondDialogReplacesTheCallbacks) {
  eng::NativeDialogs::SetAnswerPolicy([](const eng::NativeDialog&) { return std::nullopt; });
  std::string ran;
  AndroidNativePopupHandler::CreateDialogPopUp("a", "m", "Yes", "No", "", [&] { ran += "first"; }, nullptr);
  AndroidNativePopupHandler::CreateDialogPopUp("b", "m", "Yes", "No", "", [&] { ran += "second"; }, nullptr);
  host->Step();
  host->world().SendMessageTo("AndroidDialogPopup", "OnDialogPopUpCallBack", "0");
  host->Steps(2);
  EXPECT_EQ(ran, "second");
  // Answering emptied the callbacks, so invoking a result with none registered must do nothing.
  AndroidNativePopupHandler::InvokePopupCallback(PopupResult::YES);  // the map is empty now
  EXPECT_EQ(ran, "second");
}

// With no handler given, the maker hands each picture to the share sheet itself, which is why four
// layouts end in four shares.
TEST_F(DeviceTest, EachLayoutWritesAPictureOfItsSize) {
  ShareImageMaker::RegisterTemplate();
  struct Case {
    ShareImageMaker::ShareImageType type;
    int width, height;
  };
  const Case cases[] = {{ShareImageMaker::ShareImageType::Promo, 2048, 1028},
                        {ShareImageMaker::ShareImageType::Square, 1024, 1024},
                        {ShareImageMaker::ShareImageType::Rectangle, 1080, 1920},
                        {ShareImageMaker::ShareImageType::PromoSquare, 1024, 1024}};
  // Every layout writes to this one path, so each picture has to be read before the next request
  // overwrites it.
  const std::string path = eng::DataFolder::TemporaryCachePath() + "/tempImg.png";
  for (const Case& c : cases) {
    ASSERT_NE(ShareImageMaker::CreateNewShareImage(c.type, {"one"}, nullptr), nullptr);
    host->Step();
    auto picture = eng::LoadImageFile(path);
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_EQ(picture.texture->width(), c.width);
    EXPECT_EQ(picture.texture->height(), c.height);
    // The maker's object needs this further frame to go away. If it were still there, the next
    // request could get it back with the old layout instead of a new one.
    host->Step();
    EXPECT_EQ(host->world().FindObject("temp_shareImage"), nullptr);
  }
  EXPECT_EQ(eng::ShareSheet::shareCount(), 4);
  EXPECT_EQ(eng::ShareSheet::lastShare()->filePath, path);
}

// While a maker is pending, a second request returns that same maker and its own type and texts
// are ignored, so the result is a Square picture with "A" and "B".
TEST_F(DeviceTest, TwoRequestsInOneFrameGiveOneImageFromTheFirst) {
  ShareImageMaker::RegisterTemplate();
  int ready = 0;
  // The handler adds 1 for a real texture and 100 for a null one, so a total of exactly 1 means
  // one call with a picture.
  auto* first = ShareImageMaker::CreateNewShareImage(ShareImageMaker::ShareImageType::Square, {"A", "B"},
                                                     [&](const eng::SharedTexture& t) { ready += t ? 1 : 100; });
  auto* second = ShareImageMaker::CreateNewShareImage(ShareImageMaker::ShareImageType::Promo, {"C"}, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->type(), ShareImageMaker::ShareImageType::Square);
  EXPECT_EQ(first->Square_ShareImageTextValues[0]->text, "A");
  // Two texts were given, so the third slot has nothing to replace it.
  EXPECT_EQ(first->Square_ShareImageTextValues[2]->text, "@PLAYER'S RANK");  // the template's own text stays
  host->Steps(2);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(eng::ShareSheet::shareCount(), 0);  // a caller with a handler shares the picture itself
  // The None type has no layout to draw, and the caller gets null instead of a maker.
  EXPECT_EQ(ShareImageMaker::CreateNewShareImage(ShareImageMaker::ShareImageType::None, {}, nullptr), nullptr);
}

}  // namespace
