#include "engine/platform/local_notifications.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/data_folder.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/scene/test_host.h"
#include "support/temp_folder.h"

namespace {

using eng::LocalNotifications;

class LocalNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::MainThreadQueue::ResetForTests();
    LocalNotifications::ResetForTests();
    LocalNotifications::RegisterChannel({"notification_event", "Event_Starting", eng::NotificationImportance::High,
                                         "Event about to start notification"});
  }
  void TearDown() override {
    LocalNotifications::ResetForTests();
    eng::MainThreadQueue::ResetForTests();
  }
  // The wall clock of the host as a local date and time, moved by `seconds`.
  eng::DateTime LocalNowPlus(double seconds) {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(host.clock().WallClock().time_since_epoch()).count();
    return eng::DateTime::FromUnixMicros(micros, eng::DateTimeKind::Local).AddSeconds(seconds);
  }
  std::vector<std::string> DeliveredTexts() {
    std::vector<std::string> texts;
    for (const auto& n : LocalNotifications::delivered()) texts.push_back(n.notification.text);
    return texts;
  }

  eng::TestHost host{1.0};
};

TEST_F(LocalNotificationsTest, FireInTimeOrderWhenTheWallClockPassesThem) {
  eng::ScopedTimeZone zone("America/New_York");
  ASSERT_TRUE(zone.ok());
  // Scheduled out of order; they must fire by time.
  const int lobby = LocalNotifications::SendNotification(
      {"Tovalin", "The lobby is now open!", LocalNowPlus(15 * 60), "", ""}, "notification_event");
  const int start = LocalNotifications::SendNotification(
      {"Tovalin", "The competition is about to start!", LocalNowPlus(5 * 60), "icon_small", "icon_large"},
      "notification_event");
  ASSERT_GT(lobby, 0);
  ASSERT_GT(start, 0);
  ASSERT_EQ(LocalNotifications::scheduled().size(), 2u);
  EXPECT_EQ(LocalNotifications::scheduled()[0].id, start);
  EXPECT_EQ(LocalNotifications::scheduled()[0].notification.smallIcon, "icon_small");

  host.Step(5 * 60 - 1);
  EXPECT_TRUE(LocalNotifications::delivered().empty()) << "one second early";
  host.Step(1);
  EXPECT_EQ(DeliveredTexts(), (std::vector<std::string>{"The competition is about to start!"}));
  EXPECT_TRUE(host.log().Contains("The competition is about to start!"));

  // A wall-clock jump (the player sets the clock) fires what it passes.
  host.clock().SetWallClock(host.clock().WallClock() + std::chrono::hours(1));
  host.Step();
  EXPECT_EQ(DeliveredTexts(),
            (std::vector<std::string>{"The competition is about to start!", "The lobby is now open!"}));
  EXPECT_TRUE(LocalNotifications::scheduled().empty());
}

TEST_F(LocalNotificationsTest, CancelAllLeavesNothingToFire) {
  LocalNotifications::SendNotification({"Tovalin", "a", LocalNowPlus(60), "", ""}, "notification_event");
  LocalNotifications::SendNotification({"Tovalin", "b", LocalNowPlus(120), "", ""}, "notification_event");
  LocalNotifications::CancelAllScheduledNotifications();
  EXPECT_TRUE(LocalNotifications::scheduled().empty());
  host.Step(600);
  EXPECT_TRUE(LocalNotifications::delivered().empty());
  // Scheduling again after a cancel works as before.
  LocalNotifications::SendNotification({"Tovalin", "c", LocalNowPlus(60), "", ""}, "notification_event");
  host.Step(60);
  EXPECT_EQ(DeliveredTexts(), (std::vector<std::string>{"c"}));
}

TEST_F(LocalNotificationsTest, PastFireTimeFiresOnTheNextFrameNotInTheCall) {
  LocalNotifications::SendNotification({"Tovalin", "late", LocalNowPlus(-30), "", ""}, "notification_event");
  EXPECT_TRUE(LocalNotifications::delivered().empty());
  host.Step();
  EXPECT_EQ(DeliveredTexts(), (std::vector<std::string>{"late"}));
}

