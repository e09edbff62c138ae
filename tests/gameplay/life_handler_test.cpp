// Lives: losses in order with their reports, invincibility and the forced
// press after it, resyncs, set-ups and the heart layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/svg_raster.h"
#include "engine/ui/vector_image.h"
#include "tests/gameplay/play_field.h"

namespace {

using play_field::PlayField;

// One report of a lost life as the handler sent it. The reply callback is kept but not called in
// these tests, so the counts they see come from the handler alone.
struct Sent {
  eng::Json payload;
  eng::Json placeholder;
  std::function<void(const std::string&)> onReply;
};

// A play field whose handler is set up for three lives in the main event by default. The send link
// and both callbacks hold this object's address, so it must stay where it was built.
struct Lives : PlayField {
  std::vector<Sent> sent;
  int gameOvers = 0;
  int lostLives = 0;
  Lives(bool mainEvent = true, int count = 3) {
    GameplayLinks::SendPlayerDied = [this](const eng::Json& p, const eng::Json& h,
                                           std::function<void(const std::string&)> onReply) {
      sent.push_back({p, h, std::move(onReply)});
    };
    GameplayLinks::GetPlayerToken = [] { return std::string("tok-123"); };
    lives->IsMainEvent = mainEvent;
    lives->ShowDeathAnimation = true;
    lives->SetSessionID("MainEvent");
    lives->AliveColor = eng::Color(1, 0, 0, 1);
    lives->UsedColor = eng::Color(0.2f, 0.2f, 0.2f, 1);
    // The first callback is for the end of the game, the second for a loss that leaves the player
    // in. Both have the same type, so swapping them would still compile.
    lives->InitLifeHandler(count, [this] { ++gameOvers; }, [this] { ++lostLives; });
  }
  // Counts by the name the handler gives the effect; the recording prefab below calls its object
  // "effect", and the handler renames it.
  int Effects() { return ChildrenNamed(hearts, "Systems_deathAnimation"); }
};

// Effects made by the heart effect's path during one test (the path is put
// back by the next play field).
std::vector<eng::Ref<eng::GameObject>> gEffects;

// Has to run after the play field is built, because building one puts the standard prefab back.
// The references are cleared first, since the list is global and would still hold the last test's
// effects.
void RecordEffects() {
  gEffects.clear();
  eng::Resources::RegisterPrefab(LifeHandler::kHeartDeathEffect, [](eng::World&, eng::GameObject* parent) {
    eng::GameObject* o = parent->CreateChild("effect");
    gEffects.emplace_back(o);
    return o;
  });
}

// Returns the y coordinate, the axis along which this field's hearts are stacked: heart 2 lies at
// 200, heart 0 at 0.
float EffectX(size_t i) { return gEffects[i]->rectTransform().localPosition().y; }

// The count runs 3, 2, 1, 0, -1. Zero still means playing on, and the game ends at -1, so three
// lives allow three survivable losses and a fourth that is final.
TEST(LifeHandler, FourLossesFromThreeLives) {
  Lives f;
  RecordEffects();
  ASSERT_EQ(f.lives->lifeIconObjects().size(), 3u);
  EXPECT_EQ(f.lives->lifeIconObjects()[2]->name(), "Life_2");
  EXPECT_EQ(f.lives->GetNumberOfLivesRemaining(), 3);
  EXPECT_EQ(f.Effects(), 0);  // 3 lands on no heart
  const int expected[] = {2, 1, 0, -1};
  for (int i = 0; i < 4; ++i) {
    f.lives->LostLife();
    EXPECT_EQ(f.lives->GetNumberOfLivesRemaining(), expected[i]);
    ASSERT_EQ(f.sent.size(), static_cast<size_t>(i + 1));
    EXPECT_EQ(eng::json::Dump(f.sent[i].payload), R"({"event_sessionId":"MainEvent","token":"tok-123"})");
    // The placeholder carries the count after the loss, so the first report says 2, not 3.
    EXPECT_EQ(eng::json::Dump(f.sent[i].placeholder), "{\"lives\":" + std::to_string(expected[i]) + "}");
    // The fourth loss is left out because it opens no window: there is nothing to wait for, and a
    // further hit is tested separately below.
    if (i < 3) {
      EXPECT_TRUE(f.lives->IsInvincible());
      f.lives->LostLife();  // within the window: nothing
      EXPECT_EQ(f.lives->GetNumberOfLivesRemaining(), expected[i]);
      EXPECT_EQ(f.sent.size(), static_cast<size_t>(i + 1));
      // The window lasts about 3 seconds; the extra 0.05 covers frame rounding, so the next loss
      // in the loop is accepted.
      f.host.RunFor(3.05);
      EXPECT_FALSE(f.lives->IsInvincible());
    }
  }
  EXPECT_EQ(f.lostLives, 3);
  EXPECT_EQ(f.gameOvers, 1);
  // Effects on hearts 2, 1 and 0, none for the final loss (hearts step 100 up).
  ASSERT_EQ(gEffects.size(), 3u);
  EXPECT_FLOAT_EQ(EffectX(0), 200);
  EXPECT_FLOAT_EQ(EffectX(1), 100);
  EXPECT_FLOAT_EQ(EffectX(2), 0);
  EXPECT_EQ(gEffects[0]->name(), "Systems_deathAnimation");
  EXPECT_FALSE(f.lives->IsInvincible());  // the last loss starts no window
  EXPECT_TRUE(f.host.log().Contains("[LifeManager] Trigger gameover"));
  // Out: no more losses, no more reports.
  f.lives->LostLife();
  EXPECT_EQ(f.sent.size(), 4u);
  EXPECT_EQ(f.lives->GetNumberOfLivesRemaining(), -1);
  // The held hearts: none.
  for (const auto& heart : f.lives->lifeIcons()) EXPECT_EQ(heart->color, f.lives->UsedColor);
}

TEST(LifeHandler, EffectPlaysOnTheHeartJustLost) {
  Lives f;
  f.lives->LostLife();
  f.host.Step();  // the effect's first frame
  ASSERT_EQ(f.Effects(), 1);
  // The effect is added after the hearts, which makes it the last child of their parent.
  eng::GameObject* effect = f.hearts->child(f.hearts->childCount() - 1);
  EXPECT_EQ(effect->rectTransform().localPosition(), f.lives->lifeIconObjects()[2]->rectTransform().localPosition());
  EXPECT_EQ(f.lives->lifeIcons()[0]->color, f.lives->AliveColor);
  EXPECT_EQ(f.lives->lifeIcons()[1]->color, f.lives->AliveColor);
  // A heart is lit while its index is below the count. With two lives left, hearts 0 and 1 keep
  // the alive colour and heart 2 changes.
  EXPECT_EQ(f.lives->lifeIcons()[2]->color, f.lives->UsedColor);
}

// When the window ends the finger state is forced to pressed, even with no touch. The following
// frame then sees no finger and reports a lift, so a player who let go during the window is still
// caught.
TEST(LifeHandler, InvincibilityEndsWithAForcedPress) {
  Lives f;
  int ups = 0;
  f.finger->InitFingerTracker([] {}, [&ups] { ++ups; });
  f.host.Step();
  f.lives->LostLife();
  f.host.RunFor(2.9);
  EXPECT_TRUE(f.lives->IsInvincible());
  EXPECT_EQ(f.finger->GetFingerState(), FingerState::Up);
  // Brings the total to 3.1 seconds, just past the window; the check before it stood at 2.9.
  f.host.RunFor(0.2);
  EXPECT_FALSE(f.lives->IsInvincible());
  EXPECT_TRUE(f.host.log().Contains("Force set finger state to: Pressed"));
  f.host.Step();
  EXPECT_EQ(ups, 1);  // nobody touched: the next frame reports the finger up
}

// Outside the main event the loss is still counted locally; the report to the server is the part
// left out.
TEST(LifeHandler, NotTheMainEventSendsNothing) {
  Lives f(false);
  f.lives->LostLife();
  EXPECT_TRUE(f.sent.empty());
  EXPECT_EQ(f.lives->GetNumberOfLivesRemaining(), 2);
}

// Setting the count shows hearts without playing out a loss: no callback, no window. The effect
// lands on the heart whose index equals the count, so 2 and 0 have one, while 5 and -1 point at no
// heart.
TEST(LifeHandler, SetLivesTable) {
  struct Case { const char* name; int count; int held; bool effect; };
  const Case cases[] = {
      {"two of three", 2, 2, true}, {"five of three", 5, 3, false}, {"none", 0, 0, true}, {"out", -1, 0, false}};
  for (const Case& c : cases) {
    Lives f;
    f.lives->SetLives(c.count);
    int held = 0;
    // The comparison adds 1 for a lit heart. A count of 5 lights the three that exist, and -1
    // lights none.
    for (const auto& heart : f.lives->lifeIcons()) held += heart->color == f.lives->AliveColor;
    EXPECT_EQ(held, c.held) << c.name;
    EXPECT_EQ(f.Effects(), c.effect ? 1 : 0) << c.name;
    EXPECT_EQ(f.lostLives + f.gameOvers, 0) << c.name;
    EXPECT_FALSE(f.lives->IsInvincible()) << c.name;
  }
}

// A resync takes the server's count as the result of a hit, so it runs the loss callbacks and the
// window but sends no report back. A resync that arrives within the window is dropped, even one
// that would end the game.
TEST(LifeHandler, ResyncLives) {
  Lives f;
  f.lives->ResyncLives(3);  // even an equal count counts as a loss
  EXPECT_EQ(f.lostLives, 1);
  EXPECT_TRUE(f.lives->IsInvincible());
  f.lives->ResyncLives(-1);  // ignored while invincible
  EXPECT_EQ(f.gameOvers, 0);
  f.host.RunFor(3.1);
  f.lives->ResyncLives(-1);
  EXPECT_EQ(f.gameOvers, 1);
  EXPECT_TRUE(f.sent.empty());
  // Brings the player back from -1 to 1 without a new set-up; a later game over can then fire
  // again.
  f.lives->SetLivesAndContinue(1);
  EXPECT_EQ(f.lives->GetNumberOfLivesRemaining(), 1);
  EXPECT_TRUE(f.host.log().Contains("[LifeManager] Gained life 1"));
  f.lives->LoseAllLives();
  EXPECT_EQ(f.gameOvers, 2);
  EXPECT_EQ(f.lives->GetNumberOfLivesRemaining(), -1);
  // Already at -1, so the second call does nothing and the game-over callback does not run twice.
  f.lives->LoseAllLives();
  EXPECT_EQ(f.gameOvers, 2);
}

// The parent is fitted to the row: two steps of 60 plus one heart of 50 make 170. The first heart
// starts at -170 and the others follow 60 apart, which puts the last at -50, one heart's width
// from zero.
TEST(LifeHandler, LayoutWithTheParentResized) {
  PlayField f;
  f.lives->adjustLifeParentSize = true;
  f.lives->Offset = {60, 0};
  f.lives->LifeIconPrefab = [](eng::World&, eng::GameObject* parent) {
    eng::GameObject* heart = parent->CreateChild("Heart");
    heart->rectTransform().SetSizeDelta({50, 50});
    heart->AddComponent<eng::Image>();
    return heart;
  };
  f.lives->InitLifeHandler(3, nullptr, nullptr);
  EXPECT_FLOAT_EQ(f.hearts->rectTransform().rect().width, 170);
  const float xs[] = {-170, -110, -50};
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(f.lives->lifeIconObjects()[i]->rectTransform().localPosition().x, xs[i]);
}

// Starting at 0 puts the player where three losses would have left them, so the first loss goes to
// -1 and ends the game without a lost-life callback.
TEST(LifeHandler, NoLivesMeansTheFirstLossIsFinal) {
  Lives f(true, 0);
  EXPECT_TRUE(f.lives->lifeIconObjects().empty());
  EXPECT_EQ(f.lives->GetNumberOfLivesRemaining(), 0);
  f.lives->LostLife();
  EXPECT_EQ(f.gameOvers, 1);
  EXPECT_EQ(f.lostLives, 0);
}

// A second set-up is not a reset: it adds three more hearts to the row already there and keeps the
// callbacks given first, so the new ones are not called.
TEST(LifeHandler, FirstActionsStay) {
  Lives f;
  int other = 0;
  f.lives->InitLifeHandler(3, [&other] { ++other; }, [&other] { ++other; });
  EXPECT_EQ(f.lives->lifeIconObjects().size(), 6u);  // a second row
  f.lives->LostLife();
  EXPECT_EQ(other, 0);
  EXPECT_EQ(f.lostLives, 1);
}

}  // namespace

