// Builders for requests and the rules that turn a server's status into the
// error text the game shows and logs.
#include "engine/net/http_request.h"

#include <cctype>
#include <utility>

namespace eng {
namespace {

// Fills plain request and response values and does no input or output. The request factories pair
// a method with a body kind, which says which form vectors make up the body. The response
// factories raise at most one failure flag each, and `error` stays empty when FromStatus() raises
// none. FromStatus() prefers the server's own wording and turns to HttpReasonPhrase() only when
// HasReasonPhrase() finds none.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for negative values other than EOF, and a plain
    // char above 0x7F may be negative.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// "HTTP/2 500" carries no reason phrase; "HTTP/1.1 500 Oops" does.
bool HasReasonPhrase(std::string_view statusLine) {
  // A phrase is whatever follows the second space. "HTTP/1.1 500 Oops" has spaces at 8 and 12 and
  // 17 characters, so 13 < 17 holds; "HTTP/2 500 " ends with its second space, 11 < 11 fails, and
  // it counts as having none.
  const auto first = statusLine.find(' ');
  if (first == std::string_view::npos) return false;
  const auto second = statusLine.find(' ', first + 1);
  return second != std::string_view::npos && second + 1 < statusLine.size();
}

}  // namespace

HttpRequest HttpRequest::Get(std::string url) {
  HttpRequest request;
  request.method = HttpMethod::Get;
  request.url = std::move(url);
  return request;
}

HttpRequest HttpRequest::PostForm(std::string url, std::vector<FormField> fields) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = std::move(url);
  request.body = HttpBodyKind::UrlForm;
  request.fields = std::move(fields);
  return request;
}

HttpRequest HttpRequest::PostMultipart(std::string url, std::vector<FormField> fields,
                                       std::vector<FormFile> files) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = std::move(url);
  request.body = HttpBodyKind::Multipart;
  request.fields = std::move(fields);
  request.files = std::move(files);
  return request;
}

HttpRequest& HttpRequest::AddHeader(std::string name, std::string value) {
  headers.push_back({std::move(name), std::move(value)});
  return *this;
}

std::optional<std::string_view> HttpResponse::header(std::string_view name) const {
  for (const auto& h : headers) {
    // The view points into this response's own header, so it must not be used after the response
    // is gone or its headers change.
    if (EqualsIgnoreCase(h.name, name)) return std::string_view(h.value);
  }
  return std::nullopt;
}

HttpResponse HttpResponse::FromStatus(int status, std::string body, std::string_view statusLine) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  // Redirect codes count as success here: a 304 leaves every flag clear and ok() true.
  if (status >= 400) {
    response.httpError = true;
    if (statusLine.empty()) {
      // The made-up line has no phrase, so the step below completes it: status 404 gives "HTTP/1.1
      // 404", then "HTTP/1.1 404 Not Found".
      response.error = "HTTP/1.1 " + std::to_string(status);
    } else {
      response.error = std::string(statusLine);
    }
    if (!HasReasonPhrase(response.error)) {
      const auto reason = HttpReasonPhrase(status);
      // A code outside the table, such as 418, keeps its bare line; without this test the text
      // would end in a stray space.
      if (!reason.empty()) {
        response.error += ' ';
        response.error += reason;
      }
    }
  }
  return response;
}

HttpResponse HttpResponse::NetworkFailure(std::string error, std::string detail) {
  HttpResponse response;
  response.networkError = true;
  response.error = std::move(error);
  response.detail = std::move(detail);
  return response;
}

HttpResponse HttpResponse::Invalid(std::string error, std::string detail) {
  HttpResponse response;
  response.invalidRequest = true;
  response.error = std::move(error);
  response.detail = std::move(detail);
  return response;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view HttpReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "";
  }
}

}  // namespace eng
