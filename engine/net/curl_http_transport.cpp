// Transfers on libcurl: one easy handle per request, all on one multi handle
// that the frame steps without waiting.
#include "engine/net/curl_http_transport.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "engine/net/http_client.h"
#include "engine/base/log.h"

namespace eng {
namespace {

// libcurl wants one global set-up before the first handle; later clients share it.
bool EnsureCurlInitialized() {
  static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return initialized;
}

std::string_view TrimLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

struct CurlHttpTransport::Transfer {
  TransferId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  curl_mime* mime = nullptr;
  std::string postBody;  // curl reads the url-encoded body from here while it sends
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  std::string body;
  std::string statusLine;
  std::vector<HttpHeader> responseHeaders;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (self->maxBytes != 0 && self->body.size() + bytes > self->maxBytes) {
      self->tooLarge = true;
      return 0;  // makes curl stop with a write error
    }
    self->body.append(data, bytes);
    return bytes;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string_view line = TrimLineEnd(std::string_view(data, bytes));
    if (line.starts_with("HTTP/")) {
      // A new answer begins (after a redirect or a 100 Continue): keep only the last one's headers.
      self->statusLine = std::string(TrimSpaces(line));
      self->responseHeaders.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      self->responseHeaders.push_back(
          {std::string(TrimSpaces(line.substr(0, colon))), std::string(TrimSpaces(line.substr(colon + 1)))});
    }
    return bytes;
  }

  // Sets every option of the transfer; false (with `why`) when curl refused one.
  bool Configure(const HttpRequest& request, const HttpOptions& options, std::string& why) {
    bool good = true;
    auto set = [&good](CURLcode code) { good = good && code == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_PRIVATE, this));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer));
    set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, this));
    set(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader));
    set(curl_easy_setopt(easy, CURLOPT_HEADERDATA, this));
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds));
    set(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedLimitBytes));
    set(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options.lowSpeedTimeSeconds));
    // Without this, aborting a request still looking up its host waits for the
    // lookup thread and stalls the frame. Older curl lacks it; that is no failure.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    maxBytes = options.maxResponseBytes;
    if (!good) {
      why = "curl refused a transfer option";
      return false;
    }

    for (const auto& h : request.headers) {
      // "Name;" is curl's way to send a header with an empty value.
      const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
      curl_slist* grown = curl_slist_append(headers, line.c_str());
      if (grown == nullptr) {
        why = "out of memory for headers";
        return false;
      }
      headers = grown;
    }

    if (request.method == HttpMethod::Get) {
      set(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
    } else {
      // Waiting for "100 Continue" costs a round trip, and some servers never send it.
      curl_slist* grown = curl_slist_append(headers, "Expect:");
      if (grown == nullptr) {
        why = "out of memory for headers";
        return false;
      }
      headers = grown;
      switch (request.body) {
        case HttpBodyKind::None:
        case HttpBodyKind::UrlForm:
          if (request.body == HttpBodyKind::UrlForm) postBody = HttpClient::EncodeForm(request.fields);
          set(curl_easy_setopt(easy, CURLOPT_POST, 1L));
          set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody.size())));
          set(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postBody.c_str()));
          break;
        case HttpBodyKind::Multipart:
          if (!BuildMime(request, why)) return false;
          set(curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime));
          break;
      }
    }
    if (headers != nullptr) set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers));
    if (!good) why = "curl refused the request body or headers";
    return good;
  }

  bool BuildMime(const HttpRequest& request, std::string& why) {
    mime = curl_mime_init(easy);
    if (mime == nullptr) {
      why = "could not create the multipart body";
      return false;
    }
    bool good = true;
    auto set = [&good](CURLcode code) { good = good && code == CURLE_OK; };
    for (const auto& field : request.fields) {
      curl_mimepart* part = curl_mime_addpart(mime);
      if (part == nullptr) {
        good = false;
        break;
      }
      set(curl_mime_name(part, field.name.c_str()));
      set(curl_mime_data(part, field.value.data(), field.value.size()));
    }
    for (const auto& file : request.files) {
      curl_mimepart* part = curl_mime_addpart(mime);
      if (part == nullptr) {
        good = false;
        break;
      }
      set(curl_mime_name(part, file.name.c_str()));
      set(curl_mime_filename(part, file.filename.c_str()));
      if (!file.contentType.empty()) set(curl_mime_type(part, file.contentType.c_str()));
      set(curl_mime_data(part, file.bytes.data(), file.bytes.size()));
    }
    if (!good) why = "could not build the multipart body";
    return good;
  }

  HttpResponse Result(CURLcode code) {
    if (tooLarge) {
      return HttpResponse::NetworkFailure("Response too large",
                                          "the answer passed " + std::to_string(maxBytes) + " bytes");
    }
    if (code != CURLE_OK) {
      std::string detail = errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string();
      return HttpResponse::NetworkFailure(curl_easy_strerror(code), std::move(detail));
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse response = HttpResponse::FromStatus(static_cast<int>(status), std::move(body), statusLine);
    response.headers = std::move(responseHeaders);
    return response;
  }
};

