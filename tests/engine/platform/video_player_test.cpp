// The video player stand-in: clip descriptors, preparation, playback on the
// test clock, URL sources, the letterboxed picture and the test hooks for
// stalls and preparations that never finish.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/fake_http_transport.h"
#include "engine/scene/test_host.h"
#include "engine/platform/video_player.h"
#include "engine/net/web.h"
#include "support/loopback_server.h"
#include "support/video_listener.h"
#include "support/wait.h"

namespace {

using eng::VideoClip;
using eng::VideoPlayer;

// A two-second clip at 10 frames a second: short enough to play through.
constexpr const char* kShortClip =
    R"({"duration": 2, "width": 160, "height": 90, "title": "Short", "colors": ["#FF0000", "#00FF00", "#0000FF"], "fps": 10})";

// Parses the descriptor above into 20 frames, 2 s at 10 a second. A parse error is reported here
// with its text, and the caller then receives null.
std::shared_ptr<const VideoClip> ShortClip() {
  std::string error;
  auto clip = VideoClip::Parse(kShortClip, "short", &error);
  EXPECT_NE(clip, nullptr) << error;
  return clip;
}

using Listener = test::VideoListener;

// A host step of 0.05 s against the short clip's 0.1 s per frame means two steps for each video
// frame. Many tests write their steps as 1 + n: one frame to prepare, then n frames of playback.
struct PlayerFixture : ::testing::Test {
  eng::TestHost host{0.05};
  VideoPlayer* player = nullptr;
  Listener* listener = nullptr;
  void SetUp() override {
    eng::GameObject* o = host.CreateObject("video");
    player = o->AddComponent<VideoPlayer>();
    listener = o->AddComponent<Listener>();
    listener->Attach(*player);
  }
};

// ---------------------------------------------------------------------------
// Descriptors

TEST(VideoClipTest, PackagedClipsTheGameNamesLoad) {
  for (const char* path : {"Video/Default", "Video/BattleMode", "Video/Pre-Competition-Ad", "Video/Pre-Competiton-Normal"}) {
    std::string error;
    auto clip = VideoClip::Load(path, &error);
    ASSERT_NE(clip, nullptr) << path << ": " << error;
    EXPECT_EQ(clip->name(), path);
    EXPECT_GE(clip->duration(), 15) << path;
    EXPECT_LE(clip->duration(), 30) << path;
    EXPECT_FALSE(clip->title().empty()) << path;
    // The product is cut down to a whole number, so a clip whose length is not a whole count of
    // frames does not claim a partial one.
    EXPECT_EQ(clip->frameCount(), static_cast<int64_t>(clip->duration() * clip->fps())) << path;
  }
}

TEST(VideoClipTest, MissingPackagedClipIsNullWithAReason) {
  std::string error;
  EXPECT_EQ(VideoClip::Load("Video/NoSuchClip", &error), nullptr);
  // The reason must contain the path that was asked for, so that a misspelt name can be found from
  // the message.
  EXPECT_NE(error.find("Video/NoSuchClip"), std::string::npos) << error;
}

TEST(VideoClipTest, DescriptorTable) {
  struct Case {
    const char* name;
    const char* text;
    bool valid;
  };
  // The first row is parsed again by index after the loop to check the defaults, so it has to stay
  // first and stay valid.
  const Case kCases[] = {
      {"minimal, defaults", R"({"duration": 1.5, "width": 4, "height": 2, "colors": ["#abcdef"]})", true},
      {"not JSON", "<html>Not here</html>", false},
      {"JSON but not an object", "[1, 2]", false},
      {"no duration", R"({"width": 4, "height": 2, "colors": ["#000000"]})", false},
      {"zero duration", R"({"duration": 0, "width": 4, "height": 2, "colors": ["#000000"]})", false},
      {"duration as text", R"({"duration": "15", "width": 4, "height": 2, "colors": ["#000000"]})", false},
      {"fractional width", R"({"duration": 1, "width": 4.5, "height": 2, "colors": ["#000000"]})", false},
      {"zero height", R"({"duration": 1, "width": 4, "height": 0, "colors": ["#000000"]})", false},
      {"huge width", R"({"duration": 1, "width": 100000, "height": 2, "colors": ["#000000"]})", false},
      {"no colours", R"({"duration": 1, "width": 4, "height": 2, "colors": []})", false},
      {"short colour", R"({"duration": 1, "width": 4, "height": 2, "colors": ["#fff"]})", false},
      {"bad hex", R"({"duration": 1, "width": 4, "height": 2, "colors": ["#GG0000"]})", false},
      {"colour not a text", R"({"duration": 1, "width": 4, "height": 2, "colors": [255]})", false},
      {"title not a text", R"({"duration": 1, "width": 4, "height": 2, "colors": ["#000000"], "title": 3})", false},
      {"zero fps", R"({"duration": 1, "width": 4, "height": 2, "colors": ["#000000"], "fps": 0})", false},
  };
  for (const Case& c : kCases) {
    std::string error;
    auto clip = VideoClip::Parse(c.text, "x", &error);
    EXPECT_EQ(clip != nullptr, c.valid) << c.name << ": " << error;
    // A refusal without a reason would be of no use to the caller, so each invalid row must also
    // fill in the error text.
    if (!c.valid) {
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }
  auto clip = VideoClip::Parse(kCases[0].text, "x");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->fps(), VideoClip::kDefaultFps);
  EXPECT_EQ(clip->title(), "");
  // 1.5 s gives 45 frames, which pins the default rate at 30 a second.
  EXPECT_EQ(clip->frameCount(), 45);
  // Lower-case hex digits are accepted, and the alpha is full although the text does not give one.
  EXPECT_EQ(clip->colors().front(), (eng::Rgba8{0xab, 0xcd, 0xef, 255}));
}

// ---------------------------------------------------------------------------
// Preparation and playback

TEST_F(PlayerFixture, PrepareCompletesOnALaterFrameOnce) {
  player->SetClip(ShortClip());
  player->Prepare();
  // Until preparation is done the player reports length 0 and frame -1. That sets it apart from a
  // prepared clip at its start, which reports frame 0.
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->length(), 0);
  EXPECT_EQ(player->frame(), -1);
  player->Prepare();  // a second ask while preparing changes nothing
  host.Step();
  EXPECT_TRUE(player->isPrepared());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(listener->prepared, 1);
  EXPECT_EQ(player->length(), 2);
  EXPECT_EQ(player->frameCount(), 20);
  EXPECT_EQ(player->frame(), 0);
  host.Steps(5);
  EXPECT_EQ(listener->prepared, 1);
  // Preparing alone does not start the clock: five more frames leave the position at zero.
  EXPECT_EQ(player->time(), 0);
}

// Asks for playback from its Update, which runs before the player's in tree order.
struct EarlyStarter : eng::Component {
  eng::Ref<VideoPlayer> player;
  // Negative until Play has been asked for, then the frame it was asked on. It also works as the
  // guard that keeps Update from asking again on later frames.
  int64_t askedOnFrame = -1;
  void Update() override {
    if (askedOnFrame >= 0 || !player) return;
    player->Play();
    askedOnFrame = world().time().frameCount;
  }
};

TEST(VideoPlayerTest, PlayAskedEarlierInTheSameFrameIsPreparedOnlyOnTheNext) {
  eng::TestHost host(0.05);
  // Created before the video object, which is what puts its Update ahead of the player's in the
  // same frame.
  auto* starter = host.CreateObject("first")->AddComponent<EarlyStarter>();
  eng::GameObject* o = host.CreateObject("video");
  auto* player = o->AddComponent<VideoPlayer>();
  auto* listener = o->AddComponent<Listener>();
  listener->Attach(*player);
  player->SetClip(ShortClip());
  starter->player = player;
  host.Step();
  // Confirms that the request was made within the frame just run. Without this, the zero that
  // follows could simply mean that nobody had asked yet.
  ASSERT_EQ(starter->askedOnFrame, host.world().time().frameCount);
  // The player's own Update still ran after the request in that frame, yet it must not finish
  // preparing there. Listeners can rely on the event coming on a later frame than the call.
  EXPECT_EQ(listener->prepared, 0);
  EXPECT_FALSE(player->isPlaying());
  host.Step();
  EXPECT_EQ(listener->prepared, 1);
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(PlayerFixture, PlayPreparesThenPlaysToTheEndRaisingTheEndOnce) {
  player->SetClip(ShortClip());
  player->Play();
  EXPECT_FALSE(player->isPlaying());
  host.Step();
  EXPECT_EQ(listener->prepared, 1);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), 0);
  host.Steps(10);  // 10 x 0.05 s
  EXPECT_NEAR(player->time(), 0.5, 1e-9);
  EXPECT_EQ(player->frame(), 5);
  // 50 playing steps come to 2.5 s, past the 2 s length. The time stops at exactly 2 and the frame
  // at 19, the last of 20, not at 20 as 2 x 10 would give.
  host.Steps(40);
  EXPECT_EQ(listener->ended, 1);
  EXPECT_FALSE(player->isPlaying());
  // Reaching the end does not release the clip, and so the second Play below starts at once
  // without preparing again.
  EXPECT_TRUE(player->isPrepared());
  EXPECT_DOUBLE_EQ(player->time(), 2);
  EXPECT_EQ(player->frame(), 19);
  host.Steps(20);
  EXPECT_EQ(listener->ended, 1);
  EXPECT_TRUE(listener->errors.empty());

  // Playing after the end starts over.
  player->Play();
  EXPECT_DOUBLE_EQ(player->time(), 0);
  // 40 steps cover the 2 s; one more leaves room for rounding in the sum of 0.05 s steps.
  host.Steps(41);
  EXPECT_EQ(listener->ended, 2);
}

TEST_F(PlayerFixture, PlaybackRunsOnRealTimeWhateverTheGameTimeScale) {
  // With the game's scale at 0, a player that followed game time would not move at all. Ten steps
  // still bring it to 0.5 s.
  host.world().SetTimeScale(0);
  player->SetClip(ShortClip());
  player->Play();
  host.Step();
  host.Steps(10);
  EXPECT_NEAR(player->time(), 0.5, 1e-9);
}

TEST_F(PlayerFixture, PauseHoldsThePositionAndPlayResumesFromIt) {
  player->SetClip(ShortClip());
  player->Play();
  host.Steps(1 + 10);
  player->Pause();
  EXPECT_FALSE(player->isPlaying());
  // Five seconds, longer than the whole clip, so a pause that let time through would show up as an
  // end event.
  host.Steps(100);
  EXPECT_NEAR(player->time(), 0.5, 1e-9);
  EXPECT_EQ(listener->ended, 0);
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  // Four steps add 0.2 s to the 0.5 s held during the pause.
  host.Steps(4);
  EXPECT_NEAR(player->time(), 0.7, 1e-9);
}

TEST_F(PlayerFixture, PauseBeforePreparedCancelsThePendingPlay) {
  player->SetClip(ShortClip());
  player->Play();
  // Takes back the wish to play but not the preparation, which still completes; the clip then
  // waits at its start.
  player->Pause();
  host.Steps(3);
  EXPECT_TRUE(player->isPrepared());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
}

TEST_F(PlayerFixture, SeekTable) {
  player->SetClip(ShortClip());
  player->Prepare();
  host.Step();
  struct Case {
    double to, time;
    int64_t frame;
  };
  // Frames are rounded down: 1.25 s x 10 is 12.5 and shows frame 12, and 1.999 s shows 19. Targets
  // outside the clip are clamped, -3 to 0 and 99 to the length, where the frame stays at 19.
  const Case kSeeks[] = {{1.25, 1.25, 12}, {0, 0, 0}, {-3, 0, 0}, {99, 2, 19}, {1.999, 1.999, 19}, {0.1, 0.1, 1}};
  for (const Case& c : kSeeks) {
    player->SetTime(c.to);
    EXPECT_DOUBLE_EQ(player->time(), c.time) << c.to;
    EXPECT_EQ(player->frame(), c.frame) << c.to;
  }
  // NaN fails every ordered comparison, so a plain clamp could let it through into the position.
  // The player has to turn it into 0.
  player->SetTime(std::nan(""));
  EXPECT_EQ(player->time(), 0);

  // Seeking near the end and playing reaches it.
  player->SetTime(1.9);
  player->Play();
  // 1.9 s plus three steps of 0.05 s is 2.05 s, just past the end. The clip is already prepared,
  // so no step goes to that.
  host.Steps(3);
  EXPECT_EQ(listener->ended, 1);
}

TEST_F(PlayerFixture, SeekBeforePreparedIsKeptThenClampedToTheLength) {
  player->SetClip(ShortClip());
  // The length is not known yet, so the target can only be remembered here and checked once the
  // clip is prepared.
  player->SetTime(1.5);
  player->Play();
  host.Step();
  EXPECT_DOUBLE_EQ(player->time(), 1.5);
  EXPECT_TRUE(player->isPlaying());

  player->Stop();
  // Set after Stop, not before it, because Stop puts the position back to zero. The 50 is then cut
  // to the clip's 2 s during preparation.
  player->SetTime(50);
  player->Prepare();
  host.Step();
  EXPECT_DOUBLE_EQ(player->time(), 2);
}

TEST_F(PlayerFixture, StopRewindsAndReleases) {
  player->SetClip(ShortClip());
  player->Play();
  host.Steps(1 + 10);
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->time(), 0);
  EXPECT_EQ(player->frame(), -1);
  // Stop lets go of the loaded clip but not of the source: the Play further down needs no new
  // SetClip and prepares from scratch, which is why the prepared count goes to 2.
  EXPECT_EQ(player->loadedClip(), nullptr);
  host.Steps(50);
  EXPECT_EQ(listener->ended, 0);

  player->Play();
  host.Step();
  EXPECT_EQ(listener->prepared, 2);
  host.Steps(4);
  EXPECT_NEAR(player->time(), 0.2, 1e-9);
}

TEST_F(PlayerFixture, MissingClipRaisesTheErrorOnALaterFrame) {
  // Load returns null for an unknown name, and the player has to take that. The failure comes out
  // through the error event on a later frame, just as success comes through the prepared event.
  player->SetClip(VideoClip::Load("Video/NoSuchClip"));
  player->Play();
  EXPECT_TRUE(listener->errors.empty());
  host.Step();
  ASSERT_EQ(listener->errors.size(), 1u);
  EXPECT_FALSE(listener->errors[0].empty());
  EXPECT_FALSE(player->isPrepared());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(listener->prepared, 0);
  // More frames must not repeat the error: a failed preparation is given up, not tried again on
  // each frame.
  host.Steps(10);
  EXPECT_EQ(listener->errors.size(), 1u);
}

TEST_F(PlayerFixture, StalledPlaybackKeepsPlayingWithoutMoving) {
  player->SetClip(ShortClip());
  player->Play();
  host.Steps(1 + 10);
  player->SetStalledForTests(true);
  // Ten seconds, five times the clip's length. isPlaying stays true while the time stands still,
  // so code that watches for a stall has to compare positions and cannot go by that flag.
  host.Steps(200);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->time(), 0.5, 1e-9);
  EXPECT_EQ(listener->ended, 0);
  player->SetStalledForTests(false);
  host.Steps(4);
  EXPECT_NEAR(player->time(), 0.7, 1e-9);
}

TEST_F(PlayerFixture, HangingPrepareNeverCompletesNorFails) {
  // Set before Play, so the preparation that Play starts is the one that hangs. There is neither a
  // prepared event nor an error, and a caller can notice it only by keeping its own time limit.
  player->SetPrepareHangsForTests(true);
  player->SetClip(ShortClip());
  player->Play();
  host.RunFor(30);
  EXPECT_FALSE(player->isPrepared());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(listener->prepared, 0);
  EXPECT_TRUE(listener->errors.empty());
  // Stop drops the hung preparation; a fresh one completes.
  player->SetPrepareHangsForTests(false);
  player->Stop();
  player->Prepare();
  host.Step();
  EXPECT_TRUE(player->isPrepared());
}

// ---------------------------------------------------------------------------
// URL sources

struct UrlFixture : PlayerFixture {
  // Points into the transport that Web owns after SetUp. Tests use it to queue replies and to look
  // at the requests sent and cancelled.
  eng::FakeHttpTransport* fake = nullptr;
  void SetUp() override {
    PlayerFixture::SetUp();
    auto transport = std::make_unique<eng::FakeHttpTransport>();
    fake = transport.get();
    eng::Web::Install(host.world(), std::move(transport));
  }
  void TearDown() override { eng::Web::Uninstall(); }
};

TEST_F(UrlFixture, RepliesThatAreNotADescriptorRaiseTheError) {
  struct Case {
    const char* name;
    eng::HttpResponse reply;
    // A piece of text the error must contain, which shows that the failure was caught at the
    // intended stage: connection, status or content.
    const char* inMessage;
  };
  // The 404 row carries a perfectly good descriptor as its body, so it passes only if the status
  // is checked before the content is parsed.
  const Case kCases[] = {
      {"HTTP error", eng::HttpResponse::FromStatus(404, kShortClip), "404"},
      {"network error", eng::HttpResponse::NetworkFailure("Couldn't connect to server"), "Couldn't connect"},
      {"HTML page", eng::HttpResponse::FromStatus(200, "<html>ad</html>"), "descriptor"},
      {"JSON without a size", eng::HttpResponse::FromStatus(200, R"({"duration": 3, "colors": ["#000000"]})"),
       "width"},
      {"empty body", eng::HttpResponse::FromStatus(200, ""), "descriptor"},
  };
  for (const Case& c : kCases) {
    listener->errors.clear();
    // Set anew in each round, so the same player goes from a failed source to a fresh attempt.
    player->SetUrl("http://127.0.0.1:9/ad");
    fake->QueueReply(c.reply);
    player->Play();
    host.Steps(3);
    ASSERT_EQ(listener->errors.size(), 1u) << c.name;
    EXPECT_NE(listener->errors[0].find(c.inMessage), std::string::npos) << c.name << ": " << listener->errors[0];
    EXPECT_NE(listener->errors[0].find("http://127.0.0.1:9/ad"), std::string::npos) << c.name;
    EXPECT_FALSE(player->isPrepared()) << c.name;
    EXPECT_FALSE(player->isPlaying()) << c.name;
  }
  EXPECT_EQ(listener->prepared, 0);
}

TEST_F(UrlFixture, EmptyUrlRaisesTheErrorWithoutARequest) {
  player->SetUrl("");
  player->Prepare();
  host.Step();
  EXPECT_EQ(listener->errors.size(), 1u);
  EXPECT_TRUE(fake->requests().empty());
}

TEST_F(UrlFixture, StopAbortsTheRequestAndALateReplyIsIgnored) {
  player->SetUrl("http://127.0.0.1:9/ad");
  player->Play();
  // With no reply queued, the request is sent and stays open, which is the state Stop has to deal
  // with.
  host.Step();
  ASSERT_EQ(fake->requests().size(), 1u);
  player->Stop();
  EXPECT_EQ(fake->cancelled().size(), 1u);
  // Queued only after the cancellation. A player that still listened for the old request would now
  // prepare the clip although it had been stopped.
  fake->QueueReply(eng::HttpResponse::FromStatus(200, kShortClip));
  host.Steps(3);
  EXPECT_EQ(listener->prepared, 0);
  EXPECT_FALSE(player->isPrepared());
}

// Frames run at the test clock while the transfer is real: a bounded number
// of frames, each giving the network a moment.
bool PumpUntil(eng::TestHost& host, const std::function<bool()>& done) {
  return test::WaitFor(done, [&host] { host.Step(); });
}

TEST_F(PlayerFixture, UrlServingADescriptorPlaysAndGarbageRaisesTheError) {
  test::LoopbackServer server([](httplib::Server& s) {
    s.Get("/ad.json", [](const httplib::Request&, httplib::Response& r) { r.set_content(kShortClip, "application/json"); });
    // The type claims a video while the bytes are not one, so the player has to judge by the
    // content.
    s.Get("/garbage", [](const httplib::Request&, httplib::Response& r) { r.set_content("\x89PNG not a clip", "video/mp4"); });
  });
  ASSERT_TRUE(server.running());
  eng::Web::Install(host.world());

  player->SetUrl(server.Url("/ad.json"));
  player->Play();
  ASSERT_TRUE(PumpUntil(host, [&] { return player->isPlaying() || !listener->errors.empty(); }));
  ASSERT_TRUE(listener->errors.empty()) << listener->errors[0];
  EXPECT_EQ(listener->prepared, 1);
  EXPECT_EQ(player->length(), 2);
  EXPECT_EQ(player->loadedClip()->title(), "Short");
  // Playback runs on the host's clock, so the 2 s clip ends after enough frames however fast they
  // are run.
  ASSERT_TRUE(PumpUntil(host, [&] { return listener->ended > 0; }));
  EXPECT_EQ(listener->ended, 1);

  player->SetUrl(server.Url("/garbage"));
  player->Play();
  // The list was checked to be empty after the first load, so an entry found here belongs to the
  // second address.
  ASSERT_TRUE(PumpUntil(host, [&] { return !listener->errors.empty(); }));
  // Still the one from the first clip: the failed load must not announce itself as prepared.
  EXPECT_EQ(listener->prepared, 1);
  EXPECT_FALSE(player->isPlaying());
  eng::Web::Uninstall();
}

// ---------------------------------------------------------------------------
// The picture

constexpr eng::Rgba8 kBlack{0, 0, 0, 255};

// Draws clips of several shapes into targets of other shapes and looks at every pixel of the
// target. The clip must keep its aspect, sit centred and touch two opposite edges, with black in
// whatever is left over.
TEST(VideoPictureTest, LetterboxTable) {
  struct Case {
    const char* name;
    const char* clip;
    int targetW, targetH;
    // For the last row, 1080 x 1080 / 1920 is 607.5, rounded to 608 rows, and (1920 - 608) / 2
    // leaves 656 above. In the first row the clip already fits the width, so 180 - 90 is split
    // into two bars of 45.
    eng::RectI picture;  // where the clip must land; black everywhere else
  };
  const Case kCases[] = {
      {"landscape in portrait: bars above and below",
       R"({"duration": 5, "width": 160, "height": 90, "colors": ["#FF0000", "#00FF00"]})", 160, 180, {0, 45, 160, 90}},
      {"portrait in landscape: bars left and right",
       R"({"duration": 5, "width": 90, "height": 160, "colors": ["#FF0000", "#00FF00"]})", 180, 160, {45, 0, 90, 160}},
      {"1080x1920 clip scaled down into the same aspect",
       R"({"duration": 5, "width": 1080, "height": 1920, "colors": ["#FFFF00"]})", 108, 192, {0, 0, 108, 192}},
      {"wide clip in the pop-up's portrait texture",
       R"({"duration": 5, "width": 1920, "height": 1080, "colors": ["#00FFFF"]})", 1080, 1920, {0, 656, 1080, 608}},
  };
  for (const Case& c : kCases) {
    eng::TestHost host(0.05);
    auto* player = host.CreateObject("video")->AddComponent<VideoPlayer>();
    eng::SharedTexture texture = eng::Texture::Create(c.targetW, c.targetH);
    player->SetTargetTexture(texture);
    player->SetClip(VideoClip::Parse(c.clip, "x"));
    // Preparing is enough: the first frame is drawn without playback having been started.
    player->Prepare();
    host.Step();
    ASSERT_TRUE(player->isPrepared()) << c.name;
    const eng::RectI& p = c.picture;
    // Misses are counted and checked once per case, because an expectation on each pixel could
    // print thousands of failures for a single shift.
    int wrongBars = 0, blackPicture = 0;
    for (int y = 0; y < c.targetH; ++y) {
      for (int x = 0; x < c.targetW; ++x) {
        const bool inside = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
        const eng::Rgba8 px = texture->GetPixel(x, y);
        if (!inside && px != kBlack) ++wrongBars;
        // The clips use no black among their colours, so a black pixel inside the rectangle means
        // the picture did not get there.
        if (inside && px == kBlack) ++blackPicture;
      }
    }
    EXPECT_EQ(wrongBars, 0) << c.name;
    EXPECT_EQ(blackPicture, 0) << c.name;
    // The picture reaches its edges: the first and last rows and columns inside are drawn.
    EXPECT_NE(texture->GetPixel(p.x, p.y + p.h / 2), kBlack) << c.name;
    EXPECT_NE(texture->GetPixel(p.x + p.w - 1, p.y + p.h / 2), kBlack) << c.name;
    EXPECT_NE(texture->GetPixel(p.x + p.w / 2, p.y), kBlack) << c.name;
    EXPECT_NE(texture->GetPixel(p.x + p.w / 2, p.y + p.h - 1), kBlack) << c.name;
  }
}

TEST(VideoPictureTest, ThePictureMovesAndIsDrawnOnlyWhenTheFrameChanges) {
  eng::TestHost host(1.0 / 120.0);  // four engine frames to one 30 fps video frame
  auto* player = host.CreateObject("video")->AddComponent<VideoPlayer>();
  eng::SharedTexture texture = eng::Texture::Create(160, 90);
  player->SetTargetTexture(texture);
  player->SetClip(VideoClip::Parse(
      R"({"duration": 5, "width": 160, "height": 90, "colors": ["#FF0000", "#00FF00", "#0000FF"], "fps": 30})", "x"));
  player->Play();
  host.Step();
  // The first frame is drawn in the same step that completes the preparation.
  EXPECT_EQ(player->renderCountForTests(), 1);
  const auto first = texture->GetPixels();

  host.Steps(120);  // one second: 30 new frames
  // One drawing from the start plus 30 for the second that followed. The margin of one allows for
  // 1/120 having no exact binary form, which can move a frame change to the neighbouring step.
  EXPECT_NEAR(static_cast<double>(player->renderCountForTests()), 31, 1);
  EXPECT_NE(texture->GetPixels(), first);

  player->Pause();
  const int64_t paused = player->renderCountForTests();
  host.Steps(60);
  EXPECT_EQ(player->renderCountForTests(), paused);

  player->SetTime(0);  // a seek redraws at once on the next frame
  host.Step();
  // Just one more, and while still paused: a seek brings the target up to date without playback
  // running.
  EXPECT_EQ(player->renderCountForTests(), paused + 1);
  // The picture depends on the position alone, so going back to 0 gives the same pixels as the
  // first drawing.
  EXPECT_EQ(texture->GetPixels(), first);
}

TEST(VideoPictureTest, NothingIsDrawnWithoutATarget) {
  eng::TestHost host(0.05);
  auto* player = host.CreateObject("video")->AddComponent<VideoPlayer>();
  player->SetClip(VideoClip::Load("Video/Default"));
  player->Play();
  // Two seconds into a clip of at least 15 s. Without a target the clock still runs and the clip
  // counts as playing; only the drawing is left out.
  host.Steps(40);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->renderCountForTests(), 0);
}

}  // namespace
