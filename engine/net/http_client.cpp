// Request checks, form encoding and the hand-back of finished transfers to
// their operations and callbacks.
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <string_view>
#include <utility>

#include "engine/net/curl_http_transport.h"

namespace eng {
namespace {

const char kHex[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Encodes byte by byte, so UTF-8 characters become several escapes: "a b&é" gives "a+b%26%C3%A9".
void AppendFormEncoded(std::string& out, std::string_view text) {
  for (const char ch : text) {
    // Without the unsigned cast, bytes from 0x80 up could be negative where char is signed, and `c
    // >> 4` would index before kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
}

// Characters allowed in a header name (the HTTP "token" set).
bool IsTokenChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool HasLineBreakOrNul(std::string_view text) {
  // The length 3 is given explicitly because a view built from the bare literal would end at the
  // NUL and leave it out of the search.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A text fit for a log line: control bytes shown as \r, \n or \xNN.
std::string Printable(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

// curl forgives "http:/host" and "http:///host"; a URL the game builds wrong
// should fail here rather than reach a host nobody meant.
bool HasAuthority(std::string_view url, std::string_view scheme) {
  const std::size_t start = scheme.size() + 3;
  return url.size() > start && url.substr(scheme.size(), 3) == "://" && url[start] != '/';
}

// Returns the refusal to report, or nothing when the URL may be sent. Control characters are
// tested first, so the later messages can quote the URL as it is.
std::optional<HttpResponse> CheckUrl(const std::string& url) {
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return HttpResponse::Invalid("Invalid URI: control character", Printable(url));
  }
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return HttpResponse::Invalid("Invalid URI: out of memory");
  std::optional<HttpResponse> problem;
  // With flags 0 curl does not guess a missing scheme, so "example.com/x" fails here instead of
  // becoming http.
  if (const CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
    problem = HttpResponse::Invalid(std::string("Invalid URI: ") + curl_url_strerror(rc), url);
  } else {
    char* scheme = nullptr;
    char* host = nullptr;
    const bool hasScheme = curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme != nullptr;
    const bool hasHost = curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host != nullptr &&
                         host[0] != '\0';
    // A string_view must not be built from a null pointer, hence the empty text when there is no
    // scheme.
    const std::string_view schemeText = hasScheme ? scheme : "";
    if (schemeText != "http" && schemeText != "https") {
      problem = HttpResponse::Invalid("Invalid URI: the scheme is not http or https", url);
    } else if (!hasHost || !HasAuthority(url, schemeText)) {
      problem = HttpResponse::Invalid("Invalid URI: no host", url);
    }
    // curl_url_get hands over allocated strings that the caller frees. `schemeText` points into
    // `scheme`, so this must come after its last use; curl_free accepts null.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return problem;
}

}  // namespace

// Does nothing once the operation is done. Otherwise the client drops its entry, and the callback
// with it, so an aborted request completes without its callback being run.
void HttpOperation::Abort() {
  if (isDone()) return;
  const auto keepAlive = shared_from_this();  // the client drops its reference below
  if (mClient != nullptr) mClient->Abort(mId);
  // Set before Finish(), so whatever Complete() sets off already sees the operation as aborted.
  mAborted = true;
  Finish(HttpResponse::NetworkFailure("Request aborted"));
}

void HttpOperation::Finish(HttpResponse response) {
  // A finished operation lets go of its client, so it holds no pointer that could outlive it. The
  // response is stored before Complete() for the same reason of order: it must be in place when
  // completion is seen.
  mClient = nullptr;
  mResponse = std::move(response);
  Complete();
}

HttpClient::HttpClient(Options options) : HttpClient(std::make_unique<CurlHttpTransport>(), options) {}

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport, Options options)
    : mTransport(std::move(transport)), mOptions(options) {}

HttpClient::~HttpClient() {
  // The entries move to a local map, which keeps the operations alive through the loop while
  // mInFlight is empty for anything that runs during it.
  auto inFlight = std::move(mInFlight);
  mInFlight.clear();
  for (auto& [id, pending] : inFlight) {
    mTransport->Cancel(id);
    // Cleared first so that Abort() only finishes the operation and does not call back into this
    // client; the transport was told just above.
    pending.operation->mClient = nullptr;
    pending.operation->Abort();
  }
}

// A refused request also gets an operation and is reported through Pump(), so callers handle
// refusals and network failures the same way and the callback does not run inside Send().
std::shared_ptr<HttpOperation> HttpClient::Send(const HttpRequest& request, HttpCallback callback) {
  const auto id = ++mNextId;
  std::shared_ptr<HttpOperation> operation(new HttpOperation(this, id));
  // Entered before the check, because Pump() drops a result whose id is not in this map.
  mInFlight.emplace(id, Pending{operation, std::move(callback)});
  if (auto refusal = Check(request)) {
    mRefused.push_back({id, std::move(*refusal)});
  } else {
    mTransport->Start(id, request, mOptions);
  }
  return operation;
}

void HttpClient::Pump() {
  // A callback may call Pump() again; the nested call returns at once, since it would change
  // mFinished while the outer loop walks it.
  if (mPumping) return;
  mPumping = true;
  // Refusals from Send() calls made by this Pump's callbacks wait for the next one.
  mFinished.swap(mRefused);
  // Poll() appends, so refusals already swapped in are handed out before network results.
  mTransport->Poll(mFinished);
  for (auto& finished : mFinished) {
    auto it = mInFlight.find(finished.id);
    if (it == mInFlight.end()) continue;  // aborted by an earlier callback of this Pump
    // Moved out and erased before any outside code runs: a callback may Send() or Abort(), which
    // changes the map and could invalidate `it`. The local `pending` also keeps the operation
    // alive until its callback returns.
    Pending pending = std::move(it->second);
    mInFlight.erase(it);
    pending.operation->Finish(std::move(finished.response));
    if (pending.callback) pending.callback(pending.operation->response());
  }
  mFinished.clear();
  mPumping = false;
}

// Covers a request in either place it may wait: the transport, or mRefused. One already in
// mFinished is skipped by Pump() because its map entry is gone.
void HttpClient::Abort(HttpTransport::TransferId id) {
  if (mInFlight.erase(id) == 0) return;
  mTransport->Cancel(id);
  std::erase_if(mRefused, [id](const HttpTransport::Finished& f) { return f.id == id; });
}

std::string HttpClient::EncodeForm(const std::vector<FormField>& fields) {
  std::string out;
  for (const auto& field : fields) {
    // Every field writes at least '=', so `out` is empty only before the first one. Fields a="1 2"
    // and b="" give "a=1+2&b=".
    if (!out.empty()) out += '&';
    AppendFormEncoded(out, field.name);
    out += '=';
    AppendFormEncoded(out, field.value);
  }
  return out;
}

// Returns the first problem found, or nothing when the request may go to the transport.
std::optional<HttpResponse> HttpClient::Check(const HttpRequest& request) {
  if (auto problem = CheckUrl(request.url)) return problem;
  for (const auto& header : request.headers) {
    bool goodName = !header.name.empty();
    for (const char ch : header.name) goodName = goodName && IsTokenChar(static_cast<unsigned char>(ch));
    if (!goodName) {
      return HttpResponse::Invalid("Invalid header name \"" + Printable(header.name) + "\"");
    }
    // A line break would let the value start a header (or a request) of its own.
    if (HasLineBreakOrNul(header.value)) {
      return HttpResponse::Invalid("Invalid header value for \"" + header.name + "\": line breaks are not allowed");
    }
  }
  if (request.method == HttpMethod::Get && request.body != HttpBodyKind::None) {
    return HttpResponse::Invalid("A GET request cannot carry a form");
  }
  // Only multipart needs this: url-encoded forms turn a line break into %0D or %0A. Field values
  // are not tested, as they travel in the part's body and may hold any bytes.
  if (request.body == HttpBodyKind::Multipart) {
    // curl copies these into the part headers as they stand.
    for (const auto& field : request.fields) {
      if (HasLineBreakOrNul(field.name)) {
        return HttpResponse::Invalid("Invalid form field name \"" + Printable(field.name) + "\"");
      }
    }
    for (const auto& file : request.files) {
      if (HasLineBreakOrNul(file.name) || HasLineBreakOrNul(file.filename) || HasLineBreakOrNul(file.contentType)) {
        return HttpResponse::Invalid("Invalid form file \"" + Printable(file.name) + "\": line breaks are not allowed");
      }
    }
  }
  return std::nullopt;
}

}  // namespace eng
