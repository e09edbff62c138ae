// The desktop's link hand-over between two starts of the game: a local
// socket next to the player's settings.
#include "engine/platform/deep_link_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/base/data_folder.h"
#include "engine/platform/deep_links.h"
#include "engine/base/log.h"

namespace eng {
namespace {

// Lets a second start of the game pass its link to the one already running. The running copy calls
// Listen, then Poll regularly, and Close or the destructor ends it; the other start calls
// HandOverLaunchLink, which goes through Send. One connection carries one link ended by a newline,
// and the reply is one of the two lines below. Poll gathers the bytes in mPending and Answer
// decides, writing its reply over the received text so that Poll can count the links taken. Poll
// never waits for a sender, while Send may wait for the reply.
constexpr const char* kFileName = "deep-links.sock";
constexpr const char* kOk = "ok\n";
constexpr const char* kRefused = "refused\n";

bool MakeAddress(const std::string& path, sockaddr_un* address, std::string* error) {
  std::memset(address, 0, sizeof(*address));
  address->sun_family = AF_UNIX;
  // The comparison is >= because the path needs room for its closing zero, which the memset
  // supplies.
  if (path.empty() || path.size() >= sizeof(address->sun_path)) {
    if (error) *error = "the socket path is empty or too long (" + std::to_string(path.size()) + " bytes)";
    return false;
  }
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Writes all of `text` unless the peer goes away; never raises SIGPIPE.
bool SendAll(int fd, const char* text, size_t size, int timeoutMs) {
  while (size > 0) {
    const ssize_t n = ::send(fd, text, size, MSG_NOSIGNAL);
    if (n > 0) {
      text += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A full buffer is waited for only with a time-out above 0; with 0 the call gives up at once.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && timeoutMs > 0) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, timeoutMs) > 0) continue;
    }
    return false;
  }
  return true;
}

}  // namespace

DeepLinkSocket::~DeepLinkSocket() { Close(); }

// The folder's text is hashed as given, so both starts must spell it the same way: "/a" and "/a/"
// are hashed as different folders. The name has 16 hex digits however long the folder is, which
// helps it fit the length limit of a socket path.
std::string DeepLinkSocket::DefaultPathFor(const std::string& dataFolder, const std::string& runtimeFolder) {
  if (runtimeFolder.empty()) return dataFolder + "/" + kFileName;
  // One socket per data folder: two games with different folders (parallel
  // tests, two accounts) must never hand links to each other.
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : dataFolder) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return runtimeFolder + "/tovalin-" + hex + ".sock";
}

std::string DeepLinkSocket::DefaultPath() { return DefaultPathFor(DataFolder::Path(), DataFolder::RuntimePath()); }

// Any earlier socket is closed first, and mFd is set only at the end, so a failed Listen leaves
// this object not listening.
bool DeepLinkSocket::Listen(const std::string& path, std::string* error) {
  Close();
  sockaddr_un address;
  if (!MakeAddress(path, &address, error)) return false;

  struct stat info;
  if (::lstat(path.c_str(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode)) {
      SetError(error, "something that is not a socket is in the way at " + path);
      return false;
    }
    // A socket file outlives a crashed app; only a live one keeps its place.
    if (Send(path, "", 0) != DeepLinkDelivery::NoRunningApp) {
      // Failed counts as a live app too: the file is removed only when the probe found that nobody
      // listens.
      SetError(error, "another copy of the app is listening at " + path);
      return false;
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      SetError(error, Errno("could not remove the old socket"));
      return false;
    }
  }

  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    SetError(error, Errno("socket"));
    return false;
  }
  // Links carry the player's sign-in details: the file is the owner's only
  // from the moment it exists.
  const mode_t oldMask = ::umask(0077);
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  // Kept across the umask call for the message below. The mask is process-wide, so it is put back
  // before anything else is done.
  const int bindErrno = errno;
  ::umask(oldMask);
  // No unlink here: after a failed bind the file at this path, if there is one, is not ours.
  if (bound != 0) {
    errno = bindErrno;
    SetError(error, Errno("bind"));
    ::close(fd);
    return false;
  }
  if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
    SetError(error, Errno("listen"));
    ::close(fd);
    ::unlink(path.c_str());
    return false;
  }
  mFd = fd;
  mPath = path;
  return true;
}

void DeepLinkSocket::Close() {
  for (Pending& pending : mPending) ::close(pending.fd);
  mPending.clear();
  // Without a socket of our own there is no file to remove, so a second Close does nothing.
  if (mFd < 0) return;
  ::close(mFd);
  mFd = -1;
  ::unlink(mPath.c_str());
  mPath.clear();
}

