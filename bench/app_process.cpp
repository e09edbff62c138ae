// Whole-program figures, each from real processes: the game from exec to its
// first screen on show (headless, and in a window where a display exists),
// the CPU an idle screen costs over 10 s and the peak resident memory, and
// a bounded load test of the stand-in backend on loopback. Windows go to the
// display in $DISPLAY, or to an Xvfb started for the run when there is none.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/backend_process.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// An Xvfb of our own when no display is set; empty when none can be had.
class DisplayServer {
 public:
  // The one shared by runs that take turns.
  static DisplayServer& Get() {
    static DisplayServer server;
    return server;
  }
  // A display of its own (`fresh`): without a window manager the pointer
  // decides focus, and the game runs no frames while unfocused, so windows
  // that run side by side each get a server.
  explicit DisplayServer(bool fresh) : DisplayServer(fresh ? "" : std::getenv("DISPLAY")) {}
  const std::string& name() const { return mName; }
  ~DisplayServer() {
    if (mPid > 0) {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
  }

 private:
  DisplayServer() : DisplayServer(std::getenv("DISPLAY")) {}
  explicit DisplayServer(const char* display) {
    if (display && *display) {
      mName = display;
      return;
    }
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    mPid = fork();
    if (mPid == 0) {
      close(fds[0]);
      const int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char buf[32] = {};
    if (poll(&p, 1, 10000) > 0 && read(fds[0], buf, sizeof buf - 1) > 0) mName = ":" + std::string(buf, std::strcspn(buf, "\n"));
    close(fds[0]);
  }
  std::string mName;
  pid_t mPid = -1;
};

// The game as a child process with its log on a pipe.
class GameProcess {
 public:
  GameProcess(const std::string& backendUrl, const std::string& dataDir, bool window,
              const std::vector<std::string>& extra = {}, const DisplayServer* display = nullptr) {
    const std::string displayName = (display ? *display : DisplayServer::Get()).name();
    int fds[2];
    if (pipe(fds) != 0) return;
    started = Clock::now();
    mPid = fork();
    if (mPid == 0) {
      close(fds[0]);
      dup2(fds[1], STDERR_FILENO);
      const int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, STDOUT_FILENO);
      if (window) {
        setenv("DISPLAY", displayName.c_str(), 1);
      } else {
        unsetenv("DISPLAY");
      }
      std::vector<std::string> args = {TOVALIN_APP_BIN, "--data-dir", dataDir, "--backend", backendUrl};
      if (!window) args.push_back("--headless");
      args.insert(args.end(), extra.begin(), extra.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(TOVALIN_APP_BIN, argv.data());
      _exit(127);
    }
    close(fds[1]);
    mLog = fds[0];
    fcntl(mLog, F_SETFL, O_NONBLOCK);
  }
  ~GameProcess() { Stop(); }

  // Reads the log until a line holds `text`; the time it arrived, or nothing
  // after `timeout` seconds.
  std::optional<Clock::time_point> WaitFor(const std::string& text, double timeout = 60) {
    const auto end = Clock::now() + std::chrono::duration<double>(timeout);
    for (;;) {
      size_t nl;
      while ((nl = mBuffer.find('\n')) != std::string::npos) {
        const std::string line = mBuffer.substr(0, nl);
        mBuffer.erase(0, nl + 1);
        if (line.find(text) != std::string::npos) return mLastRead;
      }
      const auto now = Clock::now();
      if (now >= end || mLog < 0) return std::nullopt;
      pollfd p{mLog, POLLIN, 0};
      const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count()) + 1;
      if (poll(&p, 1, ms) <= 0) continue;
      char buf[65536];
      const ssize_t n = read(mLog, buf, sizeof buf);
      mLastRead = Clock::now();
      if (n > 0) {
        mBuffer.append(buf, static_cast<size_t>(n));
      } else if (n == 0) {
        close(mLog);
        mLog = -1;
      }
    }
  }
  // Keeps the pipe from filling while the game runs on.
  void Drain() { WaitFor("\x01 never", 0); }

  // User plus system CPU seconds so far.
  double CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(mPid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::stod(field);
      if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // Peak resident memory so far, in MB.
  double PeakMb() const {
    std::ifstream in("/proc/" + std::to_string(mPid) + "/status");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
  }
  void Stop() {
    if (mPid <= 0) return;
    kill(mPid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500 && waitpid(mPid, &status, WNOHANG) == 0; ++i) {
      Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (waitpid(mPid, &status, WNOHANG) == 0) {
      kill(mPid, SIGKILL);
      waitpid(mPid, &status, 0);
    }
    mPid = -1;
    if (mLog >= 0) close(mLog);
    mLog = -1;
  }
  Clock::time_point started;

 private:
  pid_t mPid = -1;
  int mLog = -1;
  std::string mBuffer;
  Clock::time_point mLastRead;
};

std::unique_ptr<test::BackendProcess> StartBackend(const test::TempFolder& folder, const std::string& phase) {
  return std::make_unique<test::BackendProcess>(std::vector<std::string>{
      "--port", "0", "--state", folder / "backend.json", "--phase", phase, "--log", folder / "backend.log"});
}

bool WindowPossible(benchmark::State& state) {
  if (!DisplayServer::Get().name().empty()) return true;
  state.SkipWithError("no display and no Xvfb");
  return false;
}

// Exec to the first screen on show, the backend up.
void StartUp(benchmark::State& state, bool window) {
  if (window && !WindowPossible(state)) return;
  test::TempFolder folder;
  auto backend = StartBackend(folder, "pregame");
  std::vector<double> times;
  int run = 0;
  for (auto _ : state) {
    GameProcess game(backend->baseUrl(), folder / ("data" + std::to_string(run++)), window);
    const auto shown = game.WaitFor("[tovalin] First screen shown");
    if (!shown) {
      state.SkipWithError("the first screen was never shown");
      break;
    }
    const double s = Seconds(*shown - game.started);
    times.push_back(s * 1000);
    state.SetIterationTime(s);
  }
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["min_ms"] = times.front();
  state.counters["max_ms"] = times.back();
}
void BM_StartUpHeadless(benchmark::State& state) { StartUp(state, false); }
void BM_StartUpWindow(benchmark::State& state) { StartUp(state, true); }
BENCHMARK(BM_StartUpHeadless)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpWindow)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// An idle screen: the share of one core the game takes over 10 s once the
// screen has settled, and its peak resident memory. Each screen in each mode
// is its own process; they run side by side so the whole takes ~15 s.
void BM_IdleScreens(benchmark::State& state) {
  struct Run {
    std::string name;
    std::string phase;
    std::string screen;
    bool window;
  };
  std::vector<Run> runs = {{"login", "pregame", "", false},   {"menu", "pregame", "MainMenu", false},
                           {"lobby", "lobby", "Lobby", false}, {"login", "pregame", "", true},
                           {"menu", "pregame", "MainMenu", true}, {"lobby", "lobby", "Lobby", true}};
  const bool windows = !DisplayServer::Get().name().empty();
  for (auto _ : state) {
    test::TempFolder folder;
    auto pregame = StartBackend(folder, "pregame");
    test::TempFolder lobbyFolder;
    auto lobby = StartBackend(lobbyFolder, "lobby");
    std::vector<std::unique_ptr<GameProcess>> games;
    std::vector<std::unique_ptr<DisplayServer>> displays;
    std::vector<Run> started;
    for (size_t i = 0; i < runs.size(); ++i) {
      const Run& r = runs[i];
      if (r.window && !windows) continue;
      std::vector<std::string> extra;
      if (!r.screen.empty()) extra = {"--open-screen", r.screen};
      auto& backend = r.phase == "lobby" ? lobby : pregame;
      const DisplayServer* display = nullptr;
      if (r.window) {
        displays.push_back(std::make_unique<DisplayServer>(std::getenv("DISPLAY") == nullptr));
        display = displays.back().get();
      }
      games.push_back(std::make_unique<GameProcess>(backend->baseUrl(), folder / ("data" + std::to_string(i)),
                                                    r.window, extra, display));
      started.push_back(r);
    }
    std::vector<bool> ready(games.size(), false);
    for (size_t i = 0; i < games.size(); ++i) {
      const std::string wanted = started[i].screen.empty() ? "Loaded state: LoginScreen" : "Loaded state: " + started[i].screen;
      ready[i] = games[i]->WaitFor(wanted).has_value();
    }
    // Let the opening animations end.
    const auto settle = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < settle) {
      for (auto& g : games) g->Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<double> cpu0;
    for (auto& g : games) cpu0.push_back(g->CpuSeconds());
    const auto t0 = Clock::now();
    while (Clock::now() < t0 + std::chrono::seconds(10)) {
      for (auto& g : games) g->Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const double wall = Seconds(Clock::now() - t0);
    for (size_t i = 0; i < games.size(); ++i) {
      const std::string key = started[i].name + (started[i].window ? "_window" : "_headless");
      state.counters[key + "_core_pct"] = ready[i] ? (games[i]->CpuSeconds() - cpu0[i]) / wall * 100 : -1;
      state.counters[key + "_peak_mb"] = games[i]->PeakMb();
    }
    for (auto& g : games) g->Stop();
  }
}
BENCHMARK(BM_IdleScreens)->Iterations(1)->Unit(benchmark::kSecond);

// The stand-in backend under load on loopback: 4000 sign-ups, then every
// client alternating a read ("player") and a state change ("event/sync")
// on its own kept-alive connection. Bounded in count and time.
void BM_BackendLoad(benchmark::State& state) {
  constexpr int kClients = 8;
  constexpr int kPlayers = 4000;
  constexpr int kRequestsPerClient = 500;
  for (auto _ : state) {
    test::TempFolder folder;
    auto backend = StartBackend(folder, "live");
    const int port = backend->port();
    std::vector<std::vector<std::string>> tokens(kClients);
    std::atomic<int> failures{0};
    auto post = [&failures](httplib::Client& c, const std::string& path, const json& payload) -> json {
      auto res = c.Post("/v1/" + path, httplib::Params{{"requestname", path}, {"json", payload.dump()}});
      if (!res || res->status != 200) {
        ++failures;
        return json::object();
      }
      json envelope = json::parse(res->body, nullptr, false);
      if (!envelope.is_object() || envelope.value("error", "") != "") ++failures;
      return envelope.is_object() ? json::parse(envelope.value("result", "{}"), nullptr, false) : json::object();
    };
    auto client = [port] {
      auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
      c->set_keep_alive(true);
      // As the game's HTTP client does; without it each request waits for a delayed ACK.
      c->set_tcp_nodelay(true);
      c->set_connection_timeout(10);
      c->set_read_timeout(30);
      return c;
    };
    const auto signUpStart = Clock::now();
    {
      std::vector<std::thread> threads;
      for (int t = 0; t < kClients; ++t) {
        threads.emplace_back([&, t] {
          auto c = client();
          for (int i = t; i < kPlayers; i += kClients) {
            const std::string name = "load" + std::to_string(i);
            json r = post(*c, "player/create", {{"username", name}, {"phone_number", "555"}, {"email", name + "@x.io"}});
            if (r.is_object() && r.contains("token")) tokens[t].push_back(r["token"]);
          }
        });
      }
      for (auto& th : threads) th.join();
    }
    const double signUpSeconds = Seconds(Clock::now() - signUpStart);
    std::vector<std::vector<double>> latencies(kClients);
    const auto start = Clock::now();
    {
      std::vector<std::thread> threads;
      for (int t = 0; t < kClients; ++t) {
        threads.emplace_back([&, t] {
          auto c = client();
          if (tokens[t].empty()) return;
          for (int i = 0; i < kRequestsPerClient; ++i) {
            const std::string& token = tokens[t][static_cast<size_t>(i) % tokens[t].size()];
            const auto t0 = Clock::now();
            if (i % 2 == 0) {
              post(*c, "player", {{"token", token}});
            } else {
              post(*c, "event/sync", {{"token", token}, {"offset", 0.5}, {"serverTime", "2027-01-01T00:00:00Z"},
                                      {"time", "1/1/2027 0:00:00 AM"}});
            }
            latencies[t].push_back(Seconds(Clock::now() - t0) * 1000);
          }
        });
      }
      for (auto& th : threads) th.join();
    }
    const double seconds = Seconds(Clock::now() - start);
    // One client alone, the game's case: its own kept-alive connection.
    std::vector<double> single;
    {
      auto c = client();
      for (int i = 0; i < kRequestsPerClient && !tokens[0].empty(); ++i) {
        const std::string& token = tokens[0][static_cast<size_t>(i) % tokens[0].size()];
        const auto t0 = Clock::now();
        if (i % 2 == 0) {
          post(*c, "player", {{"token", token}});
        } else {
          post(*c, "event/sync", {{"token", token}, {"offset", 0.5}, {"serverTime", "2027-01-01T00:00:00Z"},
                                  {"time", "1/1/2027 0:00:00 AM"}});
        }
        single.push_back(Seconds(Clock::now() - t0) * 1000);
      }
    }
    std::sort(single.begin(), single.end());
    if (!single.empty()) state.counters["single_median_ms"] = single[single.size() / 2];
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    if (all.empty()) {
      state.SkipWithError("no request went through");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["median_ms"] = all[all.size() / 2];
    state.counters["p99_ms"] = all[all.size() * 99 / 100];
    state.counters["requests_per_s"] = static_cast<double>(all.size()) / seconds;
    state.counters["signups_per_s"] = kPlayers / signUpSeconds;
    state.counters["failures"] = failures.load();
  }
}
BENCHMARK(BM_BackendLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
