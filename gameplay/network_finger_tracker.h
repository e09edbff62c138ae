// The battle's link to the server: samples the local finger four times a
// second, sends the samples with every battle ping, and hands the opponent's
// samples from each reply to the opponent's finger. Before the battle is
// joined it feeds the opponent's finger from an offline simulation.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "gameplay/player_position_msg.h"

class BattleState;
class FingerTracker;

// Where the positions shown for the opponent come from.
enum class SimulationMode : int {
  RecordPlayer = 0,  // the local finger's own samples, echoed
  RandomData = 1,    // random positions
  SubmitData = 2,    // sent to the server; the server's reply is shown
};

// A component of the battle screen. Idle-random from its first frame,
// connected once the battle screen has joined (a ping every period whether or
// not the last one was answered), stopped for good at game over. Main thread
// only.
class NetworkFingerTracker : public eng::Component {
 public:
  static constexpr float kDefaultSampleInterval = 0.25f;
  static constexpr float kDefaultPingRate = 1.0f;
  static constexpr float kMinRandomSpeed = 7.5f;
  static constexpr float kMaxRandomSpeed = 12.0f;

  // Scene fields.
  bool IsActive = true;
  eng::Vec2 MinPos{};
  eng::Vec2 MaxPos{};
  SimulationMode Simulation = SimulationMode::RandomData;
  eng::Ref<FingerTracker> PlayerInput;
  eng::Ref<::BattleState> BattleState;

  // The join succeeded: pings from now on (or an offline source, without the
  // server), starting with one at once that keeps the samples for the next.
  void ConnectedToSession();
  // Game over: sampling, pings and the simulation stop for good.
  void DisconnectFromSession();
  void DispatchPositions();
  void SendBattlePing();
  // A ping reply: the opponent's samples, a new period, the end of the battle.
  void OnPingResponse(const std::string& reply);
  std::string GetRecordedPositionsJson() const;
  std::string GetRandomPositionsJson() const;
  PlayerPositionMsg CreateRandomPositionMsg() const;

  float pingRate() const { return mPingRate; }
  bool isConnected() const { return mIsConnected; }
  const std::vector<PlayerPositionMsg>& recordedPositions() const { return mRecordedPositions; }
  // Only for tests of the offline sources: the server is not used on joining.
  void SetUseServerForTests(bool useServer) { mUseServer = useServer; }

 protected:
  void Start() override;
  void Update() override;

 private:
  PlayerPositionMsg TakeSample();

  float mSampleTimer = 0;
  float mSampleInterval = kDefaultSampleInterval;
  std::vector<PlayerPositionMsg> mRecordedPositions;
  float mPingTimer = 0;
  float mPingRate = kDefaultPingRate;
  bool mUseServer = true;
  bool mIsConnected = false;
  bool mJoined = false;
};
