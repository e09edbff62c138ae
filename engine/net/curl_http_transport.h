// The real network behind the HTTP client: libcurl's multi interface, stepped
// once a frame (as far as its sockets are ready) so no transfer ever blocks
// the game.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/net/http_transport.h"

namespace eng {

// Runs every transfer of one client on one curl multi handle. Main thread only.
// Peer and host TLS verification are always on; only http and https are
// spoken, also on redirects.
class CurlHttpTransport : public HttpTransport {
 public:
  CurlHttpTransport();
  // Stops every running transfer; none is reported.
  ~CurlHttpTransport() override;

  void Start(TransferId id, const HttpRequest& request, const HttpOptions& options) override;
  void Cancel(TransferId id) override;
  void Poll(std::vector<Finished>& finished) override;

 private:
  struct Transfer;
  // Steps of the transfer set one Poll() may take while sockets are ready.
  static constexpr int kStepsPerPoll = 8;

  // Moves the transfers curl has ended into `finished`.
  void CollectFinished(std::vector<Finished>& finished);

  CURLM* mMulti = nullptr;
  std::unordered_map<TransferId, std::unique_ptr<Transfer>> mTransfers;
  // Transfers that failed to start; reported by the next Poll().
  std::vector<Finished> mFailedToStart;
};

}  // namespace eng
