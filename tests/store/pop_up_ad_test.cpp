// The pop-up video ad driven frame by frame on the test clock, the way the
// game screen and the game-over panel use it: its life from fade-in to the
// callback, the close button, taps on the video, focus changes, stalls and
// videos that fail or never get ready.
#include "store/pop_up_ad.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/base/client_config.h"
#include "engine/net/fake_http_transport.h"
#include "engine/ui/input.h"
#include "engine/scene/resources.h"
#include "engine/base/screen.h"
#include "engine/scene/test_host.h"
#include "engine/ui/ui_system.h"
#include "engine/net/url_opener.h"
#include "engine/net/web.h"
#include "store/pop_up_ad_template.h"

namespace {

using eng::GameObject;
using eng::Vec2;

// The timing checks below are counted in these steps: a 0.25 s fade is 5 frames, and 20 frames
// make one second.
constexpr double kFrame = 0.05;
// Where the close button sits on a 1080 x 1920 screen (pixels, bottom-left origin).
constexpr Vec2 kCancelBtnPoint{1080 - 48 - 70, 1920 - 48 - 70};
// Lies on the video and well clear of the close button, so a tap here tests the sponsor link and
// not the exit.
constexpr Vec2 kMiddle{540, 960};
// Nothing is fetched from this address, since the fake transport answers. The "http" prefix
// matters: it sends the ad down the URL path instead of the packaged-resource path.
constexpr const char* kAdUrl = "http://127.0.0.1:9/ads/tonight.json";
// A clip described as JSON instead of real footage, used as the body of a 200 reply. At 4 s it
// plays out well before the 15 s packaged default would.
constexpr const char* kShortClip =
    R"({"duration": 4, "width": 1080, "height": 1920, "title": "Sponsor", "colors": ["#FF0000", "#00FF00"], "fps": 10})";

// Gives each test its own host, an empty full-size screen to hang the pop-up on, and counters fed
// by the callback. The configuration, the web layer and the URL launcher are reached through
// static calls, so they outlive a test unless TearDown puts them back.
class PopUpAdTest : public testing::Test {
 protected:
  // The screen size has to match the 1080 x 1920 that the tap points were worked out for,
  // otherwise the taps would land beside the button.
  void SetUp() override {
    eng::ClientConfig::ResetForTests();
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host.world());
    auto transport = std::make_unique<eng::FakeHttpTransport>();
    // The raw pointer is taken before the move, because the web layer owns the transport from then
    // on. It is good for queueing replies and counting requests until TearDown uninstalls that
    // layer.
    fake = transport.get();
    eng::Web::Install(host.world(), std::move(transport));
    // Stands in for starting a browser: the last argument is the URL, which is recorded, and true
    // reports a successful launch. The lambda captures the fixture, so TearDown must replace it
    // before the fixture goes.
    eng::SetUrlLauncherForTests([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
    GameObject* canvasObject = host.CreateObject("Canvas");
    canvasObject->AddComponent<eng::Canvas>()->renderMode = eng::Canvas::RenderMode::ScreenSpaceOverlay;
    // Anchors at opposite corners with a zero size delta stretch this object over the whole
    // canvas, so a pop-up created under it can cover the screen.
    screen = canvasObject->CreateChild("Screen");
    screen->rectTransform().SetAnchorMin({0, 0});
    screen->rectTransform().SetAnchorMax({1, 1});
    screen->rectTransform().SetSizeDelta({0, 0});
  }
  void TearDown() override {
    eng::SetUrlLauncherForTests({});
    eng::Web::Uninstall();
    eng::ClientConfig::ResetForTests();
  }

  // A pop-up whose callback counts, and notes whether the pop-up was still
  // there when it ran.
  PopUpAd* Create(const std::string& url, bool canExit = false, float delay = 1, const std::string& promo = "") {
    // With the defaults the pop-up has no exit and no link. The callback captures the fixture and
    // ends up in OnClosed, so a test reads the outcome from the callbacks counter.
    return PopUpAd::CreateNewPopUpAd(screen, url, [this] { OnClosed(); }, canExit, delay, promo);
  }
  // Runs inside the pop-up's own closing step. Three things must hold for it to count as alive: it
  // is still the active one, it is not marked for destruction, and its object is still found under
  // the screen.
  void OnClosed() {
    ++callbacks;
    PopUpAd* ad = PopUpAd::active();
    popUpAliveAtCallback = ad && !ad->isDestroying() && screen->Find("temp_PopUpAd") != nullptr;
  }
  // Looks at direct children only; each comparison adds 0 or 1. A result of 1 after two requests
  // shows that no second object was built.
  int PopUpObjects() const {
    int n = 0;
    for (int i = 0; i < screen->childCount(); ++i) n += screen->child(i)->name() == "temp_PopUpAd";
    return n;
  }
  // Press and release go into separate frames so the UI sees both. A tap therefore costs two
  // frames, 0.1 s, which the tests with tight timing have to allow for.
  void Tap(Vec2 point) {
    eng::Input::InjectTouch(0, eng::TouchPhase::Began, point);
    host.Step();
    eng::Input::InjectTouch(0, eng::TouchPhase::Ended, point);
    host.Step();
  }
  // Spans the fade in as well as the loading, so afterwards the pop-up is in its playing state
  // with a live player.
  bool RunUntilStarted(PopUpAd* ad) {
    return host.RunUntil([&] { return ad->HasVideoStarted(); }, 200);
  }
  // A failed ASSERT leaves just this helper, not the calling test, and it needs a function that
  // returns void.
  void Set(const std::string& option) {
    ASSERT_TRUE(eng::ClientConfig::SetFromCommandLine(option));
  }

  eng::TestHost host{kFrame};
  // Not owned; it points into the transport handed to the web layer in SetUp.
  eng::FakeHttpTransport* fake = nullptr;
  GameObject* screen = nullptr;
  std::vector<std::string> opened;
  int callbacks = 0;
  // Holds the finding of the latest callback and stays false if none ran.
  bool popUpAliveAtCallback = false;
};

TEST_F(PopUpAdTest, WholeLifeFadesInPlaysToTheEndFadesOutAndCallsBackOnceBeforeGoing) {
  PopUpAd* ad = Create("");
  ASSERT_NE(ad, nullptr);
  // Turns false once the pop-up is destroyed. The raw pointer does not, so the loops below ask the
  // reference before they read through the pointer.
  eng::Ref<PopUpAd> ref = ad;
  EXPECT_EQ(PopUpAd::active(), ad);
  // An empty URL falls back to the packaged default clip.
  EXPECT_EQ(ad->videoUrl(), "Video/Default");
  EXPECT_EQ(ad->state(), PopUpAd::AdState::In);
  EXPECT_EQ(ad->AdPopUpCanvas->alpha, 0);
  EXPECT_EQ(PopUpObjects(), 1);

  // The fade in: rising alpha over 0.25 s; the picture stays hidden until it plays.
  std::vector<float> alphas;
  // The limit of 20 frames makes a fade that never finishes fail the count below instead of
  // hanging the test.
  while (ad->state() == PopUpAd::AdState::In && alphas.size() < 20) {
    host.Step();
    alphas.push_back(ad->AdPopUpCanvas->alpha);
    // The state is asked again because the step just taken may have ended the fade, and from then
    // on the picture is allowed to show.
    if (ad->state() == PopUpAd::AdState::In) {
      EXPECT_FALSE(ad->VideoRenderer->gameObject().activeSelf());
    }
  }
  EXPECT_EQ(alphas.size(), 5u) << "0.25 s at 0.05 s a frame";
  for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GT(alphas[i], alphas[i - 1]);
  EXPECT_EQ(alphas.back(), 1);
  EXPECT_EQ(ad->state(), PopUpAd::AdState::PlayingAd);

  ASSERT_TRUE(RunUntilStarted(ad));
  ASSERT_NE(ad->videoPlayer(), nullptr);
  EXPECT_TRUE(ad->videoPlayer()->isPlaying());
  EXPECT_EQ(ad->videoPlayer()->clip()->name(), "Video/Default");
  EXPECT_TRUE(ad->VideoRenderer->gameObject().activeSelf());
  ASSERT_NE(ad->renderTexture(), nullptr);
  EXPECT_EQ(ad->renderTexture()->width(), 1080);
  EXPECT_EQ(ad->renderTexture()->height(), 1920);
  EXPECT_EQ(ad->VideoRenderer->texture, ad->renderTexture());
  // One more frame is run after the start so that a video frame has been drawn before the middle
  // pixel is read. An alpha of 255 tells a drawn picture from an empty texture.
  host.Step();
  EXPECT_EQ(ad->renderTexture()->GetPixel(540, 960).a, 255) << "the video is drawn into the texture";
  EXPECT_TRUE(host.log().Contains(
      "[AdPopUp] Succesfully started playing video ad Video/Default, showing texture: True"));

  // The clip lasts 15 s; then the fade out, the callback, and the removal.
  EXPECT_TRUE(host.RunUntil([&] { return ad->state() == PopUpAd::AdState::Out; }, 400));
  EXPECT_NEAR(ad->videoPlayer()->time(), 15, 1e-6);
  EXPECT_TRUE(host.log().Contains("[AdPopUp] Finished playing popup video ad: Video/Default"));
  EXPECT_EQ(callbacks, 0);
  int fadeFrames = 0;
  // Counts frames until the object is gone. At 0.05 s each, the 0.25 s fade out gives 5, and the
  // callback and the removal both fall in the fifth.
  while (ref && fadeFrames < 20) {
    host.Step();
    ++fadeFrames;
    if (ref && callbacks == 0) {
      EXPECT_LT(ad->AdPopUpCanvas->alpha, 1);
    }
  }
  EXPECT_FALSE(ref) << "destroyed at the end of the frame that called back";
  EXPECT_EQ(fadeFrames, 5);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(popUpAliveAtCallback);
  EXPECT_EQ(PopUpAd::active(), nullptr);
  EXPECT_EQ(PopUpObjects(), 0);
  EXPECT_TRUE(host.log().Contains("[AdPopUp] Invoked PopUpAdVideo Callback"));
  // Another second of frames, to show that nothing left behind calls back again.
  host.Steps(20);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(host.log().Count("[AdPopUp] Triggered LoadAndPlayVideo"), 1);
  EXPECT_EQ(host.log().Count("[Main-ClearUnusedAssets] Triggered Clear unused assets"), 2)
      << "once at the load, once at the end";
}

// The second request differs in clip, exit, delay and link, yet it is dropped as a whole: the
// first pop-up keeps its URL and its callback.
TEST_F(PopUpAdTest, SecondRequestWhileOneIsUpGetsTheShowingOneAndItsCallbackNeverRuns) {
  PopUpAd* first = Create("Video/BattleMode", true, 0);
  host.Steps(3);
  int secondCallbacks = 0;
  PopUpAd* second = PopUpAd::CreateNewPopUpAd(screen, "Video/Pre-Competition-Ad", [&] { ++secondCallbacks; }, false,
                                               1, "https://sponsor.example");
  EXPECT_EQ(second, first);
  EXPECT_EQ(PopUpObjects(), 1);
  EXPECT_EQ(first->videoUrl(), "Video/BattleMode");
  EXPECT_EQ(host.log().Count("[AdPopUp] Created new Pop up ad"), 1);

  // True means there was a pop-up to stop. Stopping still goes through the fade out, so the
  // callback comes about 0.25 s later, inside the second run next.
  EXPECT_TRUE(PopUpAd::StopAdPopUp());
  host.RunFor(1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(secondCallbacks, 0);
  EXPECT_FALSE(PopUpAd::StopAdPopUp()) << "nothing on screen any more";

  // Once it has gone, a new request makes a new pop-up.
  PopUpAd* third = PopUpAd::CreateNewPopUpAd(screen, "", [&] { ++secondCallbacks; }, true, 0, "");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(PopUpAd::active(), third);
  PopUpAd::StopAdPopUp();
  host.RunFor(1);
  // The single count comes from the third pop-up. The second request's callback shares this
  // counter and had left it at 0 above.
  EXPECT_EQ(secondCallbacks, 1);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(PopUpAdTest, CloseButtonTable) {
  struct Case {
    const char* name;
    bool canExit;
    float delay;
    // Shown and clickable are separate: with a delay the button is visible from the first frame
    // but does not react until the delay is over.
    bool shownAtOnce;
    bool clickableAtOnce;
    double refusedAt;  // seconds after the video started when a tap must not close (-1: none)
    double closesAt;   // seconds after the video started when a tap closes (-1: never)
  };
  // The times are chosen around the limits. A tap at 9.5 s takes until 9.6 s and is still refused
  // under a 10 s delay, while one at 10.1 s closes. The 12 s tap falls inside the 15 s clip, so
  // the pop-up cannot have ended by itself.
  const Case kCases[] = {
      {"no exit", false, 1, false, false, 12, -1},
      {"no delay", true, 0, true, true, -1, 0.5},
      {"10 s delay", true, 10, true, false, 9.5, 10.1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    host.log().Clear();
    callbacks = 0;
    PopUpAd* ad = Create("Video/Default", c.canExit, c.delay);
    ASSERT_NE(ad, nullptr);
    eng::Ref<PopUpAd> ref = ad;
    host.Step();
    EXPECT_EQ(ad->CancelBtn->activeSelf(), c.shownAtOnce);
    EXPECT_EQ(ad->CancelBtnHandler->interactable(), c.clickableAtOnce);
    ASSERT_TRUE(RunUntilStarted(ad));
    // The waits below are computed as target minus time already passed, so the frames used by a
    // tap do not push back the next one. After the refused tap at 9.6 s, about 0.5 s remains until
    // 10.1 s.
    const double started = host.world().time().time;
    if (c.refusedAt >= 0) {
      host.RunFor(c.refusedAt - (host.world().time().time - started));
      Tap(kCancelBtnPoint);
      EXPECT_EQ(ad->state(), PopUpAd::AdState::PlayingAd);
      EXPECT_FALSE(host.log().Contains("[AdPopUp] User clicked btn to close ad"));
    }
    // A pop-up without an exit has to be stopped from code here. Left running, it would be handed
    // back to the next case in place of a new one.
    if (c.closesAt < 0) {
      EXPECT_FALSE(ad->CancelBtn->activeSelf());
      PopUpAd::StopAdPopUp();
    } else {
      host.RunFor(c.closesAt - (host.world().time().time - started));
      EXPECT_TRUE(ad->CancelBtnHandler->interactable());
      Tap(kCancelBtnPoint);
      EXPECT_TRUE(host.log().Contains("[AdPopUp] User clicked btn to close ad"));
      EXPECT_EQ(ad->state(), PopUpAd::AdState::Out);
    }
    host.RunFor(0.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(callbacks, 1);
  }
}

// The close button works before any video is playing, so the fade out has to cope with an alpha
// that never reached 1.
TEST_F(PopUpAdTest, CloseDuringTheFadeInFadesOutFromWhereItGotAndCallsBackOnce) {
  PopUpAd* ad = Create("", true, 0);
  eng::Ref<PopUpAd> ref = ad;
  host.Step();  // 0.2 of the fade in, after the tap's frames below
  Tap(kCancelBtnPoint);
  EXPECT_EQ(ad->state(), PopUpAd::AdState::Out);
  const float from = ad->AdPopUpCanvas->alpha;
  EXPECT_GT(from, 0);
  EXPECT_LT(from, 1);
  int frames = 0;
  while (ref && frames < 20) {
    host.Step();
    ++frames;
  }
  // A full fade takes 5 frames at 0.2 of alpha each. Needing 3 at most means it began at about 0.6
  // or lower.
  EXPECT_LE(frames, 3) << "the fade out starts from the fade in's progress, not from 1";
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(host.log().Contains("[AdPopUp] Succesfully started playing video ad"));
}

TEST_F(PopUpAdTest, FocusLossPausesAndTheReturnReloadsAtTheRememberedTime) {
  PopUpAd* ad = Create("Video/Pre-Competition-Ad");
  ASSERT_TRUE(RunUntilStarted(ad));
  host.RunFor(3);
  // Kept as a reference so that the test can see both the swap to a new player and the destruction
  // of this one.
  eng::Ref<eng::VideoPlayer> first = ad->videoPlayer();
  const auto firstClip = first->clip();
  const eng::SharedTexture firstTexture = ad->renderTexture();
  // The check that follows makes sure the position is well away from the start; near 0, a reload
  // that lost its place would look the same as one that resumed.
  const double at = first->time();
  ASSERT_GT(at, 2.5);

  host.GoAway(30);
  EXPECT_TRUE(host.log().Contains("[PopUPAd] App lost focus and video is still playing, will pause video"));
  EXPECT_TRUE(host.log().Contains("[PopUPAd] Refocused app and video was not playing"));
  EXPECT_FALSE(first->isPlaying());
  EXPECT_EQ(first->time(), at);

  // Seen on the next frame, reloaded 0.25 s later.
  host.Step();
  EXPECT_TRUE(host.log().Contains("[AdPopUp] Video was paused attempting to RefreshVideo in x seconds"));
  EXPECT_EQ(ad->videoPlayer(), first.get());
  // A reload puts a new player in place of the old one, so a changed pointer is the sign that it
  // has happened.
  ASSERT_TRUE(host.RunUntil([&] { return ad->videoPlayer() != first.get(); }, 10));
  const double reloadedAfter = host.world().time().time;
  ASSERT_TRUE(host.RunUntil([&] { return ad->IsVideoPlaying(); }, 10));
  eng::VideoPlayer* second = ad->videoPlayer();
  EXPECT_GE(second->time(), at);
  // Three frames of tolerance, for what the new player may already have played when it is read.
  EXPECT_LT(second->time(), at + 0.15);
  EXPECT_EQ(second->clip(), firstClip) << "the packaged clip is loaded once per pop-up";
  EXPECT_NE(ad->renderTexture(), firstTexture);
  EXPECT_EQ(ad->VideoRenderer->texture, ad->renderTexture());
  EXPECT_GE(reloadedAfter, 0.25);
  host.Step();
  EXPECT_FALSE(first) << "the old player is destroyed";
  EXPECT_TRUE(host.log().Contains("[PopUPAd] Succesfully refreshed video"));
  // One load for the start and one for the return. A higher count would mean the stopped player
  // had been handled twice.
  EXPECT_EQ(host.log().Count("[AdPopUp] Triggered LoadAndPlayVideo"), 2);
  EXPECT_EQ(host.log().Count("[Main-ClearUnusedAssets] Triggered Clear unused assets"), 2) << "at each load";
  EXPECT_EQ(ad->state(), PopUpAd::AdState::PlayingAd);
  EXPECT_EQ(callbacks, 0);

  // It then plays on to the end of the 30 s clip, counting from where it was.
  ASSERT_TRUE(host.RunUntil([&] { return callbacks > 0; }, 700));
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(host.log().Count("[AdPopUp] Finished playing popup video ad: Video/Pre-Competition-Ad"), 1);
}

TEST_F(PopUpAdTest, StallTable) {
  struct Case {
    const char* name;
    // The 0.1 s of the first case ends before the 0.25 s check is due, so the check finds the
    // video running and leaves the player alone.
    double resumesAfter;  // seconds until the player plays again by itself (-1: never)
    bool reloaded;
  };
  const Case kCases[] = {
      {"recovers within 0.25 s", 0.1, false},
      {"stays stopped", -1, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    host.log().Clear();
    callbacks = 0;
    PopUpAd* ad = Create("Video/Default");
    ASSERT_TRUE(RunUntilStarted(ad));
    host.RunFor(2);
    eng::VideoPlayer* player = ad->videoPlayer();
    const double at = player->time();
    // Paused directly on the player, behind the pop-up's back. That is how a stall differs from
    // the pause after a tap on the link, which the pop-up makes itself.
    player->Pause();  // the decoder stops on its own
    host.Step();
    EXPECT_TRUE(host.log().Contains("[AdPopUp] Video was paused attempting to RefreshVideo in x seconds"));
    if (c.resumesAfter >= 0) {
      host.RunFor(c.resumesAfter);
      player->Play();
    }
    // Long enough for the 0.25 s check to run and for a reloaded player to be playing again.
    host.RunFor(0.5);
    EXPECT_EQ(host.log().Contains("[PopUPAd] Ignored RefreshVideo delay as video had continued playing"),
              !c.reloaded);
    EXPECT_EQ(host.log().Contains("[PopUPAd] Video was still paused refreshing video now"), c.reloaded);
    EXPECT_EQ(host.log().Count("[AdPopUp] Triggered LoadAndPlayVideo"), c.reloaded ? 2 : 1);
    EXPECT_EQ(ad->videoPlayer() != player, c.reloaded);
    EXPECT_TRUE(ad->IsVideoPlaying());
    if (c.reloaded) {
      char text[32];
      // Without a precision argument, to_chars writes the shortest text that reads back as the
      // same double, such as 2.05 and not 2.050000. The log line must hold the resume time in that
      // form.
      const auto end = std::to_chars(text, text + sizeof(text), at).ptr;
      EXPECT_TRUE(host.log().Contains(", will Play video at " + std::string(text, end)));
      EXPECT_LT(ad->videoPlayer()->time(), at + 0.5);
    }
    EXPECT_EQ(host.log().Count("[AdPopUp] Video was paused attempting to RefreshVideo in x seconds"), 1)
        << "one check at a time";
    PopUpAd::StopAdPopUp();
    host.RunFor(0.5);
    EXPECT_EQ(callbacks, 1);
  }
}

TEST_F(PopUpAdTest, TapTable) {
  struct Case {
    const char* name;
    const char* promo;
    bool waitForFadeIn;
    bool opens;
    // Set for the link that opens: the same player must stay stopped, without being reloaded as if
    // it had stalled.
    bool stayPaused;  // until the player comes back from the browser
  };
  // A link leads to a pause only if it really opens. During the fade in a tap is ignored, and a
  // refused link must leave the video running, as nobody goes away and comes back to restart it.
  const Case kCases[] = {
      {"link, while playing", "https://sponsor.example/tonight", true, true, true},
      {"no link", "", true, false, false},
      {"link, during the fade in", "https://sponsor.example/tonight", false, false, false},
      {"link the browser refuses", "javascript:alert(1)", true, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    host.log().Clear();
    opened.clear();
    callbacks = 0;
    PopUpAd* ad = Create("Video/Default", true, 10, c.promo);
    if (c.waitForFadeIn) {
      ASSERT_TRUE(RunUntilStarted(ad));
    }
    eng::VideoPlayer* player = ad->videoPlayer();
    Tap(kMiddle);
    // Well beyond the 0.25 s stall check, so a wrongly scheduled reload of the paused video would
    // have shown up by now.
    host.RunFor(1);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(opened[0], c.promo);
      EXPECT_TRUE(host.log().Contains("[AdPopUp] Video succesfully paused"));
    }
    EXPECT_EQ(ad->videoPlayer() == player && !ad->IsVideoPlaying(), c.stayPaused);
    if (c.stayPaused) {
      // Back from the browser: reloaded where it was paused.
      const double at = player->time();
      host.GoAway(20);
      host.RunFor(0.5);
      EXPECT_NE(ad->videoPlayer(), player);
      EXPECT_TRUE(ad->IsVideoPlaying());
      // Of the 0.5 s just run, about 0.25 s goes on the reload delay, so the new player can have
      // moved on by roughly the rest.
      EXPECT_NEAR(ad->videoPlayer()->time(), at, 0.3);
    } else {
      host.RunFor(0.5);
      EXPECT_TRUE(ad->IsVideoPlaying());
    }
    EXPECT_EQ(ad->state(), PopUpAd::AdState::PlayingAd);
    PopUpAd::StopAdPopUp();
    host.RunFor(0.5);
    EXPECT_EQ(callbacks, 1);
  }
}

// None of these pop-ups has an exit, so the error path itself must fade them out and call back;
// otherwise the user would be stuck behind the ad.
TEST_F(PopUpAdTest, VideosThatFailEndThePopUpThroughTheErrorPath) {
  struct Case {
    const char* name;
    const char* url;
    eng::HttpResponse reply;
  };
  // The cases fail at different points: the status, the content of a 200 reply, the connection,
  // and the resource lookup. The last one makes no request, so its reply stays empty.
  const Case kCases[] = {
      {"URL answering 404", kAdUrl, eng::HttpResponse::FromStatus(404, "Not Found")},
      {"URL answering a web page", kAdUrl, eng::HttpResponse::FromStatus(200, "<html>ad</html>")},
      {"URL unreachable", kAdUrl, eng::HttpResponse::NetworkFailure("Couldn't connect to server")},
      {"packaged clip missing", "Video/NoSuchClip", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    host.log().Clear();
    callbacks = 0;
    // The fake keeps its request list across the cases, so the number for one case is a
    // difference.
    const size_t requestsBefore = fake->requests().size();
    const bool fromUrl = std::string(c.url).starts_with("http");
    // Queued before the pop-up is created, so that the answer is ready when the request goes out.
    // A packaged clip would leave it unused in the queue.
    if (fromUrl) fake->QueueReply(c.reply);
    PopUpAd* ad = Create(c.url, false, 1);
    eng::Ref<PopUpAd> ref = ad;
    ASSERT_TRUE(host.RunUntil([&] { return !ref; }, 40));
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(host.log().Contains(eng::LogLevel::Error, "[AdPopUp] VideoPlayer error occured: "));
    EXPECT_FALSE(host.log().Contains("[AdPopUp] Succesfully started playing video ad"));
    EXPECT_EQ(fake->requests().size() - requestsBefore, fromUrl ? 1u : 0u);
    EXPECT_TRUE(host.log().Contains(fromUrl ? "[AdPopUp] Load vido clip from url"
                                            : "[AdPopUp] Load vido clip from resources"));
  }
}

// The URL route accepts a described clip too; the title proves that the served body was parsed and
// not replaced by a packaged clip.
TEST_F(PopUpAdTest, UrlServingAClipPlaysIt) {
  fake->QueueReply(eng::HttpResponse::FromStatus(200, kShortClip));
  PopUpAd* ad = Create(kAdUrl, false, 1);
  ASSERT_TRUE(RunUntilStarted(ad));
  EXPECT_EQ(ad->videoPlayer()->url(), kAdUrl);
  EXPECT_EQ(ad->videoPlayer()->loadedClip()->title(), "Sponsor");
  ASSERT_TRUE(host.RunUntil([&] { return callbacks > 0; }, 200));
  EXPECT_TRUE(host.log().Contains(std::string("[AdPopUp] Finished playing popup video ad: ") + kAdUrl));
}

TEST_F(PopUpAdTest, PackagedClipsAreRealVideoAndAPausedOneHoldsItsPicture) {
  PopUpAd* ad = Create("Video/Default", true, 10, "https://sponsor.example/tonight");
  ASSERT_TRUE(RunUntilStarted(ad));
  eng::Ref<eng::VideoPlayer> first = ad->videoPlayer();
  ASSERT_NE(first->loadedClip(), nullptr);
  EXPECT_TRUE(first->loadedClip()->isMedia()) << "the build puts the clip tool's footage beside the resources";
  host.RunFor(2);

  // The tap pauses the video and opens the link: the picture stands still.
  Tap(kMiddle);
  // Lets the pause settle before the frame number and the picture are taken as the reference.
  host.Step();
  ASSERT_FALSE(ad->IsVideoPlaying());
  const int64_t frame = first->frame();
  // A copy of the pixels, so it can still be compared after the reload has replaced the texture.
  const auto picture = ad->renderTexture()->GetPixels();
  host.RunFor(2);
  EXPECT_EQ(first->frame(), frame);
  EXPECT_EQ(ad->renderTexture()->GetPixels(), picture);

  // Back from the browser it is reloaded at the same frame and plays on.
  host.GoAway(5);
  ASSERT_TRUE(host.RunUntil([&] { return ad->videoPlayer() != first.get() && ad->IsVideoPlaying(); }, 20));
  EXPECT_TRUE(ad->videoPlayer()->loadedClip()->isMedia());
  EXPECT_GE(ad->videoPlayer()->frame(), frame);
  // A few frames of play are allowed before the check. The lower bound above rules out a restart
  // from the beginning.
  EXPECT_LE(ad->videoPlayer()->frame(), frame + 3);
  host.RunFor(1);
  EXPECT_NE(ad->renderTexture()->GetPixels(), picture);
  PopUpAd::StopAdPopUp();
  host.RunFor(0.5);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(PopUpAdTest, UrlServingARealVideoPlaysItToTheEnd) {
  auto file = eng::Resources::LoadFile("Video/Pre-Competiton-Normal", {".webm"});
  ASSERT_TRUE(file.has_value());
  // Serves packaged footage as the reply body, so the same real video goes through the download
  // route. The frame count below shows it arrived whole.
  fake->QueueReply(eng::HttpResponse::FromStatus(200, file->bytes));
  PopUpAd* ad = Create(kAdUrl, false, 1);
  ASSERT_TRUE(RunUntilStarted(ad));
  EXPECT_TRUE(ad->videoPlayer()->loadedClip()->isMedia());
  EXPECT_EQ(ad->videoPlayer()->frameCount(), 375);
  ASSERT_TRUE(host.RunUntil([&] { return callbacks > 0; }, 400));
  EXPECT_EQ(host.log().Count(std::string("[AdPopUp] Finished playing popup video ad: ") + kAdUrl), 1);
  EXPECT_FALSE(host.log().Contains("[AdPopUp] VideoPlayer error occured"));
}

TEST_F(PopUpAdTest, UrlServingABrokenVideoEndsThePopUpWithTheError) {
  auto file = eng::Resources::LoadFile("Video/Default", {".webm"});
  ASSERT_TRUE(file.has_value());
  // The reply is a successful one, but the body stops after 300 bytes. The failure therefore has
  // to come from reading the video and not from the HTTP status.
  fake->QueueReply(eng::HttpResponse::FromStatus(200, file->bytes.substr(0, 300)));
  PopUpAd* ad = Create(kAdUrl, false, 1);
  eng::Ref<PopUpAd> ref = ad;
  ASSERT_TRUE(host.RunUntil([&] { return !ref; }, 40));
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Error, "[AdPopUp] VideoPlayer error occured: "));
}

TEST_F(PopUpAdTest, VideoThatNeverGetsReadyTimesOutAsAnError) {
  struct Case {
    const char* name;
    const char* setting;  // "" keeps the default
    double timeout;
  };
  const Case kCases[] = {
      {"default 10 s", "", 10},
      {"set to 3 s", "video_prepare_timeout_seconds=3", 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Drops the setting of the case before, so each timeout stands by itself.
    eng::ClientConfig::ResetForTests();
    if (*c.setting) Set(c.setting);
    host.log().Clear();
    callbacks = 0;
    const size_t cancelledBefore = fake->cancelled().size();
    // The server never answers; the pre-game ad offers no close button.
    PopUpAd* ad = Create(kAdUrl, false, 1);
    eng::Ref<PopUpAd> ref = ad;
    // Checks both sides of the limit: for 10 s, still waiting at 9.8 s and fading out at 10.2 s.
    // As the fade in alone takes 0.25 s, the clock cannot have waited for its end.
    host.RunFor(c.timeout - 0.2);
    EXPECT_EQ(ad->state(), PopUpAd::AdState::PlayingAd);
    EXPECT_FALSE(host.log().Contains("[AdPopUp] VideoPlayer error occured"));
    host.RunFor(0.4);
    EXPECT_EQ(ad->state(), PopUpAd::AdState::Out);
    EXPECT_TRUE(host.log().Contains(eng::LogLevel::Error, "[AdPopUp] VideoPlayer error occured: "));
    EXPECT_EQ(fake->cancelled().size() - cancelledBefore, 1u) << "the request is given up";
    ASSERT_TRUE(host.RunUntil([&] { return !ref; }, 10));
    EXPECT_EQ(callbacks, 1);
  }
}

TEST_F(PopUpAdTest, TimeAwayDoesNotCountTowardsThePrepareTimeOut) {
  PopUpAd* ad = Create(kAdUrl, false, 1);
  // 5 s and 4 s make 9 s of the default 10 s, so the pop-up still waits; 1.2 s more brings it to
  // 10.2 s. Had the 60 s away counted, it would have ended right after the return.
  host.RunFor(5);
  host.GoAway(60);
  host.RunFor(4);
  EXPECT_EQ(ad->state(), PopUpAd::AdState::PlayingAd);
  host.RunFor(1.2);
  EXPECT_EQ(ad->state(), PopUpAd::AdState::Out);
}

TEST_F(PopUpAdTest, MissingCallbackIsOnlyWarnedAbout) {
  PopUpAd* ad = PopUpAd::CreateNewPopUpAd(screen, "", nullptr, true, 0, "");
  eng::Ref<PopUpAd> ref = ad;
  // Stopped before a single frame has run, so the closing path must also work from the very start
  // of the fade in.
  PopUpAd::StopAdPopUp();
  host.RunFor(0.5);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Warning, "[AdPopUp] PopUpAdVideo Callback was empty was this on purpose?"));
}

TEST_F(PopUpAdTest, PopUpTakenAwayWithItsScreenDropsItsCallback) {
  Create("", true, 0);
  // Half a second, enough to get past the fade in, so the screen is taken away while the ad is in
  // its playing state.
  host.Steps(10);
  eng::Destroy(screen);
  host.Step();
  EXPECT_EQ(PopUpAd::active(), nullptr);
  host.RunFor(1);
  EXPECT_EQ(callbacks, 0);
  // Even an explicit trigger must find no stored callback, because that callback belongs to a
  // screen that no longer exists.
  PopUpAd::TriggerVideoCallback();
  EXPECT_EQ(callbacks, 0) << "nothing left to call into the screen that went";
}

}  // namespace
