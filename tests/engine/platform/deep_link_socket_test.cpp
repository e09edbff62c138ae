/*
 * Checks the Unix socket through which a second start of the game hands its link to the copy
 * already running. A sender connects to the path and waits for a verdict, while the listening side
 * takes connections and judges links as it is polled. An accepted link becomes the current URL at
 * once, and its event reaches the recording handler on a later host step. Both sides share one
 * process here, so tests that need an answer send from another thread while this one keeps
 * polling. The link state and the main-thread queue are also shared, and the fixture resets them
 * before and after its tests.
 */
#include "engine/platform/deep_link_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/data_folder.h"
#include "engine/platform/deep_links.h"
#include "engine/base/log.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/scene/test_host.h"
#include "support/temp_folder.h"

namespace {

using eng::DeepLinkDelivery;
using eng::DeepLinks;
using eng::DeepLinkSocket;

// The link carries a name and an escaped address, so one test can look for the name in the log and
// others can check that the text arrives unchanged.
constexpr const char* kLink = "kesk2://tovalin.example?type=google&name=Ann&email=a%40b.c";

class DeepLinkSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::MainThreadQueue::ResetForTests();
    DeepLinks::ResetForTests();
    DeepLinks::RegisterAppScheme("kesk2");
    // The handler uses the fixture itself, so the reset in TearDown comes before the members are
    // destroyed.
    DeepLinks::deepLinkActivated().Add(nullptr, "record", [this](const std::string& url) { links.push_back(url); });
    // The data folder has to be set before the default path is asked for, because the path depends
    // on it.
    eng::DataFolder::SetPath(folder.path());
    path = DeepLinkSocket::DefaultPath();
  }
  void TearDown() override {
    DeepLinks::ResetForTests();
    eng::MainThreadQueue::ResetForTests();
    eng::DataFolder::SetPath("");
  }

  // The second start of the game sends from its own thread while the
  // running one goes on polling once a frame, as the two processes would.
  DeepLinkDelivery SendWhilePolling(DeepLinkSocket& app, const std::string& link) {
    // The link is copied into the thread's function. The limit of 5000 leaves ample time for the
    // polling below to answer.
    auto sent = std::async(std::launch::async, [this, link] { return DeepLinkSocket::Send(path, link, 5000); });
    // A wait of zero only asks whether the sender has finished. Blocking here would stop the
    // polling that the sender is waiting for.
    while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      app.Poll();
      std::this_thread::yield();
    }
    return sent.get();
  }

  test::TempFolder folder;
  eng::TestHost host;
  std::string path;
  std::vector<std::string> links;
};

