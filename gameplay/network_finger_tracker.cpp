// Sampling, the battle ping and its reply, and the offline sources.
#include "gameplay/network_finger_tracker.h"

#include <algorithm>
#include <cmath>

#include "core/net/credential_redaction.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "gameplay/battle_state.h"
#include "gameplay/finger_tracker.h"
#include "gameplay/gameplay_links.h"
#include "gameplay/network_finger_renderer.h"

// Records the local finger at intervals and regularly hands out positions for the opponent's
// finger. Update runs one timer for sampling and one for dispatching, and DispatchPositions acts
// on the current Simulation mode: it plays back the recording, plays random points, or sends the
// recording as a battle ping. In that last case OnPingResponse feeds the reply's positions to the
// renderers. ConnectedToSession picks the lasting source; until then Start uses random points.
void NetworkFingerTracker::Start() {
  // A join answered before this first frame has already chosen the source.
  if (!IsActive || mJoined) return;
  // The opponent's finger has somewhere to go while the battle is joining.
  Simulation = SimulationMode::RandomData;
  DispatchPositions();
}

PlayerPositionMsg NetworkFingerTracker::TakeSample() {
  FingerTracker* finger = PlayerInput.get();
  return finger ? finger->UpdateAndGetNetworkMsg() : PlayerPositionMsg{};
}

void NetworkFingerTracker::Update() {
  if (!IsActive) return;
  const float dt = static_cast<float>(eng::Time::deltaTime());
  // The timer holds the elapsed fraction of the interval, and any excess is dropped at the reset.
  // With an interval of 0.1 s and frames of 0.04 s it reads 0.4, 0.8, 1, so a sample is taken
  // every 0.12 s.
  mSampleTimer = std::min(1.0f, mSampleTimer + dt / mSampleInterval);
  if (mSampleTimer >= 1) {
    mSampleTimer = 0;
    mRecordedPositions.push_back(TakeSample());
  }
  mPingTimer = std::min(1.0f, mPingTimer + dt / mPingRate);
  if (mPingTimer >= 1) {
    mPingTimer = 0;
    // One more sample just before the dispatch makes the list end at the finger's newest position
    // and keeps it from being empty.
    mRecordedPositions.push_back(TakeSample());
    DispatchPositions();
    // Clearing must follow the dispatch, which reads this list; the next one then holds only newer
    // samples.
    mRecordedPositions.clear();
  }
}

void NetworkFingerTracker::ConnectedToSession() {
  IsActive = true;
  mJoined = true;
  if (mUseServer) {
    Simulation = SimulationMode::SubmitData;
    // Set before the dispatch below, which would otherwise skip the first ping.
    mIsConnected = true;
  } else {
    Simulation = eng::Random::Range(0, 2) == 0 ? SimulationMode::RecordPlayer : SimulationMode::RandomData;
  }
  DispatchPositions();
}

void NetworkFingerTracker::DisconnectFromSession() {
  // Update stops sampling and dispatching at once. mJoined stays set, so a later Start still
  // leaves the source alone.
  IsActive = false;
  mIsConnected = false;
}

void NetworkFingerTracker::DispatchPositions() {
  switch (Simulation) {
    case SimulationMode::RecordPlayer:
      NetworkFingerRenderer::ParsePlayerInput(GetRecordedPositionsJson());
      break;
    case SimulationMode::RandomData:
      NetworkFingerRenderer::ParsePlayerInput(GetRandomPositionsJson());
      break;
    case SimulationMode::SubmitData:
      if (mIsConnected) SendBattlePing();
      break;
  }
}

void NetworkFingerTracker::SendBattlePing() {
  // The positions travel as JSON text inside a string field, the same form in which OnPingResponse
  // expects them back.
  const std::string positions = GetRecordedPositionsJson();
  const ::BattleState* battle = BattleState.get();
  const eng::Json payload = {{"battle_sessionId", battle ? battle->GetSessionID() : std::string()},
                             {"token", GameplayLinks::PlayerToken()},
                             {"position", positions}};
  // The placeholder has the fields a reply is read for: the player's own positions, the present
  // rate and no game over.
  const eng::Json placeholder = {{"gameover", false}, {"position", positions}, {"ping_rate", mPingRate}};
  eng::Ref<NetworkFingerTracker> self(this);
  GameplayLinks::Request(ApiRequest::BattlePing, payload, placeholder, [self](const std::string& reply) {
    // The reply can arrive after this component is gone, hence the lookup through the reference.
    if (NetworkFingerTracker* tracker = self.get()) tracker->OnPingResponse(reply);
  });
}

