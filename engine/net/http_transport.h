// The part of the HTTP client that moves bytes, kept behind an interface so
// tests can answer requests from a script instead of the network.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/net/http_request.h"

namespace eng {

// Carries checked requests and reports how they ended. Owned and driven by one
// HttpClient on the main thread; never reports anything from inside Start().
class HttpTransport {
 public:
  using TransferId = std::uint64_t;

  struct Finished {
    TransferId id;
    HttpResponse response;
  };

  HttpTransport() = default;
  virtual ~HttpTransport() = default;
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  // Begins a transfer of `request`, whose URL and headers are already checked.
  // `id` is new and unique. Must not block; a transfer that cannot even start
  // is reported as finished (with an error) by a later Poll().
  virtual void Start(TransferId id, const HttpRequest& request, const HttpOptions& options) = 0;

  // Stops transfer `id` if it is still running; afterwards Poll() never
  // reports it. Unknown or finished ids are ignored.
  virtual void Cancel(TransferId id) = 0;

  // Advances running transfers without blocking and appends those that ended
  // since the last call to `finished`, each exactly once.
  virtual void Poll(std::vector<Finished>& finished) = 0;
};

}  // namespace eng
