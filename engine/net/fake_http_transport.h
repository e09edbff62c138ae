// A transport for tests: it records what the game sent and answers from a
// script on a later Pump, so no test needs the network to see client logic.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "engine/net/http_transport.h"

namespace eng {

// Answers requests with scripted responses. Main thread only. A request is
// answered by the first Poll() after it started for which an answer exists:
// the responder, when set, is asked first; otherwise queued replies are used
// in the order they were queued, one per request, oldest request first. A
// request without an answer stays in flight.
class FakeHttpTransport : public HttpTransport {
 public:
  struct Received {
    TransferId id;
    HttpRequest request;
    HttpOptions options;
  };
  // Returns the answer for a request, or nothing to leave it in flight.
  using Responder = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

  // Queues the answer for the next unanswered request.
  void QueueReply(HttpResponse response) { mReplies.push_back(std::move(response)); }
  void SetResponder(Responder responder) { mResponder = std::move(responder); }

  // Every request started, in order (cancelled ones too).
  const std::vector<Received>& requests() const { return mReceived; }
  // Ids of transfers cancelled while still unanswered.
  const std::vector<TransferId>& cancelled() const { return mCancelled; }
  // How many Start() calls have not been answered or cancelled.
  std::size_t unansweredCount() const { return mUnanswered.size(); }

  void Start(TransferId id, const HttpRequest& request, const HttpOptions& options) override;
  void Cancel(TransferId id) override;
  void Poll(std::vector<Finished>& finished) override;

 private:
  std::vector<Received> mReceived;
  std::vector<TransferId> mCancelled;
  std::deque<HttpResponse> mReplies;
  Responder mResponder;
  std::vector<std::size_t> mUnanswered;  // indexes into mReceived, oldest first
};

}  // namespace eng
