// The live show's clock and its main-event ping.
#include "core/time/main_event_timer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/data/player_data_manager.h"
#include "core/net/credential_redaction.h"
#include "core/net/kesk_api_handler.h"
#include "core/time/time_text.h"
#include "engine/base/date_time.h"
#include "engine/scene/game_object.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"

namespace {

constexpr const char* kTag = "[MainEventTimer] ";
// Every server-paced poll waits up to this much longer than asked, so the
// players of one show do not all ping in the same second.
constexpr float kPingJitterSeconds = 10;
// Below this the local clock is too young to call a difference a drift.
constexpr double kMinClockForDriftCheck = 60;
// The sample reply's ping rate, as a local run without a backend expects it.
constexpr float kSampleRateMin = 15;
constexpr float kSampleRateMax = 17;

std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

// An interval from `seconds` to the jitter more, kept within what a float holds.
float JitteredInterval(double seconds) {
  const float base = static_cast<float>(std::min(seconds, static_cast<double>(std::numeric_limits<float>::max())));
  return eng::Random::Range(base, base + kPingJitterSeconds);
}

// Calls a copy, so a callback that starts the clock again (replacing the
// stored one) does not pull its own code away while it runs.
void Call(const MainEventTimer::EventCallback& callback) {
  if (!callback) return;
  MainEventTimer::EventCallback copy = callback;
  copy();
}

}  // namespace

void MainEventTimer::Start() { PlayerDataManager::OnRefreshData.Add(this, &MainEventTimer::ResyncTimerWithServer); }

void MainEventTimer::OnDestroy() {
  PlayerDataManager::OnRefreshData.Remove(this, &MainEventTimer::ResyncTimerWithServer);
}

void MainEventTimer::StartTimer(const std::string& sessionId, EventCallback onEliminated, EventCallback onWinner) {
  mSessionID = sessionId;
  mOnEliminated = std::move(onEliminated);
  mOnWinner = std::move(onWinner);
  ResyncTimerWithServer();
  mPingInterval = JitteredInterval(PlayerDataManager::GetDefaultPing());
  mIsActive = true;
  eng::Log::Info(std::string(kTag) + "will request server sync in " + FloatText(mPingInterval) + " seconds");
}

void MainEventTimer::ResyncTimerWithServer() {
  const double serverTime = PlayerDataManager::GetGameTimeElapsed();
  if (serverTime != mLastServerTime) {
    const double previous = mLastServerTime;
    mLastServerTime = serverTime;
    const double offset = std::abs(serverTime - mEventTimeElapsed);
    if (previous != -1 && mEventTimeElapsed >= kMinClockForDriftCheck && offset >= MaxServerTimeOffset) {
      eng::Log::Warning("Players clock was " + eng::FormatInvariant(offset) + " seconds off of server time");
      KeskApiHandler::SSyncAccount(offset);
    }
    mEventTimeElapsed = serverTime;
    SetValue(serverTime);
  }
  mIsTimeLocked = PlayerDataManager::GetLockGameTimeElapsed();
}

void MainEventTimer::SetValue(double seconds) {
  eng::TextLabel* label = TimerLabel.get();
  if (!label) return;
  if (!TimeText::FormatDuration(seconds, TimerFormat, mText)) {
    if (mBadFormat != TimerFormat) {
      mBadFormat = TimerFormat;
      eng::Log::Error(std::string(kTag) + "Cannot show the time with the format \"" + TimerFormat +
                      "\" on gameObject " + gameObject().name());
    }
    return;
  }
  TimeText::Monospace(mText, MonoSpacing, SplitOnColins, mMonoText);
  label->text = mMonoText;
}

void MainEventTimer::Update() {
  if (!mIsActive) return;
  if (!mIsTimeLocked) {
    mEventTimeElapsed += eng::Time::deltaTime();
    SetValue(mEventTimeElapsed);
  }
  UpdateServerPing();
}

void MainEventTimer::UpdateServerPing() {
  if (!PingServer) return;
  mPingTimer += static_cast<float>(eng::Time::deltaTime());
  if (mPingTimer < mPingInterval) return;
  // The next ping counts from this one being sent, answered or not.
  mPingTimer = 0;

  eng::Json payload = eng::Json::object();
  payload["event_sessionId"] = mSessionID;
  payload["token"] = PlayerDataManager::GetPlayerToken();
  eng::Json sample = eng::Json::object();
  sample["ping_rate"] = eng::Random::Range(kSampleRateMin, kSampleRateMax);
  eng::Log::Info(std::string(kTag) + "Requesting player server sync @ " + eng::DateTime::Now().ToGeneralString());
  // The reply may come after this clock is gone; it then still reaches the store.
  eng::Ref<MainEventTimer> self(this);
  KeskApiHandler::RequestData(ApiRequest::MainEventPing, std::move(payload), std::move(sample),
                              [self](const std::string& reply) { OnServerSyncResult(self, reply); });
}

void MainEventTimer::OnServerSyncResult(const eng::Ref<MainEventTimer>& timer, const std::string& reply) {
  eng::Log::Info(std::string(kTag) + "OnResult for player server sync: " + RedactCredentials(reply));
  // The store's refresh resyncs every live clock before the reply's own keys are read.
  PlayerDataManager::SetPlayerStats(reply);
  MainEventTimer* self = timer.get();
  if (!self || self->isDestroying()) return;
  self->ReadPingReply(reply);
}

void MainEventTimer::ReadPingReply(const std::string& reply) {
  std::string why;
  const std::optional<eng::Json> members = eng::json::TryParseObject(reply, &why);
  if (!members) {
    eng::Log::Error(std::string(kTag) + "Could not read the ping reply: " + RedactParseError(why));
    return;
  }
  for (auto it = members->begin(); it != members->end(); ++it) {
    const std::string& key = it.key();
    if (key == "ping_rate") {
      const std::optional<double> rate = eng::json::TryToDouble(it.value(), &why);
      if (!rate) {
        eng::Log::Error("Failed on " + key + ": " + why);
        continue;
      }
      if (*rate > 0) mPingInterval = JitteredInterval(*rate);
    } else if (key == "is_winner" || key == "is_elimiated") {
      const std::optional<bool> flag = eng::json::TryToBool(it.value(), &why);
      if (!flag) {
        eng::Log::Error("Failed on " + key + ": " + why);
        continue;
      }
      if (*flag) Call(key == "is_winner" ? mOnWinner : mOnEliminated);
    }
  }
}