TEST_F(LocalNotificationsTest, UnknownChannelIsRefused) {
  EXPECT_EQ(LocalNotifications::SendNotification({"Tovalin", "x", LocalNowPlus(60), "", ""}, "channel_id"), -1);
  EXPECT_TRUE(LocalNotifications::scheduled().empty());
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Warning, "channel_id"));
  // Registering the same channel again updates it rather than adding a second.
  LocalNotifications::RegisterChannel({"notification_event", "Renamed", eng::NotificationImportance::Default, ""});
  ASSERT_NE(LocalNotifications::GetChannel("notification_event"), nullptr);
  EXPECT_EQ(LocalNotifications::GetChannel("notification_event")->name, "Renamed");
}

TEST_F(LocalNotificationsTest, PermissionIsAnsweredOnALaterFrameAsScripted) {
  struct Case {
    const char* name;
    bool scripted;
    eng::NotificationPermission expected;
  };
  const Case cases[] = {
      {"granted", true, eng::NotificationPermission::Granted},
      {"denied", false, eng::NotificationPermission::Denied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalNotifications::ResetForTests();
    LocalNotifications::SetPermissionAnswer(c.scripted);
    std::optional<bool> answer;
    LocalNotifications::RequestPermission([&answer](bool granted) { answer = granted; });
    EXPECT_FALSE(answer.has_value());
    host.Step();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.scripted);
    EXPECT_EQ(LocalNotifications::permission(), c.expected);
    // The answer is remembered: a changed script does not change it.
    LocalNotifications::SetPermissionAnswer(!c.scripted);
    answer.reset();
    LocalNotifications::RequestPermission([&answer](bool granted) { answer = granted; });
    host.Step();
    EXPECT_EQ(answer, std::optional<bool>(c.scripted));
  }
}

}  // namespace

// The desktop keeps the schedule in the data folder, so a reminder set before
// the app was closed still comes while it runs again.
class KeptNotificationsTest : public LocalNotificationsTest {
 protected:
  void SetUp() override {
    eng::DataFolder::SetPath(folder.path());
    LocalNotificationsTest::SetUp();
  }
  void TearDown() override {
    LocalNotificationsTest::TearDown();
    eng::DataFolder::SetPath("");
  }
  // The app closes and starts again: memory is gone, the file stays.
  bool Restart() {
    LocalNotifications::ResetForTests();
    LocalNotifications::RegisterChannel({"notification_event", "Event_Starting", eng::NotificationImportance::High, ""});
    return LocalNotifications::KeepInDataFolder();
  }
  std::string FilePath() const { return folder / LocalNotifications::kFileName; }

  test::TempFolder folder;
};

