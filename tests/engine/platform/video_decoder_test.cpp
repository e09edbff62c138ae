// Real footage: the packaged clips our clip tool makes, decoded through the
// player on the test clock, fetched over loopback through the game's HTTP
// client, and broken files that must fail cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/net/fake_http_transport.h"
#include "engine/net/web.h"
#include "engine/platform/av_library.h"
#include "engine/platform/video_decoder.h"
#include "engine/platform/video_player.h"
#include "engine/scene/resources.h"
#include "engine/scene/test_host.h"
#include "support/loopback_server.h"
#include "support/video_listener.h"
#include "support/wait.h"

namespace {

using eng::VideoClip;
using eng::VideoPlayer;

// One host step is 0.05 s, or 1.25 video frames at 25 a second, so the tests compare positions
// after whole stretches of time and not after single steps.
constexpr double kFrame = 0.05;
constexpr double kClipFps = 25;

// Reports a missing clip with EXPECT, since gtest's ASSERT macros cannot be used in a function
// that returns a value. The caller then gets an empty string and has to cope with it.
std::string PackagedBytes(const std::string& path) {
  auto file = eng::Resources::LoadFile(path, {".webm"});
  EXPECT_TRUE(file.has_value()) << path << ".webm is made by the build (tovalin-clipmaker)";
  return file ? file->bytes : std::string();
}

// Linux lists the files mapped into the process here, shared libraries among them. A plain
// substring search finds the library whatever version suffix its file carries. If the list cannot
// be read the text is empty and the answer is false.
bool MapsHold(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(library) != std::string::npos;
}

using Listener = test::VideoListener;

// Puts the player and its listener on one object and gives the player a 108 by 192 target. That is
// the 9:16 shape of the 540 by 960 clips, which fill it, while the 960 by 540 clip leaves bars.
struct RealClipFixture : ::testing::Test {
  eng::TestHost host{kFrame};
  VideoPlayer* player = nullptr;
  Listener* listener = nullptr;
  eng::SharedTexture target = eng::Texture::Create(108, 192);
  void SetUp() override {
    eng::GameObject* o = host.CreateObject("video");
    player = o->AddComponent<VideoPlayer>();
    listener = o->AddComponent<Listener>();
    listener->Attach(*player);
    player->SetTargetTexture(target);
  }
  // Returns a copy by value, so a picture kept from an earlier moment does not change when the
  // player draws into the target again.
  std::vector<std::uint8_t> Pixels() const { return target->GetPixels(); }
};

// Runs first in its own process under ctest; when the whole binary runs in
// one process an earlier test may have loaded the libraries already.
TEST(VideoLibrariesTest, LoadAtTheFirstRealClipNotBefore) {
  if (eng::AvLibrary::loaded()) GTEST_SKIP() << "an earlier test in this process opened a real clip";
  EXPECT_FALSE(MapsHold("libavformat")) << "the game must not link the video libraries";
  {
    // A descriptor clip plays without them.
    eng::TestHost host{kFrame};
    auto* player = host.CreateObject("video")->AddComponent<VideoPlayer>();
    player->SetClip(
        VideoClip::Parse(R"({"duration": 1, "width": 16, "height": 9, "colors": ["#FF0000"]})", "descriptor"));
    player->Play();
    // Half of the one-second clip, so it is still playing when the libraries are checked.
    host.RunFor(0.5);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(eng::AvLibrary::loaded());
  }
  std::string error;
  // The first packaged clip is real media, and opening it is what brings the libraries in. The
  // same two checks that were false above must now be true.
  auto clip = VideoClip::Load("Video/Default", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_TRUE(eng::AvLibrary::loaded());
  EXPECT_TRUE(MapsHold("libavformat"));
  EXPECT_TRUE(MapsHold("libswscale"));
}

TEST(PackagedClipTest, GeneratedClipsAreRealVideosOfTheirLengthSizeAndTitle) {
  struct Case {
    const char* path;
    int width;
    int height;
    double seconds;
    const char* title;
  };
  const Case kCases[] = {
      {"Video/Default", 540, 960, 15, "Tovalin: play live every night"},
      {"Video/BattleMode", 960, 540, 20, "Battle Mode: challenge a friend"},
      {"Video/Pre-Competition-Ad", 540, 960, 15, "Tonight's show is brought to you by our sponsor"},
      {"Video/Pre-Competiton-Normal", 540, 960, 15, "Get ready: hold your finger on the grid"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    std::string error;
    auto clip = VideoClip::Load(c.path, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_TRUE(clip->isMedia());
    EXPECT_EQ(clip->width(), c.width);
    EXPECT_EQ(clip->height(), c.height);
    EXPECT_EQ(clip->fps(), kClipFps);
    // Length times rate: 15 s at 25 frames a second is 375 frames, and the 20 s clip has 500.
    EXPECT_EQ(clip->frameCount(), static_cast<int64_t>(c.seconds * kClipFps));
    EXPECT_DOUBLE_EQ(clip->duration(), c.seconds);
    EXPECT_EQ(clip->title(), c.title);
  }
}

TEST(PackagedClipTest, EveryFrameDecodesAtTheClipsSize) {
  auto bytes = std::make_shared<const std::string>(PackagedBytes("Video/Default"));
  std::string error;
  auto decoder = eng::VideoDecoder::Open(bytes, "Video/Default", &error);
  ASSERT_NE(decoder, nullptr) << error;
  ASSERT_EQ(decoder->frameCount(), 375);
  auto picture = eng::Texture::Create(decoder->width(), decoder->height());
  std::vector<std::uint8_t> previous;
  int changed = 0;
  // Taken after opening, so the frame decoded by Open is not part of the difference checked below.
  const int64_t before = decoder->decodedCountForTests();
  for (int64_t i = 0; i < decoder->frameCount(); ++i) {
    ASSERT_TRUE(decoder->Seek(i)) << "frame " << i;
    ASSERT_EQ(decoder->frameIndex(), i);
    decoder->Draw(*picture, eng::RectI{0, 0, decoder->width(), decoder->height()});
    auto pixels = picture->GetPixels();
    // Adds one whenever the picture differs from the one before. The first round compares with an
    // empty vector and so always counts.
    changed += pixels != previous;
    previous = std::move(pixels);
  }
  // 375 frames less the one from opening. The exact number shows that seeking to the next frame
  // decodes just that frame and does not start again from an earlier point.
  EXPECT_EQ(decoder->decodedCountForTests() - before, 374) << "frame 0 was decoded when opening";
  EXPECT_GT(changed, 300) << "the picture moves";
  EXPECT_TRUE(picture->IsOpaque());
  // Back to the start by seeking, not by decoding everything again.
  ASSERT_TRUE(decoder->Seek(10));
  EXPECT_EQ(decoder->frameIndex(), 10);
}

TEST_F(RealClipFixture, FrameShownFollowsTheEngineClockAndHoldsWhilePaused) {
  std::string error;
  auto clip = VideoClip::Load("Video/Default", &error);
  ASSERT_NE(clip, nullptr) << error;
  player->SetClip(clip);
  player->Play();
  host.Step();  // prepared on the frame after the call
  ASSERT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frame(), 0);
  // 40 host steps of 0.05 s make 2 s, and 2 x 25 gives frame 50.
  host.RunFor(2);
  EXPECT_EQ(player->frame(), 50) << "2 s at 25 frames a second";
  const auto at2 = Pixels();
  EXPECT_EQ(target->GetPixel(54, 96).a, 255);

  // Paused (as the ad does when the app loses focus): time and picture hold.
  player->Pause();
  // The render count is held against the pixels as well: equal pixels alone would not show whether
  // the player had drawn the same frame over and over.
  const int64_t renders = player->renderCountForTests();
  host.RunFor(3);
  EXPECT_EQ(player->frame(), 50);
  EXPECT_EQ(player->renderCountForTests(), renders);
  EXPECT_EQ(Pixels(), at2);

  // Time away from the app runs no frames, so the video does not move either.
  player->Play();
  host.GoAway(30);
  EXPECT_EQ(player->frame(), 50);
  // 0.4 s at 25 frames a second is 10 frames, so 50 becomes 60. Had the 30 s away counted, the
  // clip would already have ended.
  host.RunFor(0.4);
  EXPECT_EQ(player->frame(), 60);
  EXPECT_NE(Pixels(), at2);

  // A slowed game clock does not slow the video: it keeps to real time.
  host.world().SetTimeScale(0.5);
  // One real second adds 25 frames, from 60 to 85. On the halved game clock it would add only 12
  // and stop at 72.
  host.RunFor(1);
  EXPECT_EQ(player->frame(), 85);
}

TEST_F(RealClipFixture, EndEventFiresOnceAtTheLastFrame) {
  player->SetClip(VideoClip::Load("Video/Pre-Competiton-Normal"));
  player->Play();
  ASSERT_TRUE(host.RunUntil([&] { return listener->ended > 0; }, 400));
  EXPECT_EQ(listener->prepared, 1);
  EXPECT_DOUBLE_EQ(player->time(), 15);
  // At 15 s the sum 15 x 25 gives 375, one past the end, so the player has to hold the last index,
  // 374.
  EXPECT_EQ(player->frame(), 374);
  EXPECT_FALSE(player->isPlaying());
  const auto last = Pixels();
  // Two more seconds after the end: a player that kept running would raise the event again or
  // change the picture.
  host.RunFor(2);
  EXPECT_EQ(listener->ended, 1);
  EXPECT_EQ(Pixels(), last) << "the last frame stays";
  EXPECT_TRUE(listener->errors.empty());
}

// Steps the host between checks, because the reply only gets into the player while frames run.
bool PumpUntil(eng::TestHost& host, const std::function<bool()>& done) {
  return test::WaitFor(done, [&host] { host.Step(); });
}

TEST_F(RealClipFixture, UrlClipFromALoopbackServerPlaysThroughOurClient) {
  const std::string bytes = PackagedBytes("Video/BattleMode");
  // Atomic because the server handles the request on another thread while this one runs frames.
  std::atomic<int> requests{0};
  test::LoopbackServer server([&](httplib::Server& s) {
    s.Get("/ads/battle.webm", [&](const httplib::Request&, httplib::Response& r) {
      ++requests;
      r.set_content(bytes, "video/webm");
    });
  });
  ASSERT_TRUE(server.running());
  // With no transport passed in, Web uses its real client, which is what this test is after; the
  // next one hands it a fake.
  eng::Web::Install(host.world());
  player->SetUrl(server.Url("/ads/battle.webm"));
  player->Play();
  // Also ends on an error, so that a failed load shows its message at once and not as a wait that
  // ran out.
  ASSERT_TRUE(PumpUntil(host, [&] { return player->isPlaying() || !listener->errors.empty(); }));
  ASSERT_TRUE(listener->errors.empty()) << listener->errors[0];
  EXPECT_EQ(requests.load(), 1);
  ASSERT_NE(player->loadedClip(), nullptr);
  EXPECT_TRUE(player->loadedClip()->isMedia());
  EXPECT_EQ(player->frameCount(), 500);
  EXPECT_EQ(player->loadedClip()->title(), "Battle Mode: challenge a friend");
  // Frames may have run since playback began, so the second is measured from wherever the clip is
  // now.
  const double started = player->time();
  host.RunFor(1);
  EXPECT_NEAR(player->time() - started, 1, 1e-6);
  // Landscape in a portrait target: black bars above and below.
  EXPECT_EQ(target->GetPixel(54, 2), (eng::Rgba8{0, 0, 0, 255}));
  // At full width the clip is 108 x 540 / 960, about 61 rows high. Centred in 192 rows it leaves
  // some 65 black rows on either side, so row 2 is in a bar and row 96 in the picture.
  EXPECT_NE(target->GetPixel(54, 96), (eng::Rgba8{0, 0, 0, 255}));
  eng::Web::Uninstall();
}

TEST_F(RealClipFixture, BrokenAndCutOffFilesFailCleanlyWithALogLine) {
  const std::string whole = PackagedBytes("Video/Default");
  // Makes sure the cuts at 200 and 4000 bytes really take something off the file.
  ASSERT_GT(whole.size(), 10000u);
  auto transport = std::make_unique<eng::FakeHttpTransport>();
  // The pointer is taken before the transport is moved into Web, which owns it from then on. It is
  // good for queueing replies until Uninstall.
  eng::FakeHttpTransport* fake = transport.get();
  eng::Web::Install(host.world(), std::move(transport));
  struct Case {
    const char* name;
    std::string body;
    bool plays;  // a cut-off file plays what there is and ends
  };
  const Case kCases[] = {
      {"garbage", std::string(4096, '\x5a'), false},
      {"header cut off", whole.substr(0, 200), false},
      {"a WebM header and nothing else", whole.substr(0, 4000), false},
      {"cut off half way", whole.substr(0, whole.size() / 2), true},
      {"bytes flipped in the middle",
       whole.substr(0, whole.size() / 3) + std::string(20000, '\x00') + whole.substr(whole.size() / 3 + 20000), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A line logged for an earlier case must not satisfy the log checks of this one. The errors
    // and the end count are cleared for the same reason.
    host.log().Clear();
    listener->errors.clear();
    listener->ended = 0;
    player->SetUrl("http://127.0.0.1:9/ad.webm");
    // The reply is queued before Play, so it is already waiting when the player sends its request.
    fake->QueueReply(eng::HttpResponse::FromStatus(200, c.body));
    player->Play();
    host.Steps(3);
    if (!c.plays) {
      ASSERT_EQ(listener->errors.size(), 1u);
      // The message has to name the address, since that is what tells a reader of the log which
      // video was at fault.
      EXPECT_NE(listener->errors[0].find("http://127.0.0.1:9/ad.webm"), std::string::npos) << listener->errors[0];
      EXPECT_TRUE(host.log().Contains(eng::LogLevel::Warning, "[VideoPlayer] Cannot play video from"));
      EXPECT_FALSE(player->isPrepared());
      continue;
    }
    // What there is plays, on the clock, to an end event; nothing crashes.
    if (!listener->errors.empty()) {
      // Records the failure and goes on, so one bad case does not hide the results of the others.
      ADD_FAILURE() << "a partly readable file should play: " << listener->errors[0];
      continue;
    }
    ASSERT_TRUE(player->isPlaying());
    EXPECT_GT(player->frameCount(), 0);
    // 375 is the count of the whole clip. A damaged file may report fewer frames but not more, and
    // not none.
    EXPECT_LE(player->frameCount(), 375);
    ASSERT_TRUE(host.RunUntil([&] { return listener->ended > 0; }, 400));
    EXPECT_EQ(listener->ended, 1);
    EXPECT_TRUE(host.log().Contains("[VideoDecoder]")) << "libav's complaint reaches our log";
  }
  eng::Web::Uninstall();
}

}  // namespace