void NetworkFingerTracker::OnPingResponse(const std::string& reply) {
  std::string error;
  const auto parsed = eng::json::TryParseObject(reply, &error);
  if (!parsed) {
    eng::Log::Warning("[NetworkFingerTracker] The ping reply is no JSON object (" + error +
                      "): " + RedactCredentials(reply));
    return;
  }
  if (auto it = parsed->find("position"); it != parsed->end()) {
    if (it->is_string()) {
      NetworkFingerRenderer::ParsePlayerInput(it->get<std::string>());
    } else if (!it->is_null()) {
      eng::Log::Warning("[NetworkFingerTracker] \"position\" is no JSON text; the rest of the reply is dropped: " +
                        it->dump());
      return;
    }
  }
  if (auto it = parsed->find("ping_rate"); it != parsed->end()) {
    const auto rate = eng::json::TryToDouble(*it);
    // 0 would ping every frame and a negative period never again: such a
    // rate, or one that is no number, keeps the period in use.
    if (rate && *rate > 0 && std::isfinite(static_cast<float>(*rate)) && !it->is_boolean()) {
      // The check above is made on the float, since a value such as 1e300 is finite only as a
      // double. Update divides by the new rate from its next frame on, even partway through a
      // period.
      mPingRate = static_cast<float>(*rate);
    } else {
      eng::Log::Warning("[NetworkFingerTracker] Unusable ping_rate " + it->dump() + ", keeping " +
                        eng::FormatInvariant(mPingRate));
    }
  }
  // Read last, so positions in the final reply still reach the renderers before the battle ends. A
  // value that cannot be read as a bool counts as false.
  if (auto it = parsed->find("gameover"); it != parsed->end()) {
    if (eng::json::TryToBool(*it).value_or(false)) {
      if (::BattleState* battle = BattleState.get()) {
        battle->IgnoreEliminated();
        battle->OnGameOver();
      }
    }
  }
}

std::string NetworkFingerTracker::GetRecordedPositionsJson() const {
  return PlayerPositionMsg::ListToJsonText(mRecordedPositions);
}

PlayerPositionMsg NetworkFingerTracker::CreateRandomPositionMsg() const {
  // The quarters are cut at 0, so the box must span it on both axes. For -300 to 300 by -480 to
  // 480, case 0 gives x from -300 to 0 and y from 0 to 480, and case 4 gives -150 to 150 by -240
  // to 240.
  float xLo = MinPos.x, xHi = MaxPos.x, yLo = MinPos.y, yHi = MaxPos.y;
  switch (eng::Random::Range(0, 6)) {
    case 0: xHi = 0; yLo = 0; break;                  // upper left quarter
    case 1: xHi = 0; yHi = 0; break;                  // lower left quarter
    case 2: xLo = 0; yHi = 0; break;                  // lower right quarter
    case 3: xLo = 0; yLo = 0; break;                  // upper right quarter
    case 4: xLo /= 2; xHi /= 2; yLo /= 2; yHi /= 2; break;  // central half-size box
    default: break;                                   // the whole box
  }
  PlayerPositionMsg msg;
  msg.x = eng::Random::Range(xLo, xHi);
  msg.y = eng::Random::Range(yLo, yHi);
  msg.t = mPingRate;
  msg.s = eng::Random::Range(kMinRandomSpeed, kMaxRandomSpeed);
  return msg;
}

std::string NetworkFingerTracker::GetRandomPositionsJson() const {
  std::vector<PlayerPositionMsg> list;
  // One point per sample interval: a ping rate of 1 and an interval of 0.25 give four. The
  // interval must be above 0 or the loop would not end.
  for (float t = 0; t < mPingRate; t += mSampleInterval) list.push_back(CreateRandomPositionMsg());
  return PlayerPositionMsg::ListToJsonText(list);
}
