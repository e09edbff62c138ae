// The stats screen in its scene: the redraw from the store (numbers grouped,
// the rank of -1 read as the total, the on-screen and shared times), the
// signed-in and signed-out blocks, the event clock and the share texts.
#include "screens/stats_state.h"

#include <array>
#include <cstdint>
#include <vector>

#include "core/app/loading_screen.h"
#include "core/device/share_image_maker.h"
#include "core/text/localization_manager.h"
#include "engine/platform/share_sheet.h"
#include "screens/menu_scenes.h"
#include "screens_fixture.h"

namespace {

using P = PlayerDataManager;
using screenstest::ScreensTest;

// A label's text without its rich-text tags (the clock is monospaced by tags).
std::string WithoutTags(const std::string& text) {
  std::string out;
  bool inTag = false;
  for (char ch : text) {
    if (ch == '<') inTag = true;
    if (!inTag) out += ch;
    if (ch == '>') inTag = false;
  }
  return out;
}

class StatsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    LoadingScreen::RegisterTemplate();
    RegisterMenuScenes();
    ShareImageMaker::RegisterTemplate();
    eng::ShareSheet::ResetForTests();
    LocalizationManager::ResetForTests();
  }
  void TearDown() override {
    eng::ShareSheet::ResetForTests();
    LocalizationManager::ResetForTests();
    ScreensTest::TearDown();
  }
  // The stats are open while the show is live or over.
  StatsState* Open() {
    P::sShowState = ShowState::Gameover;
    StateManager::LoadState(StateID::Stats, nullptr);
    if (!Shows("Stats")) {
      std::string lines;
      for (const auto& line : log().lines()) lines += line.text + "\n";
      ADD_FAILURE() << "shown: " << Shown() << "\n" << lines;
      return nullptr;
    }
    return dynamic_cast<StatsState*>(manager->currentState());
  }
};

