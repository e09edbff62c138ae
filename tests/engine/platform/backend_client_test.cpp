// The engine's HTTP client against the real stand-in backend and a loopback
// image server, driven by frames of the test host.
#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "engine/base/json.h"
#include "engine/scene/resources.h"
#include "engine/scene/test_host.h"
#include "engine/render/texture.h"
#include "engine/net/web.h"
#include "support/backend_process.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"
#include "support/wait.h"

namespace {

struct Owner : eng::Component {};

// Frames run at the test clock, but the transfer itself is real: stop after
// each frame giving the network a moment, until a wall-clock deadline.
bool PumpUntil(eng::TestHost& host, const std::function<bool()>& done) {
  // The result says whether done came true before the deadline. Callers assert it before they read
  // what the callback should have filled in.
  return test::WaitFor(done, [&host] { host.Step(); });
}

struct LiveBackend : ::testing::Test {
  test::TempFolder folder;
  std::unique_ptr<test::BackendProcess> backend;
  eng::TestHost host;
  void SetUp() override {
    // Port 0 leaves the choice of a free port to the system, so tests take their address from
    // baseUrl() rather than from a constant.
    backend = std::make_unique<test::BackendProcess>(
        std::vector<std::string>{"--port", "0", "--state", folder / "state.json", "--phase", "live"});
    // A fatal failure here leaves SetUp before Web is installed. GoogleTest then skips the test
    // body but still runs TearDown, so Uninstall is also reached without an Install.
    ASSERT_GT(backend->port(), 0);
    eng::Web::Install(host.world());
  }
  void TearDown() override { eng::Web::Uninstall(); }
};

TEST_F(LiveBackend, StatusGetAnswersTheLivePhase) {
  Owner* owner = host.CreateObject("o")->AddComponent<Owner>();
  // The optional is both the response and the flag that the callback has run, because it stays
  // empty until then.
  std::optional<eng::HttpResponse> got;
  eng::Web::Send(eng::HttpRequest::Get(backend->baseUrl() + "status-v3"), owner,
                 [&](const eng::HttpResponse& r) { got = r; });
  ASSERT_TRUE(PumpUntil(host, [&] { return got.has_value(); }));
  ASSERT_TRUE(got->ok()) << got->error;
  auto status = eng::json::TryParseObject(got->text());
  ASSERT_TRUE(status.has_value());
  // The fallback of -1 keeps a state that can't be read from passing as 2.
  EXPECT_EQ(eng::json::ToInt((*status)["state"], -1), 2);
}

TEST_F(LiveBackend, FormPostCarriesNonAsciiAndReservedCharacters) {
  Owner* owner = host.CreateObject("o")->AddComponent<Owner>();
  // In a form body & separates fields, = separates a name from its value and + stands for a space.
  // Any of them sent unescaped would cut or change the username, and the accented letters check
  // that UTF-8 bytes survive as well.
  eng::Json payload = {{"username", "Zoë & Ñandú=1+1"}, {"phone_number", "+34 600 000 000"}, {"email", "zoe@example.com"}};
  std::optional<eng::HttpResponse> got;
  eng::Web::Send(eng::HttpRequest::PostForm(backend->baseUrl() + "player/create",
                                            {{"requestname", "LoginPlayer"}, {"json", payload.dump()}}),
                 owner, [&](const eng::HttpResponse& r) { got = r; });
  ASSERT_TRUE(PumpUntil(host, [&] { return got.has_value(); }));
  ASSERT_TRUE(got->ok()) << got->error;
  auto reply = eng::json::TryParseObject(got->text());
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ((*reply)["error"], "");
  // The result field is a string that itself holds JSON, so the reply is parsed a second time to
  // reach the username.
  auto result = eng::json::TryParseObject((*reply)["result"].get<std::string>());
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ((*result)["username"], "Zoë & Ñandú=1+1");
}

TEST_F(LiveBackend, UnknownPathIsAnHttpError) {
  Owner* owner = host.CreateObject("o")->AddComponent<Owner>();
  std::optional<eng::HttpResponse> got;
  eng::Web::Send(eng::HttpRequest::Get(backend->baseUrl() + "no/such/path"), owner,
                 [&](const eng::HttpResponse& r) { got = r; });
  ASSERT_TRUE(PumpUntil(host, [&] { return got.has_value(); }));
  // A 404 is a finished exchange with a bad status, so it sets httpError. The refused connection
  // in the next test never gets a status and sets networkError instead.
  EXPECT_TRUE(got->httpError);
  EXPECT_FALSE(got->ok());
  EXPECT_NE(got->error.find("404"), std::string::npos) << got->error;
}

TEST_F(LiveBackend, RefusedConnectionAfterTheBackendStops) {
  // The address is copied while the backend still runs, since the request goes out after Stop.
  const std::string url = backend->baseUrl() + "status-v3";
  backend->Stop();
  Owner* owner = host.CreateObject("o")->AddComponent<Owner>();
  std::optional<eng::HttpResponse> got;
  eng::Web::Send(eng::HttpRequest::Get(url), owner, [&](const eng::HttpResponse& r) { got = r; });
  ASSERT_TRUE(PumpUntil(host, [&] { return got.has_value(); }));
  EXPECT_TRUE(got->networkError);
  EXPECT_FALSE(got->error.empty());
}

TEST(TextureDownload, DecodesAPngAndReportsABrokenFile) {
  auto picture = eng::Texture::Create(3, 2);
  // PNG is lossless, so the green value 200 must come back exactly at the same position. The width
  // of 3 and height of 2 differ, which would show up swapped sides.
  picture->SetPixel(1, 1, eng::Rgba8{10, 200, 30, 255});
  const std::vector<std::uint8_t> png = picture->EncodePng();
  // The handlers refer to png by reference while the server runs. It is declared before the server
  // and is therefore destroyed after it.
  test::LoopbackServer server([&](httplib::Server& s) {
    s.Get("/ok.png", [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    s.Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
      // The body starts like a PNG and is served normally, so the transfer succeeds and the
      // failure has to come from decoding.
      res.set_content("\x89PNG this is not an image", "image/png");
    });
  });
  ASSERT_TRUE(server.running());
  eng::TestHost host;
  eng::Web::Install(host.world());
  Owner* owner = host.CreateObject("o")->AddComponent<Owner>();
  eng::SharedTexture good, bad;
  // Starting from "unset" makes the later comparison show that the callback really passed an empty
  // error.
  std::string goodError = "unset", badError;
  // A failed download hands over a null texture, which looks the same as bad before its callback.
  // This flag tells the two apart.
  bool badDone = false;
  eng::Web::DownloadTexture(server.Url("/ok.png"), owner, [&](eng::SharedTexture t, const std::string& e) {
    good = t;
    goodError = e;
  });
  eng::Web::DownloadTexture(server.Url("/broken.png"), owner, [&](eng::SharedTexture t, const std::string& e) {
    bad = t;
    badError = e;
    badDone = true;
  });
  // The two downloads may finish in either order, so the wait covers both.
  ASSERT_TRUE(PumpUntil(host, [&] { return good && badDone; }));
  EXPECT_EQ(goodError, "");
  EXPECT_EQ(good->width(), 3);
  EXPECT_EQ(good->GetPixel(1, 1).g, 200);
  EXPECT_EQ(bad, nullptr);
  EXPECT_NE(badError.find("decode"), std::string::npos);
  eng::Web::Uninstall();
}

TEST(Application, LowMemoryRaisesTheEventAndUnusedAssetsGo) {
  test::TempFolder folder;
  auto picture = eng::Texture::Create(2, 2);
  std::filesystem::create_directories(folder / "Images");
  std::string error;
  // The file is saved with its .png ending but loaded further down as "Images/dot", relative to
  // the root folder set next.
  ASSERT_TRUE(picture->SavePng(folder / "Images/dot.png", &error)) << error;
  eng::Resources::SetRootFolderForTests(folder.path());
  int raised = 0;
  // The handler refers to the local counter, so it has to be removed before the test returns.
  // Remove finds it by the same owner and name pair given here.
  eng::Application::lowMemory().Add(nullptr, "test", [&] { ++raised; });
  eng::Application::RaiseLowMemory();
  EXPECT_EQ(raised, 1);
  eng::Application::lowMemory().Remove(nullptr, "test");

  eng::SharedTexture held = eng::Assets::LoadTexture("Images/dot");
  ASSERT_NE(held, nullptr);
  // Equal pointers show that the second call got the cached texture and did not decode the file
  // again.
  EXPECT_EQ(eng::Assets::LoadTexture("Images/dot"), held) << "loaded once while referenced";
  eng::Assets::UnloadUnusedAssets();
  EXPECT_EQ(eng::Assets::cachedCount(), 1) << "still referenced";
  // This was the last reference held by the test, so the next unload may drop the texture and the
  // cached count goes from 1 to 0.
  held.reset();
  eng::Assets::UnloadUnusedAssets();
  EXPECT_EQ(eng::Assets::cachedCount(), 0);
  eng::Resources::SetRootFolderForTests("");
}

}  // namespace
