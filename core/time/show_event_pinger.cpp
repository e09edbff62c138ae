// The show-status poll.
#include "core/time/show_event_pinger.h"

#include "core/data/player_data_manager.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"

float ShowEventPinger::DrawInterval() {
  // The rate is read anew for each draw, so a changed one counts from the next interval on; a rate
  // of 30 gives 30 to 40 seconds.
  const float rate = PlayerDataManager::GetStatusPingRate();
  return eng::Random::Range(rate, rate + kJitterSeconds);
}

void ShowEventPinger::Start() { mPingInterval = DrawInterval(); }

void ShowEventPinger::Update() {
  mPingTimer += static_cast<float>(eng::Time::deltaTime());
  if (mPingTimer < mPingInterval) return;
  mPingTimer = 0;
  PlayerDataManager::RequestShowInfo();
  mPingInterval = DrawInterval();
}