TEST_F(StatsTest, RedrawShowsTheStoreInItsFormats) {
  const eng::Ref<StatsState> stats = Open();
  ASSERT_NE(stats, nullptr);
  struct Case {
    const char* name;
    int active, rank, total;
    double playerTime;
    const char* userName;
    const char* stillIn;
    const char* rankText;
    const char* totalText;
    const char* timeText;
    std::vector<std::string> shareTexts;
  };
  const Case cases[] = {
      {"grouped thousands", 25000, 1234, 1234567, 90061.5, "kim", "#25,000", "#1,234", "OUT OF 1,234,567 PLAYERS",
       "01:01:01:01", {"@KIM'S TIME", "01:01:01:50", "@KIM'S RANK", "#1,234", "of 1,234,567"}},
      {"rank -1 reads as the total", 1, -1, 1500, 59.25, "", "#1", "#1,500", "OUT OF 1,500 PLAYERS", "00:00:00:59",
       {"@PLAYER'S TIME", "00:00:59:25", "@PLAYER'S RANK", "#1,500", "of 1,500"}},
      {"a mixed-case name", 999, 1, 999, 0, "Ana_B", "#999", "#1", "OUT OF 999 PLAYERS", "00:00:00:00",
       {"@ANA_B'S TIME", "00:00:00:00", "@ANA_B'S RANK", "#1", "of 999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P::sActivePlayers = c.active;
    P::sPlayerRank = c.rank;
    P::sTotalPlayers = c.total;
    P::sPlayerTime = c.playerTime;
    P::SaveUsername(c.userName);
    P::OnRefreshData.Raise();
    EXPECT_EQ(stats->StillInText->text, c.stillIn);
    EXPECT_EQ(stats->PlayerRank->text, c.rankText);
    EXPECT_EQ(stats->TotalPlayers->text, c.totalText);
    // Shown on a fixed digit advance; the figures read the same.
    EXPECT_EQ(WithoutTags(stats->PlayerTime->text), c.timeText);
    EXPECT_EQ(StatsState::ShareTexts(), c.shareTexts);

    // Both share buttons fill their image with the same five texts.
    for (auto share : {&StatsState::ShareInstagram, &StatsState::ShareTwitter}) {
      (stats.get()->*share)();
      ShareImageMaker* image = ShareImageMaker::sActiveShareImage.get();
      ASSERT_NE(image, nullptr);
      const auto& slots = image->type() == ShareImageMaker::ShareImageType::Square
                              ? image->Square_ShareImageTextValues
                              : image->Rectangle_ShareImageTextValues;
      ASSERT_EQ(slots.size(), c.shareTexts.size());
      for (size_t k = 0; k < slots.size(); ++k) EXPECT_EQ(slots[k]->text, c.shareTexts[k]);
      host->Steps(2);
    }
  }
  EXPECT_EQ(eng::ShareSheet::shareCount(), 6);
}

TEST_F(StatsTest, TheBlocksFollowTheSignIn) {
  const eng::Ref<StatsState> stats = Open();
  ASSERT_NE(stats, nullptr);
  P::SetAuthToken("token");
  P::OnRefreshData.Raise();
  EXPECT_TRUE(stats->StatsBtn->activeSelf());
  EXPECT_FALSE(stats->NoAuthObj->activeSelf());
  P::SetAuthToken("");  // signed out elsewhere
  P::OnRefreshData.Raise();
  EXPECT_FALSE(stats->StatsBtn->activeSelf());
  EXPECT_TRUE(stats->NoAuthObj->activeSelf());
}

TEST_F(StatsTest, TheEventClockShowsTheServersGameTimeWithoutPinging) {
  P::sGameTimeElapsed = 3725;
  const eng::Ref<StatsState> stats = Open();
  ASSERT_NE(stats, nullptr);
  MainEventTimer* clock = stats->EventTimer.get();
  ASSERT_NE(clock, nullptr);
  ASSERT_TRUE(host->RunUntil([&] { return clock->IsActive(); }, 10));  // the first redraw starts it
  EXPECT_TRUE(clock->IsActive());
  EXPECT_FALSE(clock->PingServer);
  EXPECT_EQ(clock->GetSessionID(), "0000000");
  EXPECT_NEAR(clock->GetElsapedTime(), 3725, 1.0);
  host->RunFor(2.5);
  EXPECT_NEAR(clock->GetElsapedTime(), 3727.5, 0.1);
  EXPECT_EQ(WithoutTags(clock->TimerLabel->text), "00:01:02:07");
  // A later redraw takes the server's newer time over.
  P::sGameTimeElapsed = 7200;
  P::OnRefreshData.Raise();
  EXPECT_NEAR(clock->GetElsapedTime(), 7200, 0.1);
}

TEST_F(StatsTest, OneLineSaysWhenTheFingerWasOffTheGridAtTheCountdownsEnd) {
  P::SetAuthToken("auth-1");
  P::SetOutAtCountdownEnd(true);
  const eng::Ref<StatsState> stats = Open();
  ASSERT_TRUE(stats);
  const eng::Ref<eng::TextLabel> line = stats->OutAtCountdownText;
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->gameObject().activeInHierarchy());
  EXPECT_EQ(line->text, LocalizationManager::getLocalization("stats_out_at_countdown"));
  P::SetOutAtCountdownEnd(false);
  P::OnRefreshData.Raise();
  EXPECT_FALSE(line->gameObject().activeSelf()) << "gone once the flag is cleared";
}

TEST_F(StatsTest, TheNewNoticesArePackagedInBothLanguages) {
  std::string error;
  ASSERT_TRUE(LocalizationManager::LoadDefaultTerms(&error)) << error;
  const LocalizationData& data = LocalizationManager::GetLocalizationData();
  ASSERT_EQ(data.Languages.size(), 2u);
  const auto& english = data.Languages[0].second.Terms;
  const auto& spanish = data.Languages[1].second.Terms;
  for (const char* term : {"stats_out_at_countdown", "show_status_unreachable"}) {
    ASSERT_TRUE(english.count(term)) << term;
    ASSERT_TRUE(spanish.count(term)) << term;
    EXPECT_FALSE(english.at(term).empty()) << term;
    EXPECT_NE(english.at(term), spanish.at(term)) << term << " is not translated";
  }
  // The rules' first page tells a player the finger must be on the grid at 0.
  EXPECT_NE(english.at("instructions_screen_1_body").find("countdown reaches 0"), std::string::npos);
  EXPECT_NE(spanish.at("instructions_screen_1_body").find("llegue a 0"), std::string::npos);
}

TEST_F(StatsTest, ARefreshAfterTheScreenIsGoneTouchesNothing) {
  const int handlersBefore = P::OnRefreshData.count();
  const eng::Ref<StatsState> stats = Open();
  ASSERT_TRUE(stats);
  const int handlersShown = P::OnRefreshData.count();
  EXPECT_GT(handlersShown, handlersBefore) << "the shown screen (and its clock) redraw on refreshes";
  const eng::Ref<eng::TextLabel> prize = stats->GrandPrizeText;
  ASSERT_TRUE(prize);
  eng::Destroy(&stats->gameObject());
  host->Step();
  ASSERT_FALSE(stats) << "the screen is gone";
  EXPECT_FALSE(prize) << "its labels went with it";
  // Every subscription went with it: a handler left behind would write into
  // destroyed labels.
  EXPECT_EQ(P::OnRefreshData.count(), handlersBefore);
  const size_t linesBefore = log().lines().size();
  P::sGrandPrize = 5;
  P::OnRefreshData.Raise();
  host->Step();
  for (size_t i = linesBefore; i < log().lines().size(); ++i) {
    EXPECT_EQ(log().lines()[i].level, eng::LogLevel::Info) << log().lines()[i].text;
  }
}

// The way on: after the status check, the screen the start routing picks
// for the phase, or a line saying why the player stays. (Against a live
// backend in the player-journey test; here the phase is the store's.)
TEST_F(StatsTest, CheckingTheShowLeadsOnOrSaysWhyItStays) {
  ASSERT_TRUE(LocalizationManager::LoadDefaultTerms());
  struct Case {
    const char* name;
    ShowState phase;
    bool signedIn;
    const char* shown;
    const char* notice;  // term, or nullptr when the screen is left
  };
  const Case kCases[] = {
      {"show still live", ShowState::Live, true, "Stats", "scene_stats_show_live"},
      {"show over", ShowState::Gameover, false, "Stats", "scene_stats_show_over"},
      {"next show in its lobby", ShowState::Lobby, true, "Lobby", nullptr},
      {"next show announced", ShowState::Pregame, true, "MainMenu", nullptr},
      {"next show, signed out", ShowState::Pregame, false, "LoginScreen", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    StatsState* stats = Open();
    ASSERT_NE(stats, nullptr);
    P::SetAuthToken(c.signedIn ? "auth" : "");
    P::sShowState = c.phase;
    stats->CheckShowStatus();
    ASSERT_TRUE(PumpUntil([&] { return !stats->isCheckingShowStatus(); }));
    EXPECT_TRUE(Shows(c.shown));
    if (c.notice != nullptr) {
      EXPECT_EQ(stats->ShowStatusNotice->text, LocalizationManager::getLocalization(c.notice));
    }
  }
}

}  // namespace

// The shared picture is the branded image at its layout's size: the band
// at the top, the shaded background below it, and the figures drawn over
// their cards (the middle rows hold more than the background's shade).
TEST_F(StatsTest, ShareImagesAreDrawnAtTheirSizesWithBandAndFigures) {
  struct Case {
    const char* name;
    ShareImageMaker::ShareImageType type;
  };
  const Case cases[] = {{"square", ShareImageMaker::ShareImageType::Square},
                        {"tall", ShareImageMaker::ShareImageType::Rectangle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::SharedTexture picture;
    ASSERT_NE(ShareImageMaker::CreateNewShareImage(
                  c.type, {"@KIM'S TIME", "01:01:01:50", "@KIM'S RANK", "#1,234", "of 1,234,567"},
                  [&picture](const eng::SharedTexture& texture) { picture = texture; }),
              nullptr);
    host->Steps(2);
    ASSERT_TRUE(picture) << "no picture was drawn";
    const auto size = ShareImageMaker::sImageSizes[static_cast<size_t>(c.type)];
    ASSERT_EQ(picture->width(), size.width);
    ASSERT_EQ(picture->height(), size.height);
    const std::vector<std::uint8_t> pixels = picture->GetPixels();
    const auto at = [&](int x, int y) {
      const size_t i = (static_cast<size_t>(y) * size.width + x) * 4;
      return std::array<int, 3>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    // The band is pink (red well above blue and green), the bottom a dark shade.
    const auto band = at(size.width - 8, 8);
    EXPECT_GT(band[0], band[1] + 80);
    const auto bottom = at(8, size.height - 8);
    EXPECT_LT(bottom[0] + bottom[1] + bottom[2], 200);
    // Gold figures: some pixels of the time's row are bright and yellow.
    int gold = 0;
    const int row0 = size.height * 34 / 100, row1 = size.height * 51 / 100;
    for (int y = row0; y < row1; y += 2) {
      for (int x = 0; x < size.width; x += 2) {
        const auto p = at(x, y);
        if (p[0] > 200 && p[1] > 150 && p[2] < 120) ++gold;
      }
    }
    EXPECT_GT(gold, 200) << "the time is drawn in gold";
  }
}
