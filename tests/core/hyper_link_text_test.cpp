// Links in labels: the link markup and its shortening, the addresses the
// scan finds, placeholder keys, repeated runs, and a tap that opens a link
// through the safe URL opener.
#include "core/ui/hyper_link_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/localization_manager.h"
#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input.h"
#include "engine/base/screen.h"
#include "engine/scene/test_host.h"
#include "engine/ui/text_measurer.h"
#include "engine/ui/ui_system.h"
#include "engine/net/url_opener.h"

namespace {

// The markup of a link in the default blue.
std::string Link(const std::string& url, const std::string& shown) {
  // The id keeps the full address for opening, while the shown text may be a cut form of it.
  return "<#0000FFFF><u><link=" + url + ">" + shown + "</link></u></color>";
}

class HyperLinkTextTest : public testing::Test {
 protected:
  void SetUp() override {
    // The tap test places characters by the stand-in measurer.
    eng::TextMeasurer::SetCurrent(nullptr);
    // The terms are shared by the whole process, so they are dropped before loading and again in
    // TearDown; no test sees another's.
    LocalizationManager::ResetForTests();
    ASSERT_TRUE(LocalizationManager::LoadDefaultTerms());
  }
  void TearDown() override {
    // The tap test's launcher writes to a vector local to that test, so it must not stay installed
    // once the test is over.
    eng::SetUrlLauncherForTests({});
    LocalizationManager::ResetForTests();
  }

  // A label with the link widget, processing `text` when enabled.
  HyperLinkText* Make(const std::string& text, std::vector<HyperLinkData> tags = {}) {
    eng::GameObject* o = host.CreateObject("label");
    // The widget works on the text when it is enabled, so the object stays inactive until the
    // label, its text and the tags are all in place. Added to an active object, the widget could
    // run before URLTags is filled.
    o->SetActive(false);
    label = o->AddComponent<eng::TextLabel>();
    label->text = text;
    auto* links = o->AddComponent<HyperLinkText>();
    links->URLTags = std::move(tags);
    o->SetActive(true);
    return links;
  }

