// The news ticker under the test clock: the row's layout and bounds, the
// recycling of items that leave on the left, the new message drawn once per
// pass and the entry point moving with a wider row.
#include "core/ui/news_ticker_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data/player_data_manager.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/scene/game_object.h"
#include "engine/scene/test_host.h"
#include "engine/ui/text_measurer.h"

namespace {

using P = PlayerDataManager;


class NewsTickerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Widths below are the stand-in measurer's, whatever an earlier test set.
    eng::TextMeasurer::SetCurrent(nullptr);
    P::ResetForTests();
    P::sActiveMsg = "AAAA";
    P::sRotatingMessages = {"BBBBBBBB"};
  }
  void TearDown() override { P::ResetForTests(); }

  NewsTickerText* Make(int items, eng::Vec3 direction = {-1, 0, 0}) {
    eng::GameObject* o = host.CreateObject("ticker");
    o->SetActive(false);
    auto* ticker = o->AddComponent<NewsTickerText>();
    ticker->NewsTickerParent = o->CreateChild("row");
    ticker->NumberOfItems = items;
    ticker->Direction = direction;
    ticker->NewsTickerPrefab = [](eng::World&, eng::GameObject* parent) {
      eng::GameObject* item = parent->CreateChild("item");
      item->rectTransform().SetPivot({0, 0.5f});
      auto* label = item->AddComponent<eng::TextLabel>();
      label->fontSize = 20;
      label->wrapping = false;
      item->AddComponent<eng::ContentSizeFitter>()->horizontalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
      return item;
    };
    o->SetActive(true);
    return ticker;
  }
  static float X(const NewsTickerText* ticker, size_t i) {
    return ticker->items()[i]->rectTransform().localPosition().x;
  }
  static std::string Text(const NewsTickerText* ticker, size_t i) {
    return ticker->items()[i]->GetComponent<eng::TextLabel>()->text;
  }
  int Assigned() { return host.log().Count("News ticket assigned text: "); }

  // 60 x 1/64 = 0.9375 units a frame, exact in floats.
  eng::TestHost host{1.0 / 64};
};

TEST_F(NewsTickerTest, LaysOutTheRowAndRecyclesThroughTheEntryPoint) {
  NewsTickerText* ticker = Make(3);
  host.Step();
  ASSERT_EQ(ticker->items().size(), 3u);
  // Three items of "AAAA" (40 wide) with 100 between: the row is 420 wide.
  EXPECT_FLOAT_EQ(ticker->leftBound(), -210);
  EXPECT_FLOAT_EQ(ticker->rightBound(), 210);
  EXPECT_FLOAT_EQ(ticker->spawnPoint().x, 310);
  EXPECT_EQ(Text(ticker, 0), "AAAA");
  // The first item began on the left bound, moved past it in this first
  // frame and re-entered at the entry point at the end of it.
  EXPECT_FLOAT_EQ(X(ticker, 0), 310);
  EXPECT_FLOAT_EQ(X(ticker, 1), -70 - 0.9375f);
  EXPECT_FLOAT_EQ(X(ticker, 2), 70 - 0.9375f);
  EXPECT_EQ(Assigned(), 0) << "only the last item draws a new message";

  // The last item leaves: a new, wider message; the row grows by 40, the
  // entry point moves right by half that, and the item enters there.
  ASSERT_TRUE(host.RunUntil([&] { return Assigned() > 0; }, 1000));
  EXPECT_EQ(P::GetActiveMsg(), "BBBBBBBB");
  EXPECT_TRUE(host.log().Contains("News ticket assigned text: BBBBBBBB"));
  EXPECT_EQ(Text(ticker, 2), "BBBBBBBB");
  EXPECT_FLOAT_EQ(ticker->spawnPoint().x, 330);
  EXPECT_FLOAT_EQ(X(ticker, 2), 330);
  EXPECT_EQ(Text(ticker, 0), "AAAA") << "the others take it up when they next leave";

  const float before = X(ticker, 0);
  ASSERT_TRUE(host.RunUntil([&] { return X(ticker, 0) > before; }, 1000));
  EXPECT_EQ(Text(ticker, 0), "BBBBBBBB");
  EXPECT_EQ(Assigned(), 1);
}

TEST_F(NewsTickerTest, ASingleItemDrawsAMessageEachTimeItLeaves) {
  NewsTickerText* ticker = Make(1);
  // One item of 40 with 100 after it: the bounds are -70 and 70.
  host.Steps(1);
  EXPECT_EQ(Assigned(), 1);
  for (int pass = 2; pass <= 4; ++pass) {
    ASSERT_TRUE(host.RunUntil([&] { return Assigned() == pass; }, 1000)) << pass;
  }
  EXPECT_EQ(Text(ticker, 0), "BBBBBBBB");
}

TEST_F(NewsTickerTest, ATickerMovingRightNeverRecycles) {
  NewsTickerText* ticker = Make(2, {1, 0, 0});
  host.Step();
  const float start = X(ticker, 0);
  host.Steps(2000);
  EXPECT_EQ(Assigned(), 0);
  EXPECT_FLOAT_EQ(X(ticker, 0), start + 2000 * 0.9375f);
  EXPECT_EQ(Text(ticker, 1), "AAAA");
}

}  // namespace
