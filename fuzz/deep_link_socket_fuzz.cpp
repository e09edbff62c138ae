// The socket a second start of the game hands its link to: whatever a
// sender writes is taken, refused or dropped, never read past its bounds.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "engine/platform/deep_link_socket.h"
#include "engine/platform/deep_links.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::UseOwnDataFolder();
  static eng::DeepLinkSocket socket = [] {
    eng::DeepLinks::RegisterAppScheme("kesk2");
    return eng::DeepLinkSocket();
  }();
  static const bool listening = socket.Listen(fuzz::DataFolder() + "/fuzz.sock");
  if (!listening) return 0;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket.path();
  std::memcpy(address.sun_path, path.c_str(), std::min(path.size() + 1, sizeof(address.sun_path) - 1));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    size_t sent = 0;
    while (sent < size) {
      const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
      socket.Poll();
    }
    ::shutdown(fd, SHUT_WR);
    for (int i = 0; i < 4; ++i) socket.Poll();
  }
  ::close(fd);
  return 0;
}
