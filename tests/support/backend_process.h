// Runs the stand-in backend binary as a child process for a test: started on
// a free loopback port, killed and reaped when the object goes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace test {

inline const char* const kPortPrefix = "listening on 127.0.0.1:";

class BackendProcess {
 public:
  explicit BackendProcess(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(TOVALIN_BACKEND_BIN));
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(TOVALIN_BACKEND_BIN, argv.data());
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
    port_ = ReadPort();
  }
  ~BackendProcess() { Stop(); }
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // The API base address the client is pointed at.
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1/"; }
  std::string rootUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // SIGTERM and reap; returns the exit status, or -1 when the process had to be killed.
  int Stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        close(out_);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    close(out_);
    return -1;
  }

 private:
  // The first stdout line names the port; a busy machine may take a while.
  int ReadPort() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(out_, &c, 1) != 1) return 0;
      if (c == '\n') break;
      line += c;
    }
    if (line.rfind(kPortPrefix, 0) != 0) return 0;
    return std::atoi(line.c_str() + std::char_traits<char>::length(kPortPrefix));
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
};

}  // namespace test
