// The HTTP client against scripted answers and against real servers on the
// loopback address: what the server receives and what the game gets back.
#include "engine/net/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "support/loopback_server.h"
#include "support/wait.h"
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/fake_http_transport.h"

namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;
using eng::FormField;
using eng::FormFile;
using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;

// Network completion is the one thing these tests wait for in real time; a
// generous wall-clock deadline keeps a broken client from hanging the suite
// and a busy machine from failing it.
bool PumpUntil(HttpClient& client, const std::function<bool()>& done) {
  // Completions and callbacks are delivered from Pump, so a wait that merely polled `done` would
  // never see a request finish.
  return test::WaitFor(done, [&client] { client.Pump(); });
}

// Binds a TCP socket to a free loopback port and stores that port in `port`. The socket is only
// bound: a caller that wants connections must still call listen, and the caller closes the
// descriptor. On failure it returns -1 and leaves `port` as it was.
int ListeningSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the kernel to pick a free port, so parallel test runs do not collide; getsockname
  // below reads back which one it chose.
  address.sin_port = 0;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  // The address holds the port in network byte order.
  port = ntohs(address.sin_port);
  return fd;
}

// Accepts connections on 127.0.0.1 and never sends a byte.
class SilentServer {
 public:
  SilentServer() {
    mListener = ListeningSocket(mPort);
    if (mListener >= 0 && ::listen(mListener, 8) != 0) mListener = -1;
    // Started last in the constructor, when mListener has its final value, so the thread can read
    // it without the lock.
    mThread = std::thread([this] {
      while (!mStop) {
        // If setup failed, the descriptor is -1; poll ignores negative descriptors, so the loop
        // merely idles until it is stopped.
        pollfd waiting{mListener, POLLIN, 0};
        // The 20 ms limit lets the loop notice mStop. A bare accept could block forever and keep
        // the destructor's join from returning.
        if (::poll(&waiting, 1, 20) > 0) {
          const int connection = ::accept(mListener, nullptr, nullptr);
          if (connection >= 0) {
            std::lock_guard lock(mMutex);
            // Held open on purpose: closing the connection would give the client an end of stream
            // instead of silence.
            mConnections.push_back(connection);
          }
        }
      }
    });
  }
  // The order matters: stop, join, then close. Once the thread has been joined nobody else touches
  // mConnections, so no lock is taken, and no descriptor is closed while poll or accept may be
  // using it.
  ~SilentServer() {
    mStop = true;
    mThread.join();
    for (const int fd : mConnections) ::close(fd);
    if (mListener >= 0) ::close(mListener);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/never"; }
  bool listening() const { return mListener >= 0; }
  // Takes the lock because the accepting thread may be appending at the same moment. Connections
  // are never removed, so the count only grows.
  int accepted() {
    std::lock_guard lock(mMutex);
    return static_cast<int>(mConnections.size());
  }

 private:
  int mListener = -1;
  int mPort = 0;
  // Written by the destroying thread and read by the accepting one without the mutex, hence
  // atomic.
  std::atomic<bool> mStop{false};
  std::mutex mMutex;
  std::vector<int> mConnections;
  std::thread mThread;
};

// A port on 127.0.0.1 that was free a moment ago and has no listener now.
int ClosedPort() {
  // Stays 0 if no socket could be bound, which the caller can tell from a real port.
  int port = 0;
  const int fd = ListeningSocket(port);
  // The socket never listened, so closing it leaves a port where a connection attempt is refused.
  if (fd >= 0) ::close(fd);
  return port;
}

// ---------------------------------------------------------------------------
// Form encoding and request checks

TEST(HttpClientEncodeForm, EncodesEveryByteTheWayFormDecodersExpect) {
  struct Case {
    const char* name;
    std::vector<FormField> fields;
    std::string expected;
  };
  // Escaping works byte by byte: the two UTF-8 bytes C3 A9 become %C3%A9. A space turns into a
  // plus, so a real plus has to become %2B or a decoder would read it as a space. Names are
  // escaped by the same rules as values, and the equals sign stays even when the value is empty.
  const Case cases[] = {
      {"no fields", {}, ""},
      {"one pair", {{"a", "b"}}, "a=b"},
      {"order kept, not sorted", {{"z", "1"}, {"a", "2"}, {"m", "3"}}, "z=1&a=2&m=3"},
      {"empty value", {{"placeholder", ""}}, "placeholder="},
      {"unreserved kept", {{"k", "AZaz09-._~"}}, "k=AZaz09-._~"},
      {"space is plus, plus is escaped", {{"k", "a b+c"}}, "k=a+b%2Bc"},
      {"separators escaped", {{"a&b", "c=d&e"}}, "a%26b=c%3Dd%26e"},
      {"json text", {{"json", "{\"token\":\"x/y?\"}"}}, "json=%7B%22token%22%3A%22x%2Fy%3F%22%7D"},
      {"percent and star", {{"k", "100%*"}}, "k=100%25%2A"},
      {"utf-8 bytes", {{"name", "J\xC3\xA9r\xC3\xB4me \xE2\x82\xAC"}}, "name=J%C3%A9r%C3%B4me+%E2%82%AC"},
      {"line breaks", {{"k", "a\r\nb"}}, "k=a%0D%0Ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HttpClient::EncodeForm(c.fields), c.expected) << c.name;
  }
}

TEST(HttpClientCheck, AcceptsOnlyWellFormedHttpUrls) {
  struct Case {
    const char* url;
    bool valid;
  };
  // Rows cover the scheme (compared without regard to case), the two slashes after it, a host that
  // is not empty, characters that may not appear in a URL, and the port, where 99999 is above the
  // highest possible 65535.
  const Case cases[] = {
      {"http://127.0.0.1:8080/v1/status-v3", true},
      {"https://api.example.com/v1/player", true},
      {"HTTPS://api.example.com/", true},
      {"", false},
      {"api.example.com/v1/", false},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"http://", false},
      {"http:///v1/player", false},
      {"http:/v1/player", false},
      {"http:example.com", false},
      {"http://exa mple.com/", false},
      {"http://example.com/a\r\nX-Injected: 1", false},
      {"http://example.com:99999/", false},
  };
  for (const auto& c : cases) {
    // An empty result means the request may be sent. Otherwise the result is itself a failed
    // response, in the same form that a caller's callback receives.
    const auto problem = HttpClient::Check(HttpRequest::Get(c.url));
    EXPECT_EQ(!problem.has_value(), c.valid) << c.url;
    if (problem) {
      EXPECT_TRUE(problem->invalidRequest) << c.url;
      EXPECT_FALSE(problem->ok()) << c.url;
      EXPECT_TRUE(problem->error.starts_with("Invalid URI")) << c.url << ": " << problem->error;
    }
  }
}

TEST(HttpClientCheck, RefusesHeadersThatCouldSmuggleLines) {
  struct Case {
    const char* name;
    std::string header;
    std::string value;
    bool valid;
  };
  // A CR or LF would end the header line and let the rest of the text pass as another header, or
  // even as a second request. The NUL row gives its length, 7, because a plain literal would stop
  // at the NUL and test just "abc".
  const Case cases[] = {
      {"plain", "Authorization", "abc.def", true},
      {"empty value", "X-Empty", "", true},
      {"line feed in value", "Authorization", "abc\nX-Admin: 1", false},
      {"carriage return in value", "Authorization", "abc\rX-Admin: 1", false},
      {"crlf in value", "Authorization", "abc\r\n\r\nGET / HTTP/1.1", false},
      {"nul in value", "Authorization", std::string("abc\0def", 7), false},
      {"line feed in name", "X-A\nX-B", "1", false},
      {"colon in name", "X-A: 1\r\nX-B", "1", false},
      {"space in name", "X A", "1", false},
      {"empty name", "", "1", false},
  };
  for (const auto& c : cases) {
    auto request = HttpRequest::Get("http://127.0.0.1:1/");
    // AddHeader accepts the text as it is; the refusal comes from Check.
    request.AddHeader(c.header, c.value);
    const auto problem = HttpClient::Check(request);
    EXPECT_EQ(!problem.has_value(), c.valid) << c.name;
    if (problem) {
      EXPECT_TRUE(problem->invalidRequest) << c.name;
    }
  }
}

TEST(HttpClientCheck, RefusesLineBreaksInMultipartPartHeaders) {
  // A field's value travels in the body of its part, where line breaks are ordinary data. The
  // field name, file name and content type are written into the part's header lines, where a break
  // would start a new header.
  auto good = HttpRequest::PostMultipart("http://127.0.0.1:1/", {{"a", "line\r\nbreaks are fine in values"}},
                                         {{"file", "a.png", "image/png", "\x89PNG"}});
  // Shows that the unchanged request passes, so each refusal below is due to the single member
  // altered in its copy.
  EXPECT_FALSE(HttpClient::Check(good).has_value());

  auto badType = good;
  badType.files[0].contentType = "image/png\r\nX-Injected: 1";
  EXPECT_TRUE(HttpClient::Check(badType).has_value());
  auto badFilename = good;
  badFilename.files[0].filename = "a.png\r\nX-Injected: 1";
  EXPECT_TRUE(HttpClient::Check(badFilename).has_value());
  auto badField = good;
  badField.fields[0].name = "a\nb";
  EXPECT_TRUE(HttpClient::Check(badField).has_value());
}

TEST(HttpClientCheck, RefusesAGetWithAForm) {
  // Built as a form post and then switched, which leaves a GET that still carries form fields.
  auto request = HttpRequest::PostForm("http://127.0.0.1:1/", {{"a", "b"}});
  request.method = eng::HttpMethod::Get;
  EXPECT_TRUE(HttpClient::Check(request).has_value());
}

TEST(HttpResponseFromStatus, ErrorTextIsTheStatusLineWithAReason) {
  struct Case {
    int status;
    const char* statusLine;
    bool httpError;
    const char* error;
  };
  // Errors start at 400, so 399 still counts as success and has no error text. A status line that
  // has its own reason is kept word for word. One without a reason gets the standard phrase:
  // "HTTP/2 503" becomes "HTTP/2 503 Service Unavailable". With no line at all, HTTP/1.1 is
  // assumed. 599 has no standard phrase, so nothing is added.
  const Case cases[] = {
      {200, "HTTP/1.1 200 OK", false, ""},
      {399, "HTTP/1.1 399 Odd", false, ""},
      {500, "HTTP/1.1 500 Internal Server Error", true, "HTTP/1.1 500 Internal Server Error"},
      {500, "HTTP/1.1 500 Backend Exploded", true, "HTTP/1.1 500 Backend Exploded"},
      {503, "HTTP/2 503", true, "HTTP/2 503 Service Unavailable"},
      {404, "", true, "HTTP/1.1 404 Not Found"},
      {599, "HTTP/1.1 599", true, "HTTP/1.1 599"},
  };
  for (const auto& c : cases) {
    const auto r = HttpResponse::FromStatus(c.status, "body", c.statusLine);
    EXPECT_EQ(r.httpError, c.httpError) << c.statusLine;
    EXPECT_EQ(r.ok(), !c.httpError) << c.statusLine;
    EXPECT_FALSE(r.networkError) << c.statusLine;
    EXPECT_EQ(r.error, c.error) << c.statusLine;
    EXPECT_EQ(r.text(), "body");
  }
}

// ---------------------------------------------------------------------------
// The client on scripted answers

struct FakeClient {
  // Not owned: the client holds the transport through a unique_ptr, so this pointer is valid only
  // as long as `client` is.
  eng::FakeHttpTransport* fake;
  HttpClient client;
  // Delegates to the private constructor so that the new transport has a name there and can be
  // both remembered and handed over.
  explicit FakeClient(HttpClient::Options options = {}) : FakeClient(new eng::FakeHttpTransport, options) {}

