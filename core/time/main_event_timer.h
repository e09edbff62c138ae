// The live show's clock: counts the show's game time frame by frame, takes
// the server's game time over after every store refresh, and (where placed to
// ping) sends the main-event ping that tells the player they won or are out.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"

// Main thread only. Idle until StartTimer: it resyncs on every store refresh
// from the start, but advances and pings only once started, and then for
// the rest of its life. The winner and eliminated callbacks are kept after
// they fire: every reply that says so calls them again.
class MainEventTimer : public eng::Component {
 public:
  using EventCallback = std::function<void()>;

  // A local clock this far off a new server game time asks for an account sync.
  static constexpr double MaxServerTimeOffset = 60;

  // --- Scene fields ---
  // Without a label nothing is written.
  eng::Ref<eng::TextLabel> TimerLabel;
  // A duration pattern (see TimeText::FormatDuration).
  std::string TimerFormat = "dd\\:hh\\:mm\\:ss";
  int MonoSpacing = 35;
  bool SplitOnColins = true;
  // Only a clock with this set sends pings.
  bool PingServer = false;

  // Keeps the session id and both callbacks (either may be empty), resyncs,
  // draws the first ping interval from the store's first-ping delay to 10 s
  // more and starts the clock. Calling it again replaces all three and draws
  // a new interval; the time already counted towards the next ping is kept.
  void StartTimer(const std::string& sessionId, EventCallback onEliminated, EventCallback onWinner);
  // Takes the store's server game time over when it changed (asking for an
  // account sync first when the local clock drifted by MaxServerTimeOffset
  // or more from a time taken over before), then copies the lock flag.
  void ResyncTimerWithServer();
  // Shows `seconds` on TimerLabel through TimerFormat and the monospace rule.
  // A bad pattern is logged once and leaves the label as it was.
  void SetValue(double seconds);
  // The show's elapsed game time as known here.
  double GetElsapedTime() const { return mEventTimeElapsed; }

  // Applies one ping reply: logged (credentials masked) and handed to the
  // store in every case; read for "ping_rate", "is_winner" and "is_elimiated"
  // only while `timer` is still there (alive and not being destroyed).
  static void OnServerSyncResult(const eng::Ref<MainEventTimer>& timer, const std::string& reply);

  // State for the owning screen and for tests.
  bool IsActive() const { return mIsActive; }
  bool IsTimeLocked() const { return mIsTimeLocked; }
  float GetPingInterval() const { return mPingInterval; }
  float GetPingTimer() const { return mPingTimer; }
  const std::string& GetSessionID() const { return mSessionID; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  // Counts towards the next ping and sends it when due.
  void UpdateServerPing();
  // The reply's own keys, in the order the server wrote them.
  void ReadPingReply(const std::string& reply);

  bool mIsActive = false;
  double mEventTimeElapsed = 0;
  EventCallback mOnEliminated;
  EventCallback mOnWinner;
  bool mIsTimeLocked = false;
  float mPingTimer = 0;
  float mPingInterval = 300;
  std::string mSessionID;
  double mLastServerTime = -1;  // -1: no server time taken over yet

  // Reused every frame, so refreshing the label does not allocate.
  std::string mText;
  std::string mMonoText;
  // The last pattern found bad, so it is reported once, not every frame.
  std::string mBadFormat;
};
