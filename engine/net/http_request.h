// What the game hands the HTTP client (a request) and what it gets back (a
// response), plus the limits that keep a request from hanging. Plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class HttpMethod { Get, Post };

// One header line; the order of a request's headers is the order sent.
struct HttpHeader {
  std::string name;
  std::string value;
};

// One field of a url-encoded or multipart form. Values are UTF-8 text.
struct FormField {
  std::string name;
  std::string value;
};

// One file part of a multipart form; `bytes` is sent as is.
struct FormFile {
  std::string name;
  std::string filename;
  std::string contentType;
  std::string bytes;
};

enum class HttpBodyKind {
  None,       // no body (a POST then sends an empty one)
  UrlForm,    // `fields` as application/x-www-form-urlencoded
  Multipart,  // `fields` then `files` as multipart/form-data
};

// A request as the game builds it. Nothing is checked here: the client checks
// the URL and the headers before anything goes out.
struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::vector<HttpHeader> headers;
  HttpBodyKind body = HttpBodyKind::None;
  std::vector<FormField> fields;
  std::vector<FormFile> files;

  static HttpRequest Get(std::string url);
  static HttpRequest PostForm(std::string url, std::vector<FormField> fields);
  static HttpRequest PostMultipart(std::string url, std::vector<FormField> fields,
                                   std::vector<FormFile> files);
  // Appends a header; returns *this so calls chain.
  HttpRequest& AddHeader(std::string name, std::string value);
};

// How one request ended. Exactly one of these holds for a failed request:
// `networkError` (no usable answer: DNS, refused, time-out, TLS, aborted),
// `httpError` (the server answered with status >= 400; the body is still
// there) or `invalidRequest` (refused before anything was sent: bad URL or
// header). `error` is then the text to show or log; empty on success.
struct HttpResponse {
  int status = 0;                   // 0 when no answer arrived
  std::string body;                 // raw bytes of the final answer
  std::vector<HttpHeader> headers;  // headers of the final answer, in order
  bool networkError = false;
  bool httpError = false;
  bool invalidRequest = false;
  std::string error;   // e.g. "HTTP/1.1 500 Internal Server Error", "Timeout was reached"
  std::string detail;  // a longer account of a failure, for logs only

  bool ok() const { return !networkError && !httpError && !invalidRequest; }
  // The body as text (the server's bytes, unchanged).
  const std::string& text() const { return body; }
  // The body as bytes, e.g. an image to decode. Valid while this lives.
  std::span<const std::uint8_t> bodyBytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
  }
  // Value of the first header with this name (case-insensitive), if any.
  std::optional<std::string_view> header(std::string_view name) const;

  // A response for a server answer with this status; >= 400 fills
  // `httpError` and `error` the way a real transfer does.
  static HttpResponse FromStatus(int status, std::string body, std::string_view statusLine = {});
  // A response for a transfer that got no usable answer.
  static HttpResponse NetworkFailure(std::string error, std::string detail = {});
  // A response for a request refused before sending.
  static HttpResponse Invalid(std::string error, std::string detail = {});
};

// The standard reason phrase of a status ("Internal Server Error"), or "" for
// codes without one.
std::string_view HttpReasonPhrase(int status);

// Limits every transfer of a client gets. Zero switches a limit off.
struct HttpOptions {
  long connectTimeoutSeconds = 10;
  // A transfer slower than this many bytes a second for `lowSpeedTimeSeconds`
  // is given up; this also ends a server that accepts and never answers.
  long lowSpeedLimitBytes = 1;
  long lowSpeedTimeSeconds = 30;
  // A bigger answer is cut off as a network error, so a broken server cannot
  // exhaust memory.
  std::size_t maxResponseBytes = 64u * 1024u * 1024u;
};

}  // namespace eng