 private:
  FakeClient(eng::FakeHttpTransport* transport, HttpClient::Options options)
      : fake(transport), client(std::unique_ptr<eng::HttpTransport>(transport), options) {}
};

TEST(HttpClientFake, NeverCompletesInsideSendEvenWithAnAnswerReady) {
  FakeClient f;
  // Queued before Send, so the answer is available at once and only the client's own rule delays
  // the completion.
  f.fake->QueueReply(HttpResponse::FromStatus(200, "{}"));
  int calls = 0;
  auto op = f.client.Send(HttpRequest::Get("http://127.0.0.1:1/status-v3"), [&](const HttpResponse& r) {
    ++calls;
    EXPECT_EQ(r.text(), "{}");
  });
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(calls, 0);
  // The request counts as in flight from Send until the Pump that completes it.
  EXPECT_EQ(f.client.inFlightCount(), 1u);
  ASSERT_EQ(f.fake->requests().size(), 1u);
  EXPECT_EQ(f.fake->requests()[0].request.url, "http://127.0.0.1:1/status-v3");

  f.client.Pump();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->response().ok());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(f.client.inFlightCount(), 0u);
  // A further Pump finds nothing left to report, so the callback runs exactly once.
  f.client.Pump();
  EXPECT_EQ(calls, 1);
}