namespace {

// The hearts are our art: the held heart is the image the handler tints,
// drawn over the lost heart, which the handler never finds, so a lost life
// shows the empty heart once the held one is hidden.
TEST(LifeHandler, HeartsAreHeldArtOverLostArt) {
  Lives f;
  ASSERT_EQ(f.lives->lifeIcons().size(), 3u);
  eng::GameObject* heart = f.lives->lifeIconObjects()[0].get();
  ASSERT_NE(heart, nullptr);
  // The handler's list holds a more general image type; the cast proves the entry is vector art
  // and gives access to its path.
  auto* held = dynamic_cast<eng::VectorImage*>(f.lives->lifeIcons()[0].get());
  ASSERT_NE(held, nullptr) << "the tinted image is the held heart's art";
  EXPECT_EQ(held->path, "Art/heart_full.svg");
  auto* lost = heart->GetComponentInChildren<eng::VectorGraphic>(true);
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->path, "Art/heart_lost.svg");
  // Siblings are drawn in index order, so the lost heart needs the lower index to stay hidden
  // until the held one is gone.
  EXPECT_LT(lost->gameObject().siblingIndex(), held->gameObject().siblingIndex()) << "drawn beneath";
  // Loads both files from the real resource folder, so a missing or malformed drawing fails here
  // and not as a blank heart in play.
  for (const char* path : {"heart_full.svg", "heart_lost.svg"}) {
    std::string error;
    EXPECT_TRUE(eng::SvgDocument::Load(eng::Resources::RootFolder() + "/Art/" + path, &error)) << error;
  }
}

}  // namespace
