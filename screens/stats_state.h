// The show's results and standings: prize, players still in, the event clock,
// the player's time and rank, the stream links from the server and the two
// buttons that share a picture of the player's result.
#pragma once

#include <string>
#include <vector>

#include "core/app/state.h"
#include "core/time/main_event_timer.h"
#include "engine/ui/button.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/scene/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/text_label.h"

// Loaded as StateID Stats; its configuration is ignored. Invisible from entry
// until the first redraw. Main thread only.
class StatsState : public State {
 public:
  struct SocialUIData {
    eng::Ref<eng::Button> button;
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::TextLabel> label;
  };
  static constexpr const char* TimerFormat = "dd\\:hh\\:mm\\:ss";
  // The player's time follows the monospaced time text rule with this digit
  // advance (canvas units); 0 or less writes it plain.
  int MonoSpacing = -1;

  // Scene fields.
  eng::Ref<eng::TextLabel> GrandPrizeText;
  // The show's clock, only shown here: it never pings.
  eng::Ref<MainEventTimer> EventTimer;
  eng::Ref<eng::TextLabel> StillInText;
  std::vector<SocialUIData> SocialUI;
  std::vector<eng::SpriteHandle> SocialMediaSprites;  // by social type: twitch 0, youtube 1, tiktok 2
  eng::Ref<eng::GameObject> StatsBtn;
  eng::Ref<eng::GameObject> NoAuthObj;
  // Shown only while the player-data store says the last game ended with
  // no finger on the grid at the countdown's end.
  eng::Ref<eng::TextLabel> OutAtCountdownText;
  std::vector<SocialUIData> NoAuthSocialUI;
  eng::Ref<eng::TextLabel> PlayerTime;
  eng::Ref<eng::TextLabel> PlayerRank;
  eng::Ref<eng::TextLabel> TotalPlayers;
  // The one-line answer of CheckShowStatus when the player has to stay here.
  eng::Ref<eng::TextLabel> ShowStatusNotice;

  void InitState(StateConfigPtr config) override;
  // Redraws everything from the store.
  void RefreshPlayerInfo();
  void UpdateSocialBtns(SocialUIData& entry, int index);
  // Open the first and second social link in the browser (not when empty).
  void ClickOnBtn_1();
  void ClickOnBtn_2();
  void ShareInstagram();
  void ShareTwitter();
  // The screen's way on: asks for the show status again, then loads the
  // screen the start routing picks for the phase. When that is this screen
  // (the show is live or over) it stays and says so in ShowStatusNotice.
  // A press while the request runs is ignored.
  void CheckShowStatus();
  bool isCheckingShowStatus() const { return mCheckingShowStatus; }

  // The five texts of a result share image, in slot order.
  static std::vector<std::string> ShareTexts();

 protected:
  void OnDestroy() override;

 private:
  eng::Routine RequestStats();
  eng::Routine CheckShowStatusCoroutine();
  static void OpenSocialLink(int index);

  bool mCheckingShowStatus = false;
};
