// Sponsor banners and the pop-up drawer: which banner shows for the server's
// ad settings, the picture downloaded from a loopback server, the link the
// banner opens, and the drawer's size and colour, reversed mid-way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/app/main.h"
#include "core/core_fixture.h"
#include "core/data/player_data_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/resources.h"
#include "engine/render/texture.h"
#include "engine/net/url_opener.h"
#include "store/ad_image.h"
#include "store/pop_up_drawer.h"
#include "support/loopback_server.h"

namespace {

using P = PlayerDataManager;
using Type = AdImage::AdType;

// A 3 x 2 picture as PNG bytes.
std::string PngBytes() {
  auto texture = eng::Texture::Create(3, 2);
  // One row of the two is painted; the tests look at the size of the picture and not at its
  // pixels, so 3 x 2 is the part that must stay in step with BannerTable.
  for (int x = 0; x < 3; ++x) texture->SetPixel(x, 0, eng::Rgba8{255, 0, 0, 255});
  const std::vector<std::uint8_t> png = texture->EncodePng();
  // Built from a range because PNG data holds zero bytes, at which a plain C string would end.
  return std::string(png.begin(), png.end());
}

// Fixture for the banner tests. It stands in for the app's main object, catches the links a banner
// opens in `opened`, and builds banners on demand; frames run when a test calls host->Step, Steps
// or PumpFor.
class SponsorBannerTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    main = host->CreateObject("Main")->AddComponent<Main>();
    Main::Instance = main;
    // The last launcher argument is recorded as the opened link, and returning true reports a
    // successful launch. The lambda holds `this`, so TearDown has to replace it before the fixture
    // dies.
    eng::SetUrlLauncherForTests([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
    editorPicture = std::make_shared<eng::Sprite>();
    editorPicture->name = "editor";
  }
  void TearDown() override {
    eng::SetUrlLauncherForTests({});
    Main::Instance = nullptr;
    CoreTest::TearDown();
  }

  // A banner as a scene builds it: the component over a text variant and a
  // picture variant showing the editor's picture in grey.
  AdImage* MakeBanner(Type type, const std::string& url) {
    // The builder only lays out the objects. The component's fields are filled in after
    // Instantiate returns, so they must all be set before the caller runs the first frame.
    eng::GameObject* root = eng::Resources::Instantiate(
        [](eng::World&, eng::GameObject* parent) {
          eng::GameObject* o = parent->CreateChild("Banner");
          o->AddComponent<AdImage>();
          o->CreateChild("TextAd")->AddComponent<eng::TextLabel>();
          o->CreateChild("ImageAd")->AddComponent<eng::Image>();
          return o;
        },
        host->CreateObject("Screen"));
    auto* banner = root->GetComponent<AdImage>();
    // Children are found by creation order: 0 is the text variant, 1 the picture variant. Swapping
    // the CreateChild calls would swap them here too.
    banner->TextAd = root->child(0);
    banner->TextValue = root->child(0)->GetComponent<eng::TextLabel>();
    banner->ImageAd = root->child(1);
    banner->ImageValue = root->child(1)->GetComponent<eng::Image>();
    banner->ImageValue->sprite = editorPicture;
    // Grey, so that a downloaded picture shown in plain white can be told from an untouched one.
    banner->ImageValue->color = eng::Color{0.5f, 0.5f, 0.5f, 1};
    banner->DefaultType = type;
    banner->URL = url;
    return banner;
  }

  // Frames until `done`, bounded by a wall-clock deadline: the download is real.
  bool PumpFor(const std::function<bool()>& done, double seconds = 60) {
    // The steady clock keeps the limit right even if the system time is changed during a run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      host->Step();
      // The pause gives the server and download threads time to work between frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more after the loop, so a result that arrives with the last frame still counts.
    // `done` must therefore be harmless to call repeatedly.
    return done();
  }

  Main* main = nullptr;
  std::vector<std::string> opened;
  eng::SpriteHandle editorPicture;
};

TEST_F(SponsorBannerTest, BannerTable) {
  // Atomic because the handlers run on the server's threads while the test reads the count. The
  // counter and the picture are declared before the server, so they are destroyed after it and the
  // captured references stay valid.
  std::atomic<int> requests{0};
  const std::string png = PngBytes();
  test::LoopbackServer server([&](httplib::Server& s) {
    s.Get("/banner.png", [&](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(png, "image/png");
    });
    s.Get("/missing.png", [&](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.status = 404;
    });
  });
  ASSERT_TRUE(server.running());

  enum class Shown { None, Text, EditorPicture, Downloaded };
  struct Case {
    const char* name;
    bool adsEnabled;
    Type type;
    std::string content;
    // No value means the server sent no link and the editor's stays in force; an empty string is a
    // link that was set, and it overrides the editor's with nothing.
    std::optional<std::string> serverLink;
    Shown shown;
    int requests;
    std::string opens;  // "" when a tap opens nothing
  };
  const std::string editorLink = "https://tovalin.example/sponsor";
  const Case cases[] = {
      {"ads off: nothing shows or loads", false, Type::Image, server.Url("/banner.png"), std::nullopt, Shown::None, 0,
       editorLink},
      {"text banner", true, Type::Text, "Brought to you by Zest", std::nullopt, Shown::Text, 0, editorLink},
      {"picture downloaded", true, Type::Image, server.Url("/banner.png"), std::nullopt, Shown::Downloaded, 1,
       editorLink},
      {"download failed: the editor's picture", true, Type::Image, server.Url("/missing.png"), std::nullopt,
       Shown::EditorPicture, 1, editorLink},
      {"invalid address: no request, left hidden", true, Type::Image, "not an address", std::nullopt, Shown::None, 0,
       editorLink},
      {"no picture address: the editor's picture at once", true, Type::Image, "", std::nullopt,
       Shown::EditorPicture, 0, editorLink},
      {"server link set", true, Type::Text, "Zest", std::string("https://zest.example/"), Shown::Text, 0,
       "https://zest.example/"},
      {"server link empty: a tap does nothing", true, Type::Text, "Zest", std::string(""), Shown::Text, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from fresh settings, so no row inherits a link or content from the one before.
    P::AdConfig = AdSettings{};
    P::AdConfig.AdsEnabled = c.adsEnabled;
    P::AdConfig.BannerContent = c.content;
    P::AdConfig.AdLinkUrl = c.serverLink;
    requests = 0;
    opened.clear();
    // The log keeps growing across rows; searching from this point stops an earlier row's lines
    // from satisfying this one.
    const int logFrom = static_cast<int>(log().lines().size());
    AdImage* banner = MakeBanner(c.type, editorLink);
    // The Ref turns false if the banner is destroyed, which lets the wait below test it before
    // following the pointer.
    const eng::Ref<AdImage> ref(banner);
    host->Step();
    // A row that makes a request ends with the picture variant shown, whether the download worked
    // or fell back to the editor's picture, so that is the signal to wait for. The other rows need
    // no network and get three more frames.
    if (c.requests > 0) {
      ASSERT_TRUE(PumpFor([&] { return ref && ref->ImageAd->activeSelf(); })) << "the download never finished";
    } else {
      host->Steps(3);
    }
    ASSERT_TRUE(ref) << "the banner is gone";
    EXPECT_EQ(requests.load(), c.requests);
    EXPECT_EQ(banner->TextAd->activeSelf(), c.shown == Shown::Text);
    // Both picture outcomes switch on the same object; the sprite check below tells them apart.
    EXPECT_EQ(banner->ImageAd->activeSelf(), c.shown == Shown::EditorPicture || c.shown == Shown::Downloaded);
    if (c.shown == Shown::Text) {
      EXPECT_EQ(banner->TextValue->text, c.content);
    }
    const eng::SpriteHandle& sprite = banner->ImageValue->sprite;
    if (c.shown == Shown::Downloaded) {
      ASSERT_TRUE(sprite && sprite->texture);
      EXPECT_EQ(sprite->rect.size(), eng::Vec2(3, 2));
      EXPECT_EQ(banner->ImageValue->color, eng::Color(1, 1, 1, 1));
      EXPECT_GE(log().IndexOf("[AdImage] Finished getting image: " + c.content, logFrom), 0);
    } else {
      EXPECT_EQ(sprite, editorPicture);
    }
    // The override line is expected whenever ads are on and a link was set, even an empty one: the
    // last row logs it and yet opens nothing.
    EXPECT_EQ(log().IndexOf("[AdImage] Overrode url with: ", logFrom) >= 0, c.serverLink.has_value() && c.adsEnabled);
    // Called directly and not through a tap, so the ads-off row can expect the editor's link
    // although nothing is on screen.
    banner->OnClickAd();
    EXPECT_EQ(opened, c.opens.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opens});
    // Destroys the "Screen" parent with the banner under it, then runs a frame before the next row
    // builds its own.
    eng::Destroy(banner->gameObject().parent());
    host->Step();
  }
}

TEST_F(SponsorBannerTest, DownloadOutlivesTheBannerAndTouchesNothingOnceItIsGone) {
  std::atomic<bool> answered{false};
  const std::string png = PngBytes();
  test::LoopbackServer server([&](httplib::Server& s) {
    s.Get("/slow.png", [&](const httplib::Request&, httplib::Response& res) {
      // Holds the answer back so that the banner is destroyed while its request is still under
      // way.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      res.set_content(png, "image/png");
      answered = true;
    });
  });
  P::AdConfig.BannerContent = server.Url("/slow.png");
  AdImage* banner = MakeBanner(Type::Image, "");
  host->Step();
  // Without proof that loading began, the missing "Finished" line below would mean nothing.
  ASSERT_TRUE(log().Contains("[AdImage] Loading image: "));
  eng::Destroy(banner->gameObject().parent());
  ASSERT_TRUE(PumpFor([&] { return answered.load(); }));
  // `answered` is set inside the handler, before the response is sent, so more frames are run to
  // let a late result reach the main thread.
  host->Steps(30);
  EXPECT_FALSE(log().Contains("[AdImage] Finished getting image: "));
  EXPECT_TRUE(Main::Instance) << "the app's main object is untouched";
}

// A drawer as a scene builds it, with a straight curve: a panel 800 wide.
class PopUpDrawerTest : public testing::Test {
 protected:
  // The fields are set inside the builder because the drawer has already taken its closed size
  // when Make returns, before any frame has run.
  PopUpDrawer* Make(eng::AnimationCurve curve = eng::AnimationCurve::Linear(0, 0, 1, 1)) {
    eng::GameObject* root = eng::Resources::Instantiate(
        [curve](eng::World&, eng::GameObject* parent) {
          eng::GameObject* o = parent->CreateChild("Drawer");
          auto* d = o->AddComponent<PopUpDrawer>();
          eng::GameObject* ui = o->CreateChild("DrawerUI");
          eng::GameObject* panel = ui->CreateChild("Panel");
          panel->rectTransform().SetSizeDelta({800, 300});
          d->DrawerUI = ui;
          d->DrawerTransform = panel;
          d->BlockerImage = ui->AddComponent<eng::Image>();
          // Differs from both OutColor and InColor, so a test can see whether the drawer has
          // coloured the blocker yet.
          d->BlockerImage->color = eng::Color{0.2f, 0.2f, 0.2f, 0.2f};
          d->MoveInCurve = curve;
          d->OutColor = eng::Color{0, 0, 0, 0};
          d->InColor = eng::Color{0, 0, 0, 0.8f};
          return o;
        },
        host.CreateObject("Screen"));
    return root->GetComponent<PopUpDrawer>();
  }
  static eng::Vec2 Size(PopUpDrawer* d) { return d->DrawerTransform->rectTransform().sizeDelta(); }
  static eng::Color Blocker(PopUpDrawer* d) { return d->BlockerImage->color; }

