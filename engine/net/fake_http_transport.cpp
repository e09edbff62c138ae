// Scripted answers for the HTTP client's tests.
#include "engine/net/fake_http_transport.h"

#include <algorithm>
#include <utility>

namespace eng {

void FakeHttpTransport::Start(TransferId id, const HttpRequest& request, const HttpOptions& options) {
  mReceived.push_back({id, request, options});
  // An index rather than a pointer, since mReceived may reallocate as it grows. Its entries are
  // not removed, so the index stays right.
  mUnanswered.push_back(mReceived.size() - 1);
}

// An id already answered, already cancelled or unknown is ignored and not recorded.
void FakeHttpTransport::Cancel(TransferId id) {
  const auto it = std::find_if(mUnanswered.begin(), mUnanswered.end(),
                               [&](std::size_t index) { return mReceived[index].id == id; });
  if (it == mUnanswered.end()) return;
  mUnanswered.erase(it);
  mCancelled.push_back(id);
}

// With one queued reply and requests 1 and 2 waiting, 1 takes the reply and 2 goes to `still`,
// keeping its place for the next Poll().
void FakeHttpTransport::Poll(std::vector<Finished>& finished) {
  std::vector<std::size_t> still;
  for (const std::size_t index : mUnanswered) {
    std::optional<HttpResponse> answer;
    if (mResponder) answer = mResponder(mReceived[index].request);
    // A reply is taken from the queue only when the responder gave nothing.
    if (!answer && !mReplies.empty()) {
      answer = std::move(mReplies.front());
      mReplies.pop_front();
    }
    if (answer) {
      finished.push_back({mReceived[index].id, std::move(*answer)});
    } else {
      still.push_back(index);
    }
  }
  mUnanswered = std::move(still);
}

}  // namespace eng