TEST_F(KeptNotificationsTest, TheScheduleSurvivesARestart) {
  ASSERT_TRUE(LocalNotifications::KeepInDataFolder());
  const int first = LocalNotifications::SendNotification(
      {"Tovalin", "The show starts in 15 minutes!", LocalNowPlus(600), "icon_small", "icon_large"}, "notification_event");
  const int cancelled =
      LocalNotifications::SendNotification({"Tovalin", "cancelled", LocalNowPlus(900), "", ""}, "notification_event");
  const int second =
      LocalNotifications::SendNotification({"Tovalin", "The lobby is open!", LocalNowPlus(1200), "", ""}, "notification_event");
  ASSERT_TRUE(LocalNotifications::CancelNotification(cancelled));
  const eng::DateTime firstTime = LocalNotifications::scheduled()[0].notification.fireTime;

  ASSERT_TRUE(Restart());
  ASSERT_EQ(LocalNotifications::scheduled().size(), 2u);
  const eng::ScheduledNotification& kept = LocalNotifications::scheduled()[0];
  EXPECT_EQ(kept.id, first);
  EXPECT_EQ(kept.channelId, "notification_event");
  EXPECT_EQ(kept.notification.title, "Tovalin");
  EXPECT_EQ(kept.notification.text, "The show starts in 15 minutes!");
  EXPECT_EQ(kept.notification.smallIcon, "icon_small");
  EXPECT_EQ(kept.notification.largeIcon, "icon_large");
  EXPECT_EQ(kept.notification.fireTime.ToUniversalTime().unixMicros(), firstTime.ToUniversalTime().unixMicros());
  EXPECT_EQ(LocalNotifications::scheduled()[1].id, second);
  // New ids do not reuse those of the last run.
  EXPECT_GT(LocalNotifications::SendNotification({"Tovalin", "new", LocalNowPlus(3000), "", ""}, "notification_event"),
            cancelled);

  host.Step(700);  // the first comes due while the app runs
  EXPECT_EQ(DeliveredTexts(), (std::vector<std::string>{"The show starts in 15 minutes!"}));
  ASSERT_TRUE(Restart());  // and does not come again
  ASSERT_EQ(LocalNotifications::scheduled().size(), 2u);
  EXPECT_EQ(LocalNotifications::scheduled()[0].id, second);

  LocalNotifications::CancelAllScheduledNotifications();
  ASSERT_TRUE(Restart());
  EXPECT_TRUE(LocalNotifications::scheduled().empty());
  // Only the file itself is left in the folder: it is replaced through a temporary file.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(KeptNotificationsTest, DueOnesArePresentedAndMissedOnesAreNot) {
  std::vector<std::string> presented;
  ASSERT_TRUE(LocalNotifications::KeepInDataFolder());
  LocalNotifications::SetPresenter([&](const eng::ScheduledNotification& n) { presented.push_back(n.notification.text); });
  LocalNotifications::SendNotification({"Tovalin", "missed", LocalNowPlus(60), "", ""}, "notification_event");
  LocalNotifications::SendNotification({"Tovalin", "later", LocalNowPlus(1800), "", ""}, "notification_event");

  LocalNotifications::ResetForTests();  // closed for ten minutes
  host.clock().Advance(600);
  ASSERT_TRUE(Restart());
  LocalNotifications::SetPresenter([&](const eng::ScheduledNotification& n) { presented.push_back(n.notification.text); });
  EXPECT_EQ(DeliveredTexts(), (std::vector<std::string>{"missed"}));
  EXPECT_TRUE(host.log().Contains("Missed while the app was closed"));
  host.Step();
  EXPECT_TRUE(presented.empty());
  host.Step(1500);
  EXPECT_EQ(presented, (std::vector<std::string>{"later"}));
}

TEST_F(KeptNotificationsTest, AnUnreadableFileStartsEmptyAndIsReplaced) {
  struct Case {
    const char* name;
    const char* contents;
    bool readable;
    size_t kept;
  };
  const Case cases[] = {
      {"not JSON", "{\"next_id\": 3, \"sched", false, 0},
      {"not an object", "[1, 2]", false, 0},
      {"bad entries are skipped", R"({"next_id": "x", "scheduled": [7, {"id": -1, "channel": "c", "fire_time_us": 1},
        {"id": 2, "channel": "", "fire_time_us": 4102444800000000},
        {"id": 4, "channel": "notification_event", "fire_time_us": 4102444800000000, "title": "ok"},
        {"id": 4, "channel": "notification_event", "fire_time_us": 4102444700000000, "title": "twice"}]})",
       true, 1},
      // The id after the highest kept one is given out next: the top of int is none.
      {"an id at the top of int", R"({"next_id": 2147483647, "scheduled": [
        {"id": 2147483647, "channel": "notification_event", "fire_time_us": 4102444800000000},
        {"id": 4, "channel": "notification_event", "fire_time_us": 4102444800000000, "title": "ok"}]})",
       true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteText(FilePath(), c.contents);
    EXPECT_EQ(Restart(), c.readable);
    EXPECT_EQ(LocalNotifications::scheduled().size(), c.kept);
    const int id =
        LocalNotifications::SendNotification({"Tovalin", "after", LocalNowPlus(60), "", ""}, "notification_event");
    EXPECT_GT(id, static_cast<int>(c.kept) * 4);
    ASSERT_TRUE(Restart());  // the next change wrote a good file
    EXPECT_EQ(LocalNotifications::scheduled().size(), c.kept + 1);
  }
}