  // 1/64 s frames: a 0.5 s animation moves 1/32 a frame, exactly.
  eng::TestHost host{1.0 / 64};
};

TEST_F(PopUpDrawerTest, StartsClosedGrowsAndReversesMidWayWithoutAJump) {
  PopUpDrawer* d = Make();
  EXPECT_EQ(Size(d), eng::Vec2(800, 0));
  // The panel's width of 800 is kept, but its built height of 300 is not: closed is 0 and open is
  // 650.
  EXPECT_EQ(d->TargetSize, eng::Vec2(800, 650));
  EXPECT_FALSE(d->DrawerUI->activeSelf());
  EXPECT_EQ(Blocker(d), eng::Color(0.2f, 0.2f, 0.2f, 0.2f)) << "left as the editor set it until the first frame";

  d->ShowDrawer();
  EXPECT_TRUE(d->DrawerUI->activeSelf());
  // 8 frames of 1/32 give 0.25, so the height is 650 x 0.25 = 162.5 and the alpha 0.8 x 0.25 =
  // 0.2.
  host.Steps(8);  // a quarter of the way
  EXPECT_FLOAT_EQ(d->animationT(), 0.25f);
  EXPECT_FLOAT_EQ(Size(d).y, 162.5f);
  EXPECT_FLOAT_EQ(Blocker(d).a, 0.2f);

  d->HideDrawer();  // reversed mid-way: it shrinks from where it stands
  host.Step();
  // One frame back from 0.25 is 0.21875, a height of about 142.2. A restart from the open end
  // would give a far larger one.
  EXPECT_FLOAT_EQ(Size(d).y, 650 * 0.21875f);
  EXPECT_TRUE(d->DrawerUI->activeSelf()) << "shown until the shrink ends";
  d->ToggleDrawer();  // and grows again from there
  host.Step();
  EXPECT_FLOAT_EQ(Size(d).y, 162.5f);
  // From 0.25 the rest takes 24 frames; the spare ones show that the drawer stops at its full
  // size.
  host.Steps(40);
  EXPECT_EQ(d->animationState(), PopUpDrawer::DrawerState::Idle);
  EXPECT_EQ(Size(d), eng::Vec2(800, 650));
  EXPECT_FLOAT_EQ(Blocker(d).a, 0.8f);

  // Showing an open drawer changes nothing visible.
  d->ShowDrawer();
  host.Step();
  EXPECT_EQ(Size(d), eng::Vec2(800, 650));

  d->ToggleDrawer();
  host.Steps(40);
  EXPECT_EQ(Size(d), eng::Vec2(800, 0));
  EXPECT_FLOAT_EQ(Blocker(d).a, 0);
  EXPECT_FALSE(d->DrawerUI->activeSelf());
  EXPECT_EQ(d->drawerState(), PopUpDrawer::DrawerState::Out);
}

// The size is already closed here, but the blocker still has the editor's colour until this call
// and one frame put OutColor on it.
TEST_F(PopUpDrawerTest, HidingAClosedDrawerReappliesTheClosedLook) {
  PopUpDrawer* d = Make();
  d->HideDrawer();
  host.Step();
  EXPECT_EQ(Size(d), eng::Vec2(800, 0));
  EXPECT_EQ(Blocker(d), eng::Color(0, 0, 0, 0));
  EXPECT_FALSE(d->DrawerUI->activeSelf());
}

TEST_F(PopUpDrawerTest, AnOvershootingCurveOvershootsTheSizeButNotTheColour) {
  // The middle key puts the curve at 1.2 at time 0.5, and 16 frames of 1/32 land exactly on it, so
  // the result does not depend on the shape between keys.
  PopUpDrawer* d = Make(eng::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}}));
  d->ShowDrawer();
  host.Steps(16);
  EXPECT_FLOAT_EQ(d->animationT(), 0.5f);
  EXPECT_FLOAT_EQ(Size(d).y, 650 * 1.2f);
  // The height follows the curve to 780, while the colour blend stops at InColor: 0.8 and not
  // 0.96.
  EXPECT_FLOAT_EQ(Blocker(d).a, 0.8f);
}

}  // namespace