int DeepLinkSocket::Poll() {
  if (mFd < 0) return 0;
  // Connections above the limit stay queued in the system until an entry here is freed.
  while (mPending.size() < kMaxPending) {
    const int fd = ::accept4(mFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) Log::Warning("[DeepLinks] " + Errno("accept"));
      break;
    }
    mPending.push_back(Pending{fd, {}, 0});
  }

  int delivered = 0;
  for (size_t i = 0; i < mPending.size();) {
    Pending& pending = mPending[i];
    bool done = false;
    bool gone = false;
    char chunk[1024];
    for (;;) {
      const ssize_t n = ::recv(pending.fd, chunk, sizeof(chunk), 0);
      if (n > 0) {
        pending.received.append(chunk, static_cast<size_t>(n));
        // Reading stops at most one chunk past the limit, which bounds the memory one connection
        // can take.
        if (pending.received.find('\n') != std::string::npos || pending.received.size() > kMaxLinkBytes) {
          done = true;
          break;
        }
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) done = true;  // the sender closed: take what came
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) gone = true;
      break;
    }
    if (!done && !gone && ++pending.polls > kMaxPollsPerConnection) {
      Log::Warning("[DeepLinks] A sender never finished its link; dropped");
      gone = true;
    }
    if (done) {
      Answer(pending);
      // Answer has replaced the text by now, so this compares our own reply, not what was sent.
      if (pending.received == kOk) ++delivered;
    }
    if (done || gone) {
      ::close(pending.fd);
      mPending.erase(mPending.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return delivered;
}

void DeepLinkSocket::Answer(Pending& pending) {
  std::string& text = pending.received;
  const size_t end = text.find('\n');
  bool ok = false;
  // The newline is not counted: a link of exactly kMaxLinkBytes passes this test, one byte more is
  // refused.
  if ((end == std::string::npos ? text.size() : end) > kMaxLinkBytes) {
    Log::Warning("[DeepLinks] A link from another start of the app is too long; refused");
  } else {
    std::string link = text.substr(0, end);
    if (link.empty()) {
      // A probe of whether this app is alive; nothing to hand over.
    } else if (!DeepLinks::IsAppLink(link)) {
      Log::Warning("[DeepLinks] A link from another start of the app is not one of the app's; refused");
    } else if (DeepLinks::Open(std::move(link))) {
      Log::Info("[DeepLinks] Took a link from another start of the app");
      ok = true;
    }
  }
  const char* reply = ok ? kOk : kRefused;
  // Time-out 0 keeps a slow sender from holding up Poll; a probe may have left already, so the
  // result is ignored.
  SendAll(pending.fd, reply, std::strlen(reply), 0);
  text = reply;  // tells Poll what was answered
}

DeepLinkDelivery DeepLinkSocket::Send(const std::string& path, const std::string& link, int replyTimeoutMs) {
  sockaddr_un address;
  std::string why;
  // No app can listen where no socket fits.
  if (!MakeAddress(path, &address, &why)) return DeepLinkDelivery::NoRunningApp;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    Log::Warning("[DeepLinks] " + Errno("socket"));
    return DeepLinkDelivery::Failed;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    const int e = errno;
    ::close(fd);
    // No file, or a file with no listener behind it, means no app; the second case is what lets
    // Listen replace a crashed app's socket.
    return (e == ENOENT || e == ECONNREFUSED) ? DeepLinkDelivery::NoRunningApp : DeepLinkDelivery::Failed;
  }
  // A probe (empty link) only asks whether someone listens.
  if (link.empty() && replyTimeoutMs <= 0) {
    ::close(fd);
    return DeepLinkDelivery::Delivered;
  }
  const std::string line = link + "\n";
  if (!SendAll(fd, line.data(), line.size(), replyTimeoutMs)) {
    ::close(fd);
    return DeepLinkDelivery::Failed;
  }
  ::shutdown(fd, SHUT_WR);

  std::string reply;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(replyTimeoutMs);
  while (reply.find('\n') == std::string::npos && reply.size() < 32) {
    // Worked out anew each round so that all rounds share one deadline: of 500 ms, 200 spent leave
    // 300 for the next poll.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char chunk[32];
    const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    reply.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  // Only a complete line counts. Failed after a time-out does not prove the link was dropped, as
  // the listener may still read and open it.
  if (reply == kOk) return DeepLinkDelivery::Delivered;
  if (reply == kRefused) return DeepLinkDelivery::Refused;
  return DeepLinkDelivery::Failed;
}

DeepLinkDelivery DeepLinkSocket::HandOverLaunchLink(const std::string& path, int replyTimeoutMs) {
  // A copy: once delivered, the link may come back to this very process.
  const std::string link = DeepLinks::absoluteURL();
  // With no link to pass on, the answer is the same as when no app is running.
  if (link.empty()) return DeepLinkDelivery::NoRunningApp;
  return Send(path, link, replyTimeoutMs);
}

}  // namespace eng
