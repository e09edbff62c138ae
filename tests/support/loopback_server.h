// A cpp-httplib server on 127.0.0.1 for tests, on a free port.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "support/wait.h"

namespace test {

// A cpp-httplib server on 127.0.0.1 and a free port, stopped when the test ends.
class LoopbackServer {
 public:
  explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
    routes(mServer);
    mPort = mServer.bind_to_any_port("127.0.0.1");
    mThread = std::thread([this] { mServer.listen_after_bind(); });
    test::WaitFor([this] { return mServer.is_running(); }, nullptr);
  }
  ~LoopbackServer() {
    mServer.stop();
    mThread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }
  bool running() const { return mPort > 0 && mServer.is_running(); }

 private:
  httplib::Server mServer;
  int mPort = -1;
  std::thread mThread;
};

}  // namespace test