TEST(HttpClientFake, RefusedRequestsSendNothingAndFailOnTheNextPump) {
  struct Case {
    const char* name;
    HttpRequest request;
  };
  const Case cases[] = {
      {"bad scheme", HttpRequest::Get("ftp://127.0.0.1/")},
      {"no url", HttpRequest::Get("")},
      {"header with a line feed",
       HttpRequest::PostForm("http://127.0.0.1:1/", {{"a", "b"}}).AddHeader("Authorization", "t\nX-Admin: 1")},
  };
  // A new client and transport for each row, so the requests seen at the end belong to this row
  // alone.
  for (const auto& c : cases) {
    FakeClient f;
    int calls = 0;
    HttpResponse seen;
    auto op = f.client.Send(c.request, [&](const HttpResponse& r) {
      ++calls;
      seen = r;
    });
    // A refusal known inside Send is still held back until Pump. Callers therefore meet one order
    // of events, whether a request is refused or travels.
    EXPECT_FALSE(op->isDone()) << c.name;
    EXPECT_EQ(calls, 0) << c.name;
    f.client.Pump();
    EXPECT_TRUE(op->isDone()) << c.name;
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_TRUE(seen.invalidRequest) << c.name;
    EXPECT_FALSE(seen.ok()) << c.name;
    EXPECT_FALSE(seen.error.empty()) << c.name;
    // The transport never saw the request; the failure was produced by the client.
    EXPECT_TRUE(f.fake->requests().empty()) << c.name;
  }
}

