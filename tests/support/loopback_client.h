// Timeouts for the HTTP clients that tests point at a server on loopback: a
// machine busy with builds can take seconds to answer, and a test must then
// be slow, never red.
#pragma once

#include <httplib.h>

namespace test {

inline void GenerousTimeouts(httplib::Client& client) {
  constexpr int kSeconds = 60;
  client.set_connection_timeout(kSeconds, 0);
  client.set_read_timeout(kSeconds, 0);
  client.set_write_timeout(kSeconds, 0);
}

}  // namespace test