CurlHttpTransport::CurlHttpTransport() {
  if (!EnsureCurlInitialized()) {
    Log::Error("[Http] curl could not be initialised; every request will fail");
    return;
  }
  mMulti = curl_multi_init();
  if (mMulti == nullptr) Log::Error("[Http] curl could not create a transfer set; every request will fail");
}

CurlHttpTransport::~CurlHttpTransport() {
  for (auto& [id, transfer] : mTransfers) {
    curl_multi_remove_handle(mMulti, transfer->easy);
  }
  mTransfers.clear();
  if (mMulti != nullptr) curl_multi_cleanup(mMulti);
}

void CurlHttpTransport::Start(TransferId id, const HttpRequest& request, const HttpOptions& options) {
  auto fail = [&](std::string detail) {
    mFailedToStart.push_back({id, HttpResponse::NetworkFailure("Failed to start the request", std::move(detail))});
  };
  if (mMulti == nullptr) {
    fail("curl is not available");
    return;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->easy = curl_easy_init();
  if (transfer->easy == nullptr) {
    fail("curl could not create a transfer");
    return;
  }
  std::string why;
  if (!transfer->Configure(request, options, why)) {
    fail(std::move(why));
    return;
  }
  if (curl_multi_add_handle(mMulti, transfer->easy) != CURLM_OK) {
    fail("curl could not queue the transfer");
    return;
  }
  mTransfers.emplace(id, std::move(transfer));
  // Connecting (or, on a kept-alive connection, sending) begins now rather
  // than at the next frame's step; what ends here is reported by Poll().
  int running = 0;
  curl_multi_perform(mMulti, &running);
}

void CurlHttpTransport::Cancel(TransferId id) {
  if (auto it = mTransfers.find(id); it != mTransfers.end()) {
    curl_multi_remove_handle(mMulti, it->second->easy);
    mTransfers.erase(it);
    return;
  }
  std::erase_if(mFailedToStart, [id](const Finished& f) { return f.id == id; });
}

void CurlHttpTransport::Poll(std::vector<Finished>& finished) {
  for (auto& failed : mFailedToStart) finished.push_back(std::move(failed));
  mFailedToStart.clear();
  if (mMulti == nullptr || mTransfers.empty()) return;

  // A transfer takes several steps (connect, send, read); while a socket is
  // ready the next one runs in this same call, so a request whose answer is
  // already there ends now instead of a frame or two later. Never waits: the
  // readiness check has no time-out, and the rounds are bounded.
  for (int round = 0; round < kStepsPerPoll; ++round) {
    int running = 0;
    curl_multi_perform(mMulti, &running);
    CollectFinished(finished);
    if (running == 0 || mTransfers.empty()) break;
    int ready = 0;
    if (curl_multi_wait(mMulti, nullptr, 0, 0, &ready) != CURLM_OK || ready == 0) break;
  }
}

void CurlHttpTransport::CollectFinished(std::vector<Finished>& finished) {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(mMulti, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;
    char* priv = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
    auto* transfer = reinterpret_cast<Transfer*>(priv);
    curl_multi_remove_handle(mMulti, easy);
    if (transfer == nullptr) continue;
    const TransferId id = transfer->id;
    finished.push_back({id, transfer->Result(code)});
    mTransfers.erase(id);
  }
}

}  // namespace eng