TEST(HttpClientFake, AbortedRequestNeverCallsBack) {
  FakeClient f;
  int calls = 0;
  auto op = f.client.Send(HttpRequest::Get("http://127.0.0.1:1/"), [&](const HttpResponse&) { ++calls; });
  // Refused already, but its failure is still waiting for the next Pump, so there is a callback
  // left to suppress.
  auto refused = f.client.Send(HttpRequest::Get("nonsense"), [&](const HttpResponse&) { ++calls; });
  op->Abort();
  refused->Abort();
  // Abort takes effect at once, without a Pump: the operation is done, carries its error and has
  // left the in-flight count.
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->isAborted());
  EXPECT_TRUE(op->response().networkError);
  EXPECT_EQ(op->response().error, "Request aborted");
  EXPECT_EQ(f.client.inFlightCount(), 0u);
  // One cancellation for two aborts, because the refused request never reached the transport and
  // has nothing there to cancel.
  ASSERT_EQ(f.fake->cancelled().size(), 1u);
  EXPECT_EQ(f.fake->cancelled()[0], f.fake->requests()[0].id);

  // An answer turning up after the abort must neither run the callback nor replace the stored
  // "Request aborted" response.
  f.fake->QueueReply(HttpResponse::FromStatus(200, "late"));
  for (int i = 0; i < 3; ++i) f.client.Pump();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(op->response().error, "Request aborted");
  op->Abort();  // a second abort changes nothing
  EXPECT_EQ(calls, 0);
}

TEST(HttpClientFake, CallbackMayAbortAnotherRequestFinishingInTheSamePump) {
  FakeClient f;
  std::shared_ptr<eng::HttpOperation> second;
  int secondCalls = 0;
  // Captures `second` by reference while it is still empty. That works because callbacks do not
  // run inside Send, so the next line has filled it before the first Pump.
  auto first = f.client.Send(HttpRequest::Get("http://127.0.0.1:1/a"), [&](const HttpResponse&) { second->Abort(); });
  second = f.client.Send(HttpRequest::Get("http://127.0.0.1:1/b"), [&](const HttpResponse&) { ++secondCalls; });
  f.fake->QueueReply(HttpResponse::FromStatus(200, "a"));
  // Both answers are ready before the single Pump, so `second` is aborted when its own result is
  // already there. The client has to look at the state again just before each callback.
  f.fake->QueueReply(HttpResponse::FromStatus(200, "b"));
  f.client.Pump();
  EXPECT_TRUE(first->isDone());
  EXPECT_TRUE(second->isAborted());
  EXPECT_EQ(secondCalls, 0);
}

