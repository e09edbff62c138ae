// Hands a link opened from the command line to the copy of the game that is
// already running, the way a phone hands a link to the open app.
#pragma once

#include <string>
#include <vector>

namespace eng {

// What became of a link sent to a running app.
enum class DeepLinkDelivery {
  Delivered,     // the running app took the link
  Refused,       // the running app answered that it does not take such links
  NoRunningApp,  // nothing listens (or can listen) at the path: start the app with the link instead
  Failed,        // an app listens but did not answer in time, or the socket failed
};

// A Unix domain socket in the data folder. The running app listens on it
// without blocking and polls it once a frame; a second start of the game
// sends its link there and exits. One link per connection: the sender writes
// the link and a newline, the app answers "ok\n" or "refused\n" and closes.
// Only links of a registered app scheme (DeepLinks::RegisterAppScheme) are
// taken. Not copyable; main thread only, except Send, which touches nothing
// shared and may run on any thread.
class DeepLinkSocket {
 public:
  // The longest link taken; longer ones are refused.
  static constexpr size_t kMaxLinkBytes = 8192;
  // Connections kept waiting for the rest of their link at once; more wait
  // in the system's backlog.
  static constexpr size_t kMaxPending = 8;
  // Polls a connection may take to send its link before it is dropped.
  static constexpr int kMaxPollsPerConnection = 600;

  DeepLinkSocket() = default;
  ~DeepLinkSocket();
  DeepLinkSocket(const DeepLinkSocket&) = delete;
  DeepLinkSocket& operator=(const DeepLinkSocket&) = delete;

  // The game's socket: "tovalin-<hash of the data folder>.sock" in the
  // desktop's runtime folder, or "<data folder>/deep-links.sock" when there
  // is none.
  static std::string DefaultPath();
  // The same for a given data folder and runtime folder ("" for none).
  static std::string DefaultPathFor(const std::string& dataFolder, const std::string& runtimeFolder);

  // Starts listening at `path` (owner-only, mode 0600). A socket file left
  // by an app that ended is replaced; anything else there is left alone.
  // Returns false, with the reason in `error` when given, when another app
  // already listens there, the path is too long for a socket, or a socket
  // call fails. Listening again first closes the earlier socket.
  bool Listen(const std::string& path, std::string* error = nullptr);
  bool listening() const { return mFd >= 0; }
  const std::string& path() const { return mPath; }

  // Accepts waiting senders and reads what they sent, never blocking. Each
  // complete link is checked: a link of an app scheme goes to
  // DeepLinks::Open and its sender hears "ok"; anything else is refused
  // with a warning. Returns the number of links handed over. Does nothing
  // when not listening.
  int Poll();

  // Stops listening and removes the socket file. Senders still waiting are
  // dropped (they see Failed).
  void Close();

  // Sends `link` to the app listening at `path` and waits up to
  // `replyTimeoutMs` for its answer. Blocks; for the start-up of a second
  // copy of the game, before it has a world.
  static DeepLinkDelivery Send(const std::string& path, const std::string& link, int replyTimeoutMs = 3000);

  // For a start of the game that was launched with a link
  // (DeepLinks::absoluteURL): sends it to the app listening at `path`.
  // Returns NoRunningApp when there is no launch link or nobody listens; the
  // caller then starts the app itself, with the link as its launch link.
  // Reads DeepLinks: the launch link is copied before anything is sent.
  static DeepLinkDelivery HandOverLaunchLink(const std::string& path, int replyTimeoutMs = 3000);

 private:
  struct Pending {
    int fd = -1;
    std::string received;
    int polls = 0;
  };
  void Answer(Pending& pending);

  int mFd = -1;
  std::string mPath;
  std::vector<Pending> mPending;
};

}  // namespace eng