  eng::TestHost host;
  eng::TextLabel* label = nullptr;
};

TEST_F(HyperLinkTextTest, LinkMarkupAndShortening) {
  const std::string url28 = "https://tovalin.example/abcd";  // 28 characters
  const std::string url29 = "https://tovalin.example/abcde";
  const std::string shortUrl = "www.a.io/x";  // 10 characters
  const std::string label29(29, 'L');
  ASSERT_EQ(url28.size(), 28u);
  struct Case {
    const char* name;
    std::string url, label, shown;
  };
  const Case cases[] = {
      {"an address of 28 characters is shown whole", url28, "", url28},
      {"one of 29 is cut to its head and tail", url29, "", "https://t...in.example/abcde"},
      {"a label of 28 characters is shown whole", url29, std::string(28, 'L'), std::string(28, 'L')},
      {"a longer label shows the shortened address", url29, label29, "https://t...in.example/abcde"},
      {"a long label next to a short address shows the address whole", shortUrl, label29, shortUrl},
      {"a long label next to an address that fits shows the address whole", url28, label29, url28},
      {"a short label is shown as it is", shortUrl, "here", "here"},
  };
  // FormatLink is called directly, so the widget needs no text or tags, only its default colour.
  HyperLinkText* links = Make("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(links->FormatLink(c.url, c.label), Link(c.url, c.shown));
  }
}

TEST_F(HyperLinkTextTest, LinkColourIsEightHexDigits) {
  struct Case {
    eng::Color color;
    const char* hex;
  };
  // Each channel is clamped to 0..1, scaled by 255 and rounded, in the order red, green, blue,
  // alpha: 0.5 gives 127.5, so 80; 0.25 gives 63.75, so 40; 0.002 gives 0.51, so 01; 1.5 and -0.2
  // end at FF and 00.
  const Case cases[] = {
      {{0, 0, 1, 1}, "0000FFFF"},
      {{1, 0.5f, 0.25f, 1}, "FF8040FF"},
      {{1.5f, -0.2f, 0.002f, 0}, "FF000100"},
  };
  HyperLinkText* links = Make("");
  for (const Case& c : cases) {
    links->URLColor = c.color;
    // The first 11 characters are the colour tag alone: "<#", eight digits and ">".
    EXPECT_EQ(links->FormatLink("www.a.io", "a").substr(0, 11), std::string("<#") + c.hex + ">") << c.hex;
  }
}

TEST_F(HyperLinkTextTest, AddressScan) {
  struct Case {
    const char* name;
    std::string text, expected;
  };
  // The first argument of Link is what a tap opens, so it stays complete even where the second is
  // cut: the 40 characters of the long address are shown as 28. Text around an address comes
  // through unchanged.
  const Case cases[] = {
      {"an address with its path is one link", "Go to https://tovalin.example/a/b today",
       "Go to " + Link("https://tovalin.example/a/b", "https://tovalin.example/a/b") + " today"},
      {"a full stop after an address joins the link", "See www.tovalin.example.",
       "See " + Link("www.tovalin.example.", "www.tovalin.example.")},
      {"a hyphen before the first dot: not found", "http://my-site.example/x", "http://my-site.example/x"},
      {"any letter case", "HTTP://A.IO/X", Link("HTTP://A.IO/X", "HTTP://A.IO/X")},
      {"the same address twice is two links", "www.a.io and www.a.io",
       Link("www.a.io", "www.a.io") + " and " + Link("www.a.io", "www.a.io")},
      {"a query stays in the id", "https://a.io/p?q=1&r=2;x",
       Link("https://a.io/p?q=1&r=2;x", "https://a.io/p?q=1&r=2;x")},
      {"a long address is shortened but keeps its id", "x https://tovalin.example/a/very/long/path y",
       "x " + Link("https://tovalin.example/a/very/long/path", "https://t...a/very/long/path") + " y"},
      {"no address, no change", "Hello, player. No links here", "Hello, player. No links here"},
      {"no scheme and no www: not an address", "tovalin.example", "tovalin.example"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every round makes a fresh label and points the member at it, so no result carries over to
    // the next case.
    Make(c.text);
    EXPECT_EQ(label->text, c.expected);
  }
}

TEST_F(HyperLinkTextTest, PlaceholderKeysBecomeLocalizedLinks) {
  // The key is matched with its braces, and every place it occurs is replaced. The address put
  // into the markup must not be picked up by the scan as well, or a link would end up inside a
  // link.
  Make("Read the {terms} and the {terms} again", {{"{terms}", "login_terms_link", "https://tovalin.example/t.pdf"}});
  // Asking for the term here keeps the test independent of its wording, as long as that is at most
  // 28 characters; the address has 29, so a longer term would show it shortened instead.
  const std::string link =
      Link("https://tovalin.example/t.pdf", LocalizationManager::getLocalization("login_terms_link"));
  EXPECT_EQ(label->text, "Read the " + link + " and the " + link + " again");
}

TEST_F(HyperLinkTextTest, ScanCanBeSwitchedOff) {
  eng::GameObject* o = host.CreateObject("label");
  o->SetActive(false);
  label = o->AddComponent<eng::TextLabel>();
  label->text = "www.a.io";
  // Make is not used because it enables the object before a test can change the switch, and by
  // then the text has been scanned.
  o->AddComponent<HyperLinkText>()->ScanForURLs = false;
  o->SetActive(true);
  EXPECT_EQ(label->text, "www.a.io");
}

TEST_F(HyperLinkTextTest, EnablingTwiceGivesTheSameMarkupAsOnce) {
  HyperLinkText* links = Make("Visit www.tovalin.example or {site}", {{"{site}", "Site", "https://tovalin.example"}});
  // This text now holds a bare address inside its own markup. A second pass that took it for fresh
  // input would wrap that address again, so both enabling anew and UpdateText have to recognise
  // the widget's own output.
  const std::string once = label->text;
  ASSERT_NE(once.find("<link=www.tovalin.example>"), std::string::npos);
  links->gameObject().SetActive(false);
  links->gameObject().SetActive(true);
  EXPECT_EQ(label->text, once);
  links->UpdateText();
  EXPECT_EQ(label->text, once);
  // A text set afresh on the label (a language change) is what gets linked next.
  label->text = "Visita www.tovalin.example";
  links->UpdateText();
  EXPECT_EQ(label->text, "Visita " + Link("www.tovalin.example", "www.tovalin.example"));
}

TEST_F(HyperLinkTextTest, TapOnALinkOpensItAndElsewhereDoesNothing) {
  eng::Screen::SetSize(1080, 1920);
  eng::UiSystem::Install(host.world());
  std::vector<std::string> opened;
  // Stands in for the system launcher: it notes the last argument, the address, and reports
  // success, so nothing really opens.
  eng::SetUrlLauncherForTests([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  eng::GameObject* canvasObject = host.CreateObject("canvas");
  canvasObject->AddComponent<eng::Canvas>()->renderMode = eng::Canvas::RenderMode::ScreenSpaceOverlay;
  eng::GameObject* o = canvasObject->CreateChild("label");
  o->SetActive(false);
  // With the pivot at the top left, the text runs right from x = 540 and down from y = 960. The
  // first line covers y from 936 to 960, which is why taps at 950 land on it.
  o->rectTransform().SetSizeDelta({400, 100});
  o->rectTransform().SetPivot({0, 1});  // top-left at the screen's centre (540, 960)
  label = o->AddComponent<eng::TextLabel>();
  label->fontSize = 20;  // the stand-in measurer: 10 pixels a character, lines 24 high
  label->raycastTarget = true;
  label->text = "see {here} or {none}";
  auto* links = o->AddComponent<HyperLinkText>();
  links->URLTags = {{"{here}", "here", "https://tovalin.example/x"}, {"{none}", "none", ""}};
  o->SetActive(true);

  // Press and release are injected in separate frames, so that each phase is handled by a step of
  // its own. The character under a tap is (x - 540) / 10 rounded down: 545 gives 0, the "s", and
  // 585 gives 4, the "h", because markup takes no width.
  auto tap = [&](float x) {
    eng::Input::InjectTouch(0, eng::TouchPhase::Began, {x, 950});
    host.Step();
    eng::Input::InjectTouch(0, eng::TouchPhase::Ended, {x, 950});
    host.Step();
  };
  tap(545);  // "s"
  EXPECT_TRUE(opened.empty());
  tap(585);  // "h" of "here"
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://tovalin.example/x");
  EXPECT_TRUE(host.log().Contains("Open link https://tovalin.example/x"));
  tap(645);  // "n" of the link without an address
  EXPECT_EQ(opened.size(), 1u);
  // Input state is global and would otherwise reach the next test.
  eng::Input::Reset();
}

}  // namespace