TEST(HttpClientFake, RequestSentFromACallbackWaitsForALaterPump) {
  FakeClient f;
  // Answers whatever is sent straight away, so a follow-up that is not done can only be waiting
  // for its Pump.
  f.fake->SetResponder([](const HttpRequest&) { return HttpResponse::FromStatus(200, "ok"); });
  std::shared_ptr<eng::HttpOperation> followUp;
  std::shared_ptr<eng::HttpOperation> refusedFollowUp;
  // The follow-ups are sent while Pump is running, so Send must work while Pump is delivering
  // results.
  f.client.Send(HttpRequest::Get("http://127.0.0.1:1/"), [&](const HttpResponse&) {
    followUp = f.client.Send(HttpRequest::Get("http://127.0.0.1:1/next"));
    refusedFollowUp = f.client.Send(HttpRequest::Get("bad"));
  });
  f.client.Pump();
  ASSERT_TRUE(followUp);
  // Neither the answered nor the refused follow-up completes in the Pump that started it.
  // Otherwise a callback that always sends again could keep one Pump going forever.
  EXPECT_FALSE(followUp->isDone());
  EXPECT_FALSE(refusedFollowUp->isDone());
  f.client.Pump();
  EXPECT_TRUE(followUp->isDone());
  EXPECT_TRUE(refusedFollowUp->isDone());
}

TEST(HttpClientFake, DroppedHandleStillCallsBackAndDestroyedClientAbortsQuietly) {
  int calls = 0;
  std::shared_ptr<eng::HttpOperation> kept;
  {
    FakeClient f;
    // The returned handle is thrown away, so the client itself must keep the operation alive until
    // its callback has run.
    f.client.Send(HttpRequest::Get("http://127.0.0.1:1/fire-and-forget"), [&](const HttpResponse&) { ++calls; });
    f.fake->QueueReply(HttpResponse::FromStatus(200, ""));
    f.client.Pump();
    EXPECT_EQ(calls, 1);
    // No answer is queued for this one, so it is still pending when the client is destroyed at the
    // end of the block.
    kept = f.client.Send(HttpRequest::Get("http://127.0.0.1:1/pending"), [&](const HttpResponse&) { ++calls; });
  }
  // Destroying the client finishes the pending operation as aborted, and the count of 1 below
  // shows that its callback was not run.
  EXPECT_TRUE(kept->isDone());
  EXPECT_TRUE(kept->isAborted());
  // The client is gone by now, so Abort on a finished operation must not reach back to it.
  kept->Abort();
  EXPECT_EQ(calls, 1);
}

TEST(HttpClientFake, PassesTheClientsLimitsToTheTransport) {
  // Three different values, so limits that were swapped on the way to the transport would be
  // noticed.
  FakeClient f(HttpClient::Options{.connectTimeoutSeconds = 3, .lowSpeedLimitBytes = 5, .lowSpeedTimeSeconds = 7});
  f.client.Send(HttpRequest::Get("http://127.0.0.1:1/"));
  ASSERT_EQ(f.fake->requests().size(), 1u);
  EXPECT_EQ(f.fake->requests()[0].options.connectTimeoutSeconds, 3);
  EXPECT_EQ(f.fake->requests()[0].options.lowSpeedLimitBytes, 5);
  EXPECT_EQ(f.fake->requests()[0].options.lowSpeedTimeSeconds, 7);
  // Pins the defaults that apply when the game sets no limits of its own.
  EXPECT_EQ(HttpClient::Options{}.connectTimeoutSeconds, 10);
  EXPECT_EQ(HttpClient::Options{}.lowSpeedLimitBytes, 1);
  EXPECT_EQ(HttpClient::Options{}.lowSpeedTimeSeconds, 30);
}

// ---------------------------------------------------------------------------
// The client on real servers at 127.0.0.1

