// The game's HTTP client: requests go out at once, answers are handed back on
// the main thread during a later frame, and nothing ever blocks the frame.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/async_operation.h"
#include "engine/net/http_request.h"
#include "engine/net/http_transport.h"

namespace eng {

class HttpClient;

// Called once with the outcome of a request, on the main thread, from Pump().
using HttpCallback = std::function<void(const HttpResponse&)>;

// One request, in flight or done. Created only by HttpClient::Send(); shared
// by the client (while in flight) and whoever holds the pointer, so dropping
// every pointer does not cancel it. A routine can `co_await` it. Main thread
// only.
class HttpOperation : public AsyncOperation, public std::enable_shared_from_this<HttpOperation> {
 public:
  HttpOperation(const HttpOperation&) = delete;
  HttpOperation& operator=(const HttpOperation&) = delete;

  // The outcome. Meaningful once isDone(); an empty response before.
  const HttpResponse& response() const { return mResponse; }
  // True when Abort() ended the request.
  bool isAborted() const { return mAborted; }

  // Cancels the request if it is still in flight: the transfer stops, the
  // operation is done at once with the network error "Request aborted", and
  // its callback never runs. Does nothing once done. Safe after the client
  // is gone.
  void Abort();
  // A routine waiting for this request was stopped: the request is aborted.
  void OnAbandoned() override { Abort(); }

 private:
  friend class HttpClient;
  HttpOperation(HttpClient* client, HttpTransport::TransferId id) : mClient(client), mId(id) {}
  void Finish(HttpResponse response);

  HttpClient* mClient;  // cleared when done; the client clears it before it dies
  HttpTransport::TransferId mId;
  HttpResponse mResponse;
  bool mAborted = false;
};

// Sends requests and completes them from Pump(). Main thread only; not
// copyable. The URL (http or https, with a host) and the headers (no line
// breaks) are checked before anything is sent; a refused request completes on
// the next Pump() with `invalidRequest` set.
class HttpClient {
 public:
  using Options = HttpOptions;

  // A client on the real network (libcurl).
  explicit HttpClient(Options options = {});
  // A client on the given transport (tests pass a FakeHttpTransport).
  explicit HttpClient(std::unique_ptr<HttpTransport> transport, Options options = {});
  // Aborts every request still in flight (no callbacks run).
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts `request` and returns at once; never completes it, nor calls
  // `callback`, inside this call, whatever the request holds. The callback
  // (may be empty) runs once from a later Pump() unless the operation is
  // aborted. Never returns null.
  std::shared_ptr<HttpOperation> Send(const HttpRequest& request, HttpCallback callback = {});

  // Called once a frame: advances transfers without blocking, then completes
  // the finished ones and runs their callbacks. Callbacks may Send() and
  // Abort(), but must not destroy this client; a Pump() from inside a callback
  // does nothing.
  void Pump();

  // Requests sent and not yet completed or aborted.
  std::size_t inFlightCount() const { return mInFlight.size(); }

  const Options& options() const { return mOptions; }
  // Applies to requests sent afterwards.
  void SetOptions(const Options& options) { mOptions = options; }

  // The application/x-www-form-urlencoded text of `fields`, in their order:
  // "name=value" pairs joined by '&'. A-Z a-z 0-9 - . _ ~ are kept, a space
  // becomes '+', every other byte (UTF-8 bytes too) becomes %XX (upper case).
  static std::string EncodeForm(const std::vector<FormField>& fields);

  // Why `request` must not be sent (an `invalidRequest` response), or nothing
  // when it may go out.
  static std::optional<HttpResponse> Check(const HttpRequest& request);

 private:
  friend class HttpOperation;
  struct Pending {
    std::shared_ptr<HttpOperation> operation;
    HttpCallback callback;
  };

  void Abort(HttpTransport::TransferId id);

  std::unique_ptr<HttpTransport> mTransport;
  Options mOptions;
  HttpTransport::TransferId mNextId = 0;
  std::unordered_map<HttpTransport::TransferId, Pending> mInFlight;
  std::vector<HttpTransport::Finished> mRefused;   // completed by the next Pump()
  std::vector<HttpTransport::Finished> mFinished;  // reused by every Pump()
  bool mPumping = false;
};

}  // namespace eng