TEST_F(DeepLinkSocketTest, LinkFromASecondStartReachesTheRunningAppOnce) {
  DeepLinkSocket app;
  std::string why;
  ASSERT_TRUE(app.Listen(path, &why)) << why;
  EXPECT_EQ(path, folder.path() + "/deep-links.sock");

  struct stat info;
  // lstat does not follow symbolic links, so a link pointing at a socket elsewhere would not pass
  // the next check.
  ASSERT_EQ(::lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
  // owner and nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the socket is the owner's only";

  EXPECT_EQ(SendWhilePolling(app, kLink), DeepLinkDelivery::Delivered);
  // The URL is in place by the time the sender has its answer, although the event is still to come
  // with the next step.
  EXPECT_EQ(DeepLinks::absoluteURL(), kLink);
  host.Step();
  EXPECT_EQ(links, (std::vector<std::string>{kLink}));
  host.Steps(3);
  EXPECT_EQ(links.size(), 1u);
  EXPECT_FALSE(host.log().Contains("Ann")) << "the player's details stay out of the log";
}

TEST_F(DeepLinkSocketTest, LinksThatAreNotTheAppsAreRefused) {
  DeepLinkSocket app;
  ASSERT_TRUE(app.Listen(path));
  // These fail for different reasons: a web scheme, a scheme that was not registered, a missing
  // "//" and a control character.
  const char* foreign[] = {"https://tovalin.example/?type=google", "kesk3://host?type=google", "kesk2:host",
                           "kesk2://host?\x01type=google"};
  for (const char* link : foreign) {
    SCOPED_TRACE(link);
    // Clearing the log for each link keeps an earlier warning from satisfying the check below.
    host.log().Clear();
    EXPECT_EQ(SendWhilePolling(app, link), DeepLinkDelivery::Refused);
    EXPECT_TRUE(host.log().Contains(eng::LogLevel::Warning, "[DeepLinks]"));
  }
  // The scheme is right, so only the length can cause the refusal. The filler alone uses up the
  // limit and the 27 characters before it put the link over.
  const std::string tooLong = std::string("kesk2://host?type=google&x=") + std::string(DeepLinkSocket::kMaxLinkBytes, 'a');
  EXPECT_EQ(SendWhilePolling(app, tooLong), DeepLinkDelivery::Refused);
  // A link queued by mistake would raise its event within these frames.
  host.Steps(2);
  EXPECT_TRUE(links.empty());
  EXPECT_TRUE(DeepLinks::absoluteURL().empty());
  EXPECT_EQ(SendWhilePolling(app, kLink), DeepLinkDelivery::Delivered) << "the app still listens";
}

TEST_F(DeepLinkSocketTest, OneAppListensPerFolderAndALeftOverSocketIsReplaced) {
  EXPECT_EQ(DeepLinkSocket::Send(path, kLink, 100), DeepLinkDelivery::NoRunningApp);

  auto first = std::make_unique<DeepLinkSocket>();
  ASSERT_TRUE(first->Listen(path));
  DeepLinkSocket second;
  std::string why;
  // Both listeners live on this thread, so the first is not polled during the attempt. The second
  // has to find out that the path is taken without an answer from it.
  EXPECT_FALSE(second.Listen(path, &why));
  EXPECT_NE(why.find("another copy"), std::string::npos) << why;
  EXPECT_TRUE(first->listening());
  EXPECT_EQ(SendWhilePolling(*first, kLink), DeepLinkDelivery::Delivered) << "the probe did not break the first";

  first.reset();
  EXPECT_NE(::access(path.c_str(), F_OK), 0) << "closing removes the socket file";
  EXPECT_EQ(DeepLinkSocket::Send(path, kLink, 100), DeepLinkDelivery::NoRunningApp);

  // An app that crashed leaves its socket file behind with nobody on it.
  {
    // Binding creates the socket file and closing the descriptor does not remove it. Since listen
    // is never called, a later connection is refused, just as after a crash.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and one byte is held back, so the path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
  }
  EXPECT_EQ(DeepLinkSocket::Send(path, kLink, 100), DeepLinkDelivery::NoRunningApp);
  // Binding fails on a path that already exists, so Listen has to remove the dead socket file
  // first.
  ASSERT_TRUE(second.Listen(path, &why)) << why;
  EXPECT_EQ(SendWhilePolling(second, kLink), DeepLinkDelivery::Delivered);
}

TEST_F(DeepLinkSocketTest, SomethingElseAtThePathIsLeftAlone) {
  // An ordinary file may be someone's data, so Listen must fail and leave it alone. Replacing is
  // meant for abandoned sockets.
  test::WriteText(path, "not a socket");
  DeepLinkSocket app;
  std::string why;
  EXPECT_FALSE(app.Listen(path, &why));
  EXPECT_EQ(test::ReadText(path), "not a socket");
  // A socket address holds far fewer than 200 characters (108 on Linux), so this path can't be
  // connected to at all. The sender reports that as nobody running.
  EXPECT_EQ(DeepLinkSocket::Send(folder.path() + "/" + std::string(200, 'x'), kLink, 100),
            DeepLinkDelivery::NoRunningApp)
      << "no app can listen where no socket fits";
}

TEST_F(DeepLinkSocketTest, ASenderThatNeverFinishesIsDroppedAndOthersStillGetThrough) {
  DeepLinkSocket app;
  ASSERT_TRUE(app.Listen(path));
  const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  // The kernel queues the connection on the listening socket, so connect succeeds before the app
  // has polled.
  ASSERT_EQ(::connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // All 12 bytes of the text are sent, but the connection stays open and the message is never
  // finished.
  ASSERT_EQ(::send(silent, "kesk2://half", 12, 0), 12);
  // The loop polls once more than the limit, so the last round is past the point where the
  // connection must be dropped. None of the polls may count a delivered link.
  for (int i = 0; i <= DeepLinkSocket::kMaxPollsPerConnection; ++i) EXPECT_EQ(app.Poll(), 0);
  char byte = 0;
  // Zero means the other end closed the connection. An answer would give 1 and an error -1, and
  // the call would block if the app still held the connection open.
  EXPECT_EQ(::recv(silent, &byte, 1, 0), 0) << "the app hung up on it without an answer";
  ::close(silent);
  host.Step();
  EXPECT_TRUE(links.empty());
  EXPECT_EQ(SendWhilePolling(app, kLink), DeepLinkDelivery::Delivered);
}

TEST_F(DeepLinkSocketTest, LaunchLinkGoesToTheRunningAppOrStaysForTheNewOne) {
  ASSERT_TRUE(DeepLinks::SetLaunchLink(kLink));
  ASSERT_EQ(DeepLinks::absoluteURL(), kLink);

  // Nobody runs: this start keeps the link as its launch link.
  EXPECT_EQ(DeepLinkSocket::HandOverLaunchLink(path, 100), DeepLinkDelivery::NoRunningApp);
  EXPECT_EQ(DeepLinks::absoluteURL(), kLink);

  // Without a launch link there is nothing to hand over, running app or not.
  DeepLinkSocket app;
  ASSERT_TRUE(app.Listen(path));
  // This drops the launch link. It clears the registered scheme too, which is why that is set up
  // again further down.
  DeepLinks::ResetForTests();
  EXPECT_EQ(DeepLinkSocket::HandOverLaunchLink(path, 100), DeepLinkDelivery::NoRunningApp);

  // One runs: it gets the link as a link opened while running. The two
  // starts share this process's link state here, so the second one hands
  // over from its own thread, which copies the link before it connects.
  DeepLinks::RegisterAppScheme("kesk2");
  DeepLinks::deepLinkActivated().Add(nullptr, "record", [this](const std::string& url) { links.push_back(url); });
  ASSERT_TRUE(DeepLinks::SetLaunchLink(kLink));
  auto sent = std::async(std::launch::async, [this] { return DeepLinkSocket::HandOverLaunchLink(path, 5000); });
  while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) app.Poll();
  EXPECT_EQ(sent.get(), DeepLinkDelivery::Delivered);
  host.Step();
  // Setting a launch link raises no event, so the single recorded link must have come through the
  // socket.
  EXPECT_EQ(links, (std::vector<std::string>{kLink}));
}

TEST(DeepLinkSocketPath, OnePerDataFolderInTheRuntimeFolder) {
  const std::string a = DeepLinkSocket::DefaultPathFor("/home/ana/.local/share/tovalin", "/run/user/7");
  const std::string b = DeepLinkSocket::DefaultPathFor("/tmp/test-data", "/run/user/7");
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(a.rfind("/run/user/7/tovalin-", 0), 0u) << a;
  // The prefix has 20 characters, then come 16 that depend on the data folder and an ending of 5,
  // the length of ".sock", which makes 41. The name stays short even when the data folder's path
  // is long.
  EXPECT_EQ(a.size(), std::string("/run/user/7/tovalin-").size() + 16 + 5) << a;
  EXPECT_NE(a, b) << "two data folders never share a socket";
  // Two starts with the same data folder must work out the same path, or the second would never
  // find the first.
  EXPECT_EQ(a, DeepLinkSocket::DefaultPathFor("/home/ana/.local/share/tovalin", "/run/user/7"));
  EXPECT_EQ(DeepLinkSocket::DefaultPathFor("/tmp/test-data", ""), "/tmp/test-data/deep-links.sock");
}

}  // namespace