TEST(HttpClientNetwork, GetSendsHeadersOnlyWhenGivenAndReadsTheAnswer) {
  // Handlers run on the server's threads while the test reads the results on its own, so both
  // sides take this lock.
  std::mutex mutex;
  // The flag separates a header that was not sent from one sent empty, since get_header_value
  // gives an empty string for both.
  std::vector<std::pair<bool, std::string>> seenAuth;
  LoopbackServer server([&](httplib::Server& s) {
    s.Get("/v1/status-v3", [&](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      seenAuth.emplace_back(req.has_header("Authorization"), req.get_header_value("Authorization"));
      res.set_header("X-Reply", "yes");
      res.set_content("{\"state\":\"Pregame\"}", "application/json");
    });
  });
  ASSERT_TRUE(server.running());

  HttpClient client;
  HttpResponse withToken;
  HttpResponse withoutToken;
  auto a = client.Send(HttpRequest::Get(server.Url("/v1/status-v3")).AddHeader("Authorization", "abc.def"),
                       [&](const HttpResponse& r) { withToken = r; });
  auto b = client.Send(HttpRequest::Get(server.Url("/v1/status-v3")), [&](const HttpResponse& r) { withoutToken = r; });
  // Both requests are under way together, on one client.
  EXPECT_EQ(client.inFlightCount(), 2u);
  ASSERT_TRUE(PumpUntil(client, [&] { return a->isDone() && b->isDone(); }));
  EXPECT_EQ(client.inFlightCount(), 0u);

  for (const auto* r : {&withToken, &withoutToken}) {
    EXPECT_TRUE(r->ok()) << r->error << " " << r->detail;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->text(), "{\"state\":\"Pregame\"}");
    // The server set "X-Reply"; looking it up in lower case shows that header names are matched
    // without regard to case.
    EXPECT_EQ(r->header("x-reply").value_or(""), "yes");
  }
  std::lock_guard lock(mutex);
  ASSERT_EQ(seenAuth.size(), 2u);
  // The two requests may arrive in either order. Sorting puts false before true, so the one
  // without a token comes first.
  std::sort(seenAuth.begin(), seenAuth.end());
  EXPECT_EQ(seenAuth[0], std::make_pair(false, std::string()));
  EXPECT_EQ(seenAuth[1], std::make_pair(true, std::string("abc.def")));
}

TEST(HttpClientNetwork, FormPostKeepsOrderAndSurvivesDecoding) {
  // The values hold the very characters that forms use as separators, along with a percent sign
  // and non-ASCII text, so a missed escape would change what the server decodes.
  const std::vector<FormField> fields = {
      {"requestname", "MainEventPlayerDied"},
      {"json", "{\"token\":\"a+b/c=d&e\",\"name\":\"J\xC3\xA9r\xC3\xB4me \xE2\x82\xAC 100%\"}"},
      {"placeholder", "{\"lives\":2}"},
      {"deviceName", "my phone ~ #1"},
      {"empty", ""},
  };
  std::mutex mutex;
  std::string rawBody;
  std::string contentType;
  std::multimap<std::string, std::string> decoded;
  LoopbackServer server([&](httplib::Server& s) {
    s.Post("/v1/event/died", [&](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      rawBody = req.body;
      contentType = req.get_header_value("Content-Type");
      // The server keeps its parameters in a map sorted by name, which loses the sending order.
      // The order is therefore checked on the raw body instead.
      decoded = {req.params.begin(), req.params.end()};
      res.set_content("{\"result\":\"{}\"}", "application/json");
    });
  });
  ASSERT_TRUE(server.running());

  HttpClient client;
  auto op = client.Send(HttpRequest::PostForm(server.Url("/v1/event/died"), fields));
  ASSERT_TRUE(PumpUntil(client, [&] { return op->isDone(); }));
  EXPECT_TRUE(op->response().ok()) << op->response().error;
  EXPECT_EQ(op->response().text(), "{\"result\":\"{}\"}");

  std::lock_guard lock(mutex);
  EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(rawBody, HttpClient::EncodeForm(fields));
  // The wire order is the order the game gave.
  std::size_t position = 0;
  for (const auto& field : fields) {
    // Each search starts where the previous field was found, so a field sent too early is not
    // found. Equals signs inside values are escaped to %3D, so "json=" cannot match within a
    // value.
    const auto at = rawBody.find(field.name + "=", position);
    ASSERT_NE(at, std::string::npos) << field.name;
    position = at;
  }
  // Equal sizes also show that the field with an empty value was sent and not dropped.
  ASSERT_EQ(decoded.size(), fields.size());
  for (const auto& field : fields) {
    const auto it = decoded.find(field.name);
    ASSERT_NE(it, decoded.end()) << field.name;
    EXPECT_EQ(it->second, field.value) << field.name;
  }
}

