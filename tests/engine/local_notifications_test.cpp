/*
 * Exercises the static LocalNotifications calls from a fixture whose TestHost supplies the clock,
 * the frames and the log. A test schedules with SendNotification, moves time with host.Step or by
 * setting the wall clock, then reads the scheduled and delivered lists. Deliveries and permission
 * answers arrive during a later host step, not inside the call that asked for them. The state is
 * static and so shared between tests, which is why the fixture resets it on both sides of each
 * one.
 */
#include "engine/local_notifications.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/main_thread_queue.h"
#include "engine/test_host.h"

namespace {

using eng::LocalNotifications;

class LocalNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::MainThreadQueue::ResetForTests();
    LocalNotifications::ResetForTests();
    // SendNotification refuses a channel that is not registered, so the tests rely on this one
    // being present.
    LocalNotifications::RegisterChannel({"notification_event", "Event_Starting", eng::NotificationImportance::High,
                                         "Event about to start notification"});
  }
  void TearDown() override {
    LocalNotifications::ResetForTests();
    eng::MainThreadQueue::ResetForTests();
  }
  // The wall clock of the host as a local date and time, moved by `seconds`.
  eng::DateTime LocalNowPlus(double seconds) {
    // Fire times are built from the host's clock, not the machine's, so stepping the host reaches
    // them exactly.
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(host.clock().WallClock().time_since_epoch()).count();
    return eng::DateTime::FromUnixMicros(micros, eng::DateTimeKind::Local).AddSeconds(seconds);
  }
  std::vector<std::string> DeliveredTexts() {
    std::vector<std::string> texts;
    for (const auto& n : LocalNotifications::delivered()) texts.push_back(n.notification.text);
    return texts;
  }

  // As a member it is constructed before SetUp runs and destroyed after TearDown, so both resets
  // happen while the host exists.
  eng::TestHost host{1.0};
};

TEST_F(LocalNotificationsTest, FireInTimeOrderWhenTheWallClockPassesThem) {
  // With a zone hours away from UTC, a local fire time mistaken for UTC would miss the five-minute
  // mark by hours.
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
  // The second one sent, due at 300 s, sorts ahead of the first, due at 900 s.
  EXPECT_EQ(LocalNotifications::scheduled()[0].id, start);
  EXPECT_EQ(LocalNotifications::scheduled()[0].notification.smallIcon, "icon_small");

  // Stops at 299 s; the next step of 1 s lands exactly on 300 s, so a notification fires when its
  // time is reached, not only once it is passed.
  host.Step(5 * 60 - 1);
  EXPECT_TRUE(LocalNotifications::delivered().empty()) << "one second early";
  host.Step(1);
  EXPECT_EQ(DeliveredTexts(), (std::vector<std::string>{"The competition is about to start!"}));
  EXPECT_TRUE(host.log().Contains("The competition is about to start!"));

  // A wall-clock jump (the player sets the clock) fires what it passes.
  host.clock().SetWallClock(host.clock().WallClock() + std::chrono::hours(1));
  // The clock now stands at about 300 + 3600 s, well past the 900 s of the remaining notification.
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
  // Goes far beyond both fire times (60 s and 120 s), so a surviving entry would show up.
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
  // Successful calls return a positive id; -1 reports the refusal, and nothing is queued.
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
    // The first answer is remembered, so without this reset the denied case would still get the
    // granted one.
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
    // Compares whole optionals, so a callback that never ran fails the check instead of
    // dereferencing an empty value.
    EXPECT_EQ(answer, std::optional<bool>(c.scripted));
  }
}

}  // namespace
