// The battle's finger relay under the test clock: the sampling and ping
// cadence, what a ping carries, the reply rules, and the offline sources.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gameplay/network_finger_renderer.h"
#include "gameplay/network_finger_tracker.h"
#include "tests/gameplay/play_field.h"

namespace {

using eng::Vec2;
using play_field::PlayField;

// A ping held back from any server. Tests call the reply callback themselves, at the moment they
// choose, which is how late and missing answers are played out.
struct Ping {
  eng::Json payload;
  std::optional<eng::Json> placeholder;
  std::function<void(const std::string&)> onReply;
};

// A tracker on one side and an opponent's renderer on the other, joined by the static input event.
// The send link and the listener hold this object's address, so it must not be copied or moved.
struct Relay {
  PlayField f;
  NetworkFingerTracker* link = nullptr;
  NetworkFingerRenderer* opponent = nullptr;
  std::vector<Ping> pings;
  std::vector<std::string> lists;  // every list the opponent's finger was handed

  Relay() {
    // Recording is switched on so that the local finger gathers the samples the pings carry.
    f.finger->RecordFingerInput = true;
    GameplayLinks::GetPlayerToken = [] { return std::string("tok-relay"); };
    GameplayLinks::SendRequest = [this](ApiRequest r, const eng::Json& payload, const std::optional<eng::Json>& ph,
                                        std::function<void(const std::string&)> onReply) {
      // Any other kind of request fails the test, so the ping counts below are not mixed with
      // other traffic.
      EXPECT_EQ(r, ApiRequest::BattlePing);
      pings.push_back({payload, ph, std::move(onReply)});
    };
    eng::GameObject* o = f.grid->CreateChild("Opponent");
    opponent = o->AddComponent<NetworkFingerRenderer>();
    // Listens to the same event as the renderer and keeps the raw text, so tests can count the
    // lists handed over, including empty ones that move nothing.
    NetworkFingerRenderer::OnRecievedPlayerInput.Add(o, "test.lists",
                                                     [this](const std::string& json) { lists.push_back(json); });
    link = f.host.CreateObject("Link")->AddComponent<NetworkFingerTracker>();
    link->PlayerInput = f.finger;
    // The box for random positions, the same as the range the renderer clamps its drawing to on
    // this grid.
    link->MinPos = {-300, -480};
    link->MaxPos = {300, 480};
  }
  // Gives -1 for text that is no list, which keeps it apart from a valid empty list, 0.
  static int Samples(const std::string& json) {
    auto list = PlayerPositionMsg::ListFromJsonText(json);
    return list ? static_cast<int>(list->size()) : -1;
  }
};

// One list on the first frame and one per second after it: 1 + 3 = 4 in 3.05 seconds. The extra
// 0.05 keeps frame rounding from losing the last one.
TEST(NetworkFingerTracker, BeforeJoiningTheOpponentWandersAtRandomAndNoPingGoesOut) {
  Relay r;
  r.f.host.Step();  // the first frame: a random list at once
  ASSERT_EQ(r.lists.size(), 1u);
  EXPECT_EQ(Relay::Samples(r.lists[0]), 4);
  r.f.host.RunFor(3.05);
  EXPECT_EQ(r.lists.size(), 4u) << "a new random list every ping period";
  EXPECT_TRUE(r.pings.empty());
  EXPECT_EQ(r.link->Simulation, SimulationMode::RandomData);
}

// Joining sends a ping at once and starts the one-second cadence: 1 + 4 = 5 after 4.02 seconds.
// The position member is a string that itself holds JSON, not a nested array.
TEST(NetworkFingerTracker, ConnectedItPingsEverySecondWithAboutFiveSamplesAsText) {
  Relay r;
  r.f.TouchDown({120, 0});
  r.f.host.Steps(3);
  r.link->ConnectedToSession();
  ASSERT_EQ(r.pings.size(), 1u) << "one ping at once on joining";
  EXPECT_EQ(r.link->Simulation, SimulationMode::SubmitData);
  r.f.host.RunFor(4.02);
  ASSERT_EQ(r.pings.size(), 5u);
  // Starts at 1 because the ping sent on joining has just three frames of recording behind it and
  // may hold fewer samples than a full period.
  for (size_t i = 1; i < r.pings.size(); ++i) {
    const Ping& p = r.pings[i];
    ASSERT_TRUE(p.payload["position"].is_string()) << "the samples travel as a JSON text";
    const std::string text = p.payload["position"].get<std::string>();
    const int n = Relay::Samples(text);
    // The sampling and ping clocks need not line up on a frame, so a period may hold one sample
    // more or less than five.
    EXPECT_GE(n, 4);
    EXPECT_LE(n, 6);
    EXPECT_EQ(p.payload["token"], "tok-relay");
    EXPECT_TRUE(p.payload.contains("battle_sessionId"));
    ASSERT_TRUE(p.placeholder);
    EXPECT_EQ((*p.placeholder)["position"], text);
    EXPECT_EQ((*p.placeholder)["gameover"], false);
    EXPECT_EQ((*p.placeholder)["ping_rate"], 1.0);
    auto samples = PlayerPositionMsg::ListFromJsonText(text);
    EXPECT_EQ(samples->back().x, 120);
  }
  // The first periodic ping carries the samples recorded before the join too.
  EXPECT_GE(Relay::Samples(r.pings[1].payload["position"]), Relay::Samples(r.pings[0].payload["position"]));
}

// The first frame normally starts the random source. It has to leave the mode alone when the join
// came earlier, or invented moves would replace the server's. One ping on joining and two periodic
// ones make 3.
TEST(NetworkFingerTracker, AJoinAnsweredBeforeItsFirstFrameKeepsTheServer) {
  Relay r;
  r.link->ConnectedToSession();  // before the component's first frame
  r.f.host.RunFor(2.02);
  EXPECT_EQ(r.link->Simulation, SimulationMode::SubmitData);
  EXPECT_EQ(r.pings.size(), 3u);
  EXPECT_TRUE(r.lists.empty()) << "no random list over the server's";
}

// Position is handled before the rate, so a position of the wrong type ends the handling and the 3
// beside it is not used, while a null position is skipped and the 4 is. A rate has to be a
// positive number, or text holding one, to replace the period.
TEST(NetworkFingerTracker, ReplyTable) {
  struct Case {
    const char* name;
    std::string reply;
    bool listHanded;
    float pingRate;
  };
  // In a raw string the backslashes are kept, so the quotes arrive escaped and the list fits
  // inside the JSON string of the first case.
  const std::string list = R"([{\"s\":1,\"t\":0.25,\"x\":60,\"y\":60}])";
  const Case cases[] = {
      {"samples and a new rate", R"({"position":")" + list + R"(","ping_rate":2,"gameover":false})", true, 2},
      {"rate as a numeric text", R"({"ping_rate":"0.5"})", false, 0.5f},
      {"a raw array stops the handling", R"({"position":[{"x":1}],"ping_rate":3})", false, 1},
      {"an empty text", R"({"position":"","ping_rate":1})", true, 1},
      {"null position", R"({"position":null,"ping_rate":4})", false, 4},
      {"an error reply", R"({"error":"Unknown battle session"})", false, 1},
      {"the bare text \"\"", R"("")", false, 1},
      {"not JSON", "<html>", false, 1},
      {"a rate of 0 keeps the period", R"({"ping_rate":0})", false, 1},
      {"a negative rate keeps the period", R"({"ping_rate":-2})", false, 1},
      {"a rate that is no number keeps the period", R"({"ping_rate":"soon"})", false, 1},
      {"a rate that is a flag keeps the period", R"({"ping_rate":true})", false, 1},
  };
  for (const Case& c : cases) {
    Relay r;
    r.f.host.Step();
    r.link->ConnectedToSession();
    // Counted after the join, because the first frame has already handed over a random list that
    // is not the reply's doing.
    const size_t before = r.lists.size();
    r.link->OnPingResponse(c.reply);
    EXPECT_EQ(r.lists.size() > before, c.listHanded) << c.name;
    EXPECT_FLOAT_EQ(r.link->pingRate(), c.pingRate) << c.name;
  }
}

// The reply changes the period for the pings after it: at 2 seconds, 4.05 seconds bring two more,
// from 2 to 4. None of those is answered, so sending does not wait for a reply.
TEST(NetworkFingerTracker, ANewRateSetsTheCadence) {
  Relay r;
  r.f.host.Step();
  r.link->ConnectedToSession();
  r.f.host.RunFor(1.02);
  ASSERT_EQ(r.pings.size(), 2u);
  r.pings.back().onReply(R"({"position":"[]","ping_rate":2,"gameover":false})");
  r.f.host.RunFor(4.05);
  EXPECT_EQ(r.pings.size(), 4u) << "every 2 s from then on";
  // The random list grows with the period: 4 samples at 1 second, 8 at 2 seconds.
  EXPECT_EQ(Relay::Samples(r.link->GetRandomPositionsJson()), 8);
  // Unanswered pings do not hold the next one back.
  EXPECT_EQ((*r.pings.back().placeholder)["ping_rate"], 2.0);
}

// The placeholder has the form of a server reply and holds the player's own samples. Handing it
// back as the answer therefore makes the opponent copy the local finger, which is held at (-120,
// 240).
TEST(NetworkFingerTracker, TheSampleReplyMakesTheOpponentReplayTheLocalFinger) {
  Relay r;
  r.f.TouchDown({-120, 240});
  r.f.host.Steps(3);
  r.link->ConnectedToSession();
  r.f.host.RunFor(1.02);
  ASSERT_GE(r.pings.size(), 2u);
  const eng::Json echo = *r.pings.back().placeholder;
  r.pings.back().onReply(eng::json::Dump(echo));
  // The random move under way (a whole period long) ends first.
  r.f.host.RunFor(2.5);
  EXPECT_EQ(r.opponent->GetPlayerPosition(), Vec2(-120, 240));
}

TEST(NetworkFingerTracker, RandomSamplesStayInTheBox) {
  Relay r;
  // A fixed seed makes the 3000 draws, and so the shares per quarter, the same on every run.
  eng::Random::InitState(7);
  int quarters[4] = {0, 0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    const PlayerPositionMsg m = r.link->CreateRandomPositionMsg();
    ASSERT_GE(m.x, -300);
    ASSERT_LE(m.x, 300);
    ASSERT_GE(m.y, -480);
    ASSERT_LE(m.y, 480);
    ASSERT_FLOAT_EQ(m.t, 1);
    ASSERT_GE(m.s, 7.5f);
    ASSERT_LE(m.s, 12);
    // The right half adds 1 and the upper half adds 2, so the index runs from 0, lower left, to 3,
    // upper right. By the rule below a quarter gets 1/6 + 2/6 x 1/4 = 1/4 of the draws.
    quarters[(m.x >= 0 ? 1 : 0) + (m.y >= 0 ? 2 : 0)]++;
  }
  // One draw in six per quarter, plus its share of the two boxes that cross
  // all four: a quarter of the draws each.
  for (int q : quarters) EXPECT_NEAR(q / 3000.0, 0.25, 0.04);

  // With no box set, both corners are the origin and the draw gives exactly 0 rather than some
  // default area.
  r.link->MinPos = {};
  r.link->MaxPos = {};
  for (int i = 0; i < 50; ++i) {
    const PlayerPositionMsg m = r.link->CreateRandomPositionMsg();
    ASSERT_EQ(m.x, 0);
    ASSERT_EQ(m.y, 0);
  }
}

// With the server switched off, joining has to pick an offline source. The seeds vary the run, and
// the check names just the mode that is ruled out, so it holds whichever offline mode is in use.
TEST(NetworkFingerTracker, WithoutTheServerNoPingIsEverSent) {
  for (int seed : {1, 2, 3, 4}) {
    Relay r;
    eng::Random::InitState(seed);
    // Set before the join, because joining is what would otherwise send the first ping.
    r.link->SetUseServerForTests(false);
    r.f.host.Step();
    r.link->ConnectedToSession();
    EXPECT_NE(r.link->Simulation, SimulationMode::SubmitData);
    const size_t before = r.lists.size();
    r.f.host.RunFor(3.05);
    EXPECT_TRUE(r.pings.empty());
    EXPECT_GE(r.lists.size(), before + 3) << "the opponent is fed offline";
  }
}

TEST(NetworkFingerTracker, DisconnectedItStopsButALateReplyStillMovesTheOpponent) {
  Relay r;
  r.f.host.Step();
  r.link->ConnectedToSession();
  r.f.host.RunFor(1.02);
  const size_t sent = r.pings.size();
  r.link->DisconnectFromSession();
  // Three seconds would have brought three more pings at the one-second rate.
  r.f.host.RunFor(3);
  EXPECT_EQ(r.pings.size(), sent);
  const size_t lists = r.lists.size();
  // The ping went out before the disconnect and its answer comes after it. The samples are still
  // handed on, even with the game-over flag set, so code that tears down a session has to expect
  // input after leaving.
  r.pings.back().onReply(R"({"position":"[{\"x\":120,\"y\":0,\"t\":0.1}]","gameover":true})");
  EXPECT_EQ(r.lists.size(), lists + 1);
  // Leaves time for the move already under way to end before the new target, a move of 0.1
  // seconds, is taken.
  r.f.host.RunFor(2);
  EXPECT_EQ(r.opponent->GetPlayerPosition(), Vec2(120, 0));
}

}  // namespace