TEST(HttpClientNetwork, MultipartPostCarriesTextAndFileParts) {
  // The length is given because the data contains NUL bytes: built from the bare literal, the
  // string would end after 8 of the 12 bytes.
  const std::string fileBytes("\x89PNG\r\n\x1A\n\0\0\xFF\xFE", 12);
  std::mutex mutex;
  bool multipart = false;
  httplib::MultipartFormData text;
  httplib::MultipartFormData file;
  LoopbackServer server([&](httplib::Server& s) {
    s.Post("/upload", [&](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      multipart = req.is_multipart_form_data();
      // The server library hands out plain text parts through the same call as files, so both are
      // fetched this way.
      text = req.get_file_value("caption");
      file = req.get_file_value("picture");
      res.set_content("stored", "text/plain");
    });
  });
  ASSERT_TRUE(server.running());

  HttpClient client;
  auto op = client.Send(HttpRequest::PostMultipart(server.Url("/upload"), {{"caption", "Caf\xC3\xA9 & co"}},
                                                   {{"picture", "shot.png", "image/png", fileBytes}}));
  ASSERT_TRUE(PumpUntil(client, [&] { return op->isDone(); }));
  EXPECT_TRUE(op->response().ok()) << op->response().error;
  EXPECT_EQ(op->response().text(), "stored");

  std::lock_guard lock(mutex);
  EXPECT_TRUE(multipart);
  EXPECT_EQ(text.content, "Caf\xC3\xA9 & co");
  EXPECT_EQ(file.filename, "shot.png");
  EXPECT_EQ(file.content_type, "image/png");
  // Compares the whole content, so the bytes after the NULs and the line breaks within the data
  // have to survive too.
  EXPECT_EQ(file.content, fileBytes);
}

TEST(HttpClientNetwork, ErrorStatusesAreHttpErrorsWithTheBodyKept) {
  struct Case {
    int status;
    const char* error;
  };
  const Case cases[] = {
      {500, "HTTP/1.1 500 Internal Server Error"},
      {404, "HTTP/1.1 404 Not Found"},
      {401, "HTTP/1.1 401 Unauthorized"},
  };
  LoopbackServer server([](httplib::Server& s) {
    // The wanted status is part of the path: "/status/404" captures 404, which the handler sends
    // back as its own status.
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("{\"error\":\"boom\"}", "application/json");
    });
  });
  ASSERT_TRUE(server.running());

  HttpClient client;
  // One client serves all rows in turn, so an error answer must leave it usable for the next
  // request.
  for (const auto& c : cases) {
    auto op = client.Send(HttpRequest::Get(server.Url("/status/" + std::to_string(c.status))));
    ASSERT_TRUE(PumpUntil(client, [&] { return op->isDone(); })) << c.status;
    const auto& r = op->response();
    EXPECT_FALSE(r.ok()) << c.status;
    EXPECT_TRUE(r.httpError) << c.status;
    // A server that answered with an error is kept apart from a connection that failed; just one
    // of the two flags is set.
    EXPECT_FALSE(r.networkError) << c.status;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.text(), "{\"error\":\"boom\"}") << c.status;
  }
}

TEST(HttpClientNetwork, ImageBytesArriveUnchanged) {
  std::string image("\x89PNG\r\n\x1A\n", 8);
  // 31 shares no factor with 256, so the sequence 0, 31, 62 and so on passes through all 256 byte
  // values before it repeats. NULs and line breaks are thus included, and 70008 bytes make up the
  // whole image.
  for (int i = 0; i < 70000; ++i) image += static_cast<char>(i * 31 % 256);
  LoopbackServer server([&](httplib::Server& s) {
    s.Get("/sponsor.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(image, "image/png"); });
  });
  ASSERT_TRUE(server.running());

  HttpClient client;
  auto op = client.Send(HttpRequest::Get(server.Url("/sponsor.png")));
  ASSERT_TRUE(PumpUntil(client, [&] { return op->isDone(); }));
  ASSERT_TRUE(op->response().ok()) << op->response().error;
  const auto bytes = op->response().bodyBytes();
  // Checked first and fatally, because the comparison below reads as many bytes from `image` as
  // the answer holds.
  ASSERT_EQ(bytes.size(), image.size());
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const std::uint8_t*>(image.data())));
  EXPECT_EQ(op->response().header("Content-Type").value_or(""), "image/png");
}

