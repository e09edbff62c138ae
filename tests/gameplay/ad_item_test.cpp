// Sponsor pick-ups on a play field: collected once, never a penalty, gone
// after their time, the cookie effect, and the sponsor's picture downloaded
// from a loopback server (or the template's kept when that fails).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/data/player_data_manager.h"
#include "engine/net/web.h"
#include "gameplay/ad_item.h"
#include "gameplay/ad_item_2x2.h"
#include "support/loopback_server.h"
#include "tests/gameplay/play_field.h"

namespace {

using play_field::PlayField;

// Every report is kept in order, so a pick-up paid twice shows as a second entry.
struct Collector : eng::Component, GameplayItemEvents {
  std::vector<ItemType> collected;
  void OnSpecialItemCollected(ItemType type) override { collected.push_back(type); }
};

struct Sponsors {
  PlayField f;
  Collector* screen = nullptr;

  // The player data is static, so it is reset on both ends to keep tests independent. The
  // collector is hooked up before anything can spawn, so no report is missed.
  Sponsors() {
    PlayerDataManager::ResetForTests();
    screen = f.host.CreateObject("Screen")->AddComponent<Collector>();
    f.spawner->GameplayHandler = screen;
  }
  ~Sponsors() {
    // This runs in every test, including those that never install the web service. The destructor
    // body comes before the members are destroyed, so the service is removed while its world still
    // exists.
    eng::Web::Uninstall();
    PlayerDataManager::ResetForTests();
  }
  AdItem* Spawn(ItemType type, int x = 3, int y = 4, const std::string& url = "") {
    ItemData data;
    data.type = type;
    data.x = x;
    data.y = y;
    data.imageUrl = url;
    // The cast gives null when the spawner returns nothing or some other kind of item, so a failed
    // spawn shows up as a null pointer.
    return dynamic_cast<AdItem*>(f.spawner->SpawnItem(data));
  }
  // The middle of the item's hit rectangle, in grid space.
  eng::Vec2 Centre(AdItem* item) {
    const eng::Vec3 p = item->gameObject().rectTransform().localPosition();
    return {p.x, p.y};
  }
  // Frames on the test clock while the download runs on real I/O; bounded
  // by a wall-clock deadline.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Every pass also advances the test clock, so an item's lifetime runs down while the download
    // is awaited. The condition is checked once more after the loop, so success in the last frame
    // still counts.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      f.host.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

TEST(AdItem, TheTwoFormsFixTheirRecordAndSpan) {
  Sponsors s;
  AdItem* big = s.Spawn(ItemType::AdItem_3x3);
  AdItem* small = s.Spawn(ItemType::AdItem_2x2);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_NE(dynamic_cast<AdItem_2x2*>(small), nullptr);
  // Spawn fills in just the type, cell and address, so none of the values checked here are
  // supplied by the test.
  EXPECT_EQ(big->GetConfig()->itemAdType, ItemAdType::Glimmerhold);
  EXPECT_EQ(big->GetConfig()->spawn, SpawnAlignment::Odd);
  EXPECT_EQ(small->GetConfig()->itemAdType, ItemAdType::None);
  EXPECT_EQ(small->GetConfig()->spawn, SpawnAlignment::Even);
  EXPECT_EQ(small->GetConfig()->size, 1);
  // The picture is sized with 3 or 2, which is not the config's size field: that is 1 for the
  // small form.
  EXPECT_EQ(big->GetImageSize(), s.f.nodes->GetSpriteSize(3));
  EXPECT_EQ(small->GetImageSize(), s.f.nodes->GetSpriteSize(2));
  EXPECT_TRUE(ItemSpawner::sAdItemActive);
  EXPECT_EQ(big->CountDownLabel->text, "5");
}

TEST(AdItem, ATouchDuringTheFadeDoesNotCountThenOneTouchPaysOnce) {
  Sponsors s;
  AdItem* item = s.Spawn(ItemType::AdItem_2x2);
  ASSERT_NE(item, nullptr);
  // The reference turns empty once the item is destroyed. The plain pointer does not, so after the
  // wait below only the reference may be consulted.
  eng::Ref<AdItem> ref(item);
  s.f.loop->playing = true;
  // The finger goes down once and is never lifted. Half a second is still inside the 0.75 second
  // fade, so the same touch has to start counting by itself when the fade ends.
  s.f.TouchDown(s.Centre(item));
  s.f.host.RunFor(0.5);
  EXPECT_FALSE(item->IsCollected()) << "still fading in";
  EXPECT_TRUE(s.screen->collected.empty());
  // The finger stays on it well past the fade.
  ASSERT_TRUE(s.f.host.RunUntil([&] { return !ref; }, 120)) << "a touched item goes";
  ASSERT_EQ(s.screen->collected.size(), 1u);
  EXPECT_EQ(s.screen->collected[0], ItemType::AdItem_2x2);
  // The effect is an object of its own under the item parent, still present after the item has
  // gone.
  EXPECT_EQ(s.f.ChildrenNamed(s.f.itemParent, "AdItem_2x2_7_deathAnimation"), 1) << "the cookie effect";
  s.f.host.RunFor(1.0);
  EXPECT_EQ(s.screen->collected.size(), 1u) << "a finger that stays is not counted again";
  EXPECT_FALSE(ItemSpawner::sAdItemActive);
  EXPECT_TRUE(s.f.spawner->ActiveItems().empty());
  EXPECT_TRUE(s.f.host.log().Contains("Inform backend we touched an ad: None"));
  EXPECT_FALSE(s.f.host.log().Contains("hit player"));
}

TEST(AdItem, TheBigFormReportsItsSponsor) {
  Sponsors s;
  AdItem* item = s.Spawn(ItemType::AdItem_3x3);
  s.f.loop->playing = true;
  // At 0.8 seconds the fade is over, so here the touch pays within the next 0.2 seconds.
  s.f.host.RunFor(0.8);
  s.f.TouchDown(s.Centre(item));
  s.f.host.RunFor(0.2);
  ASSERT_EQ(s.screen->collected.size(), 1u);
  EXPECT_EQ(s.screen->collected[0], ItemType::AdItem_3x3);
  EXPECT_TRUE(s.f.host.log().Contains("Inform backend we touched an ad: Glimmerhold"));
}

TEST(AdItem, LeftAloneItGoesAfterItsTimeAndCostsNothing) {
  Sponsors s;
  // The lives start at a known 3 before the item appears, so any penalty for letting it expire
  // would show as a lower number.
  s.f.lives->InitLifeHandler(3, [] {}, [] {});
  eng::Ref<AdItem> item(s.Spawn(ItemType::AdItem_2x2));
  // The item lives for the 0.75 second fade plus its 5 second count, 5.75 in all. At 5.65 it is
  // still there although the label already reads "0"; the next 0.2 seconds reach 5.85 and it is
  // gone.
  s.f.host.RunFor(0.75 + 4.9);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->CountDownLabel->text, "0");
  s.f.host.RunFor(0.2);
  EXPECT_FALSE(item);
  EXPECT_FALSE(ItemSpawner::sAdItemActive);
  EXPECT_EQ(s.f.lives->GetNumberOfLivesRemaining(), 3);
  EXPECT_TRUE(s.screen->collected.empty());
}

TEST(AdItem, ClearingTheItemsRemovesItWithoutAReport) {
  Sponsors s;
  eng::Ref<AdItem> item(s.Spawn(ItemType::AdItem_2x2));
  // One second is past the fade and far from the end of the item's time, so its removal can only
  // come from the clearing.
  s.f.host.RunFor(1);
  s.f.manager->ClearAllItems();
  s.f.host.Step();
  EXPECT_FALSE(item);
  EXPECT_FALSE(ItemSpawner::sAdItemActive);
  EXPECT_TRUE(s.screen->collected.empty());
  EXPECT_FALSE(s.f.host.log().Contains("Inform backend"));
}

TEST(AdItem, TheSponsorPictureIsDownloadedOrTheTemplatesStays) {
  // The sides differ so that swapped width and height would be noticed. The encoded bytes are
  // captured by reference in the server's handler and must outlive the server, hence their place
  // before it.
  auto picture = eng::Texture::Create(4, 2);
  picture->SetPixel(0, 0, eng::Rgba8{200, 10, 10, 255});
  const std::vector<std::uint8_t> png = picture->EncodePng();
  test::LoopbackServer server([&](httplib::Server& http) {
    http.Get("/sponsor.png", [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    // The delay leaves time to destroy the item before the answer arrives. It is used by the last
    // case.
    http.Get("/slow.png", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      res.set_content("late", "image/png");
    });
  });
  ASSERT_TRUE(server.running());
  // Declared after the server, so it is torn down first and the web service goes while the server
  // still runs.
  Sponsors s;
  eng::Web::Install(s.f.host.world());

  // The server's picture replaces whatever the record held.
  PlayerDataManager::AdConfig.AdItemImageUrl = server.Url("/sponsor.png");
  // The item is given an address with no route, which would end in a 404. Getting the picture
  // proves that the configured address won.
  AdItem* shown = s.Spawn(ItemType::AdItem_2x2, 3, 4, server.Url("/missing.png"));
  EXPECT_EQ(shown->ItemConfig->imageUrl, server.Url("/sponsor.png"));
  EXPECT_FALSE(shown->ItemImage->enabled()) << "hidden while it loads";
  eng::Ref<AdItem> shownRef(shown);
  // The wait also ends if the item expires first; the assert after it then stops the test before
  // the plain pointer is used.
  ASSERT_TRUE(s.PumpUntil([&] { return !shownRef || shownRef->ItemImage->sprite != nullptr; }));
  ASSERT_TRUE(shownRef);
  EXPECT_EQ(shown->ItemImage->sprite->texture->width(), 4);
  EXPECT_EQ(shown->ItemImage->sprite->rect.height, 2);
  EXPECT_EQ(shown->ItemImage->color, eng::Color::White());
  EXPECT_TRUE(shown->ItemImage->enabled());
  EXPECT_TRUE(s.f.host.log().Contains("Finshed getting Image"));

  // A failed download logs and shows the template's own picture again.
  PlayerDataManager::AdConfig.AdItemImageUrl.clear();
  AdItem* failed = s.Spawn(ItemType::AdItem_3x3, 3, 4, server.Url("/missing.png"));
  // The colour is noted before the download has ended, to compare with what the failure leaves
  // behind.
  const eng::Color templateColour = failed->ItemImage->color;
  eng::Ref<AdItem> failedRef(failed);
  // The log keeps growing through the test, so the count is compared with its earlier value and
  // not with a fixed number.
  const int errorsBefore = s.f.host.log().Count("404");
  ASSERT_TRUE(s.PumpUntil([&] { return !failedRef || failedRef->ItemImage->enabled(); }));
  ASSERT_TRUE(failedRef);
  EXPECT_EQ(failed->ItemImage->sprite, nullptr);
  EXPECT_EQ(failed->ItemImage->color, templateColour);
  EXPECT_GT(s.f.host.log().Count("404"), errorsBefore);

  // No address: the template's picture, and nothing downloaded.
  AdItem* plain = s.Spawn(ItemType::AdItem_2x2);
  // The image is visible straight after the spawn, without a frame having run.
  EXPECT_TRUE(plain->ItemImage->enabled());

  // Destroyed while its picture is on the way: the download goes with it.
  const int finished = s.f.host.log().Count("Finshed getting Image");
  // Errors logged by the earlier cases are expected; remembering the length lets the final loop
  // look only at what comes after.
  const size_t lines = s.f.host.log().lines().size();
  eng::Ref<AdItem> doomed(s.Spawn(ItemType::AdItem_2x2, 2, 2, server.Url("/slow.png")));
  s.f.host.Step();
  eng::Destroy(&doomed->gameObject());
  s.f.host.Step();
  EXPECT_FALSE(doomed);
  // This is real time, twice the server's 300 ms delay, so the late answer falls inside the
  // window. Frames keep running so that a leftover callback would have its chance to log.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  while (std::chrono::steady_clock::now() < until) {
    s.f.host.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(s.f.host.log().Count("Finshed getting Image"), finished);
  for (size_t i = lines; i < s.f.host.log().lines().size(); ++i) {
    EXPECT_NE(s.f.host.log().lines()[i].level, eng::LogLevel::Error) << s.f.host.log().lines()[i].text;
  }
}

}  // namespace