TEST(HttpClientNetwork, OversizedAnswerIsCutOff) {
  LoopbackServer server([](httplib::Server& s) {
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(200000, 'x'), "text/plain");
    });
  });
  ASSERT_TRUE(server.running());

  // Half of what the server sends, so the limit is reached while the body is still arriving.
  HttpClient client(HttpClient::Options{.maxResponseBytes = 100000});
  auto op = client.Send(HttpRequest::Get(server.Url("/big")));
  ASSERT_TRUE(PumpUntil(client, [&] { return op->isDone(); }));
  // Counts as a network error although the server answered normally, so ok() alone does not tell a
  // caller what went wrong.
  EXPECT_TRUE(op->response().networkError);
  EXPECT_EQ(op->response().error, "Response too large");
}

TEST(HttpClientNetwork, RefusedConnectionIsANetworkError) {
  const int port = ClosedPort();
  // ClosedPort gives 0 when it could not bind a socket, and the test would mean nothing then.
  ASSERT_GT(port, 0);
  HttpClient client;
  HttpResponse seen;
  auto op = client.Send(HttpRequest::PostForm("http://127.0.0.1:" + std::to_string(port) + "/v1/player", {{"a", "b"}}),
                        [&](const HttpResponse& r) { seen = r; });
  ASSERT_TRUE(PumpUntil(client, [&] { return op->isDone(); }));
  EXPECT_TRUE(seen.networkError);
  EXPECT_FALSE(seen.httpError);
  EXPECT_FALSE(seen.ok());
  // No HTTP answer arrived, so there is no status to report and it stays 0.
  EXPECT_EQ(seen.status, 0);
  EXPECT_EQ(seen.error, "Couldn't connect to server");
}

TEST(HttpClientNetwork, SilentServerIsGivenUpWithinTheLowSpeedLimit) {
  SilentServer server;
  ASSERT_TRUE(server.listening());
  // Gives up when fewer than 1 byte per second arrives for 1 s, which a server that sends nothing
  // brings about.
  HttpClient client(HttpClient::Options{.connectTimeoutSeconds = 1, .lowSpeedLimitBytes = 1, .lowSpeedTimeSeconds = 1});
  // The steady clock is not moved by changes to the system time, so the measured span is real.
  const auto start = std::chrono::steady_clock::now();
  auto op = client.Send(HttpRequest::Get(server.Url()));
  ASSERT_TRUE(PumpUntil(client, [&] { return op->isDone(); }));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Shows that the connection was made, so the time-out came from the silence that followed, and
  // that the client did not try again.
  EXPECT_EQ(server.accepted(), 1);
  EXPECT_TRUE(op->response().networkError);
  EXPECT_EQ(op->response().error, "Timeout was reached");
  // Given up by the 1 s limit, not by the transfer's own (far longer) time-out;
  // the margin is for a loaded machine.
  EXPECT_LT(elapsed, 20s);
}

TEST(HttpClientNetwork, AbortedTransferNeverCallsBack) {
  SilentServer server;
  ASSERT_TRUE(server.listening());
  HttpClient client(HttpClient::Options{.lowSpeedTimeSeconds = 1});
  int calls = 0;
  auto op = client.Send(HttpRequest::Get(server.Url()), [&](const HttpResponse&) { ++calls; });
  // Waits until the server holds the connection, so the abort hits a transfer that is really under
  // way and not one still being set up.
  ASSERT_TRUE(PumpUntil(client, [&] { return server.accepted() == 1; }));
  op->Abort();
  EXPECT_TRUE(op->isAborted());
  EXPECT_EQ(client.inFlightCount(), 0u);
  // Longer than the low-speed limit, so a transfer left running would have ended by now.
  for (int i = 0; i < 150; ++i) {
    // 150 rounds of 10 ms make at least 1.5 s against a limit of 1 s. Pumping throughout gives a
    // late completion every chance to reach the callback.
    client.Pump();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(op->response().error, "Request aborted");
}

}  // namespace
