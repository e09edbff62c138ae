// The shared helpers: rectangle hit tests on world corners (moved, scaled and
// rotated), the share-image time text and the account-form checks.
#include "core/ui/util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/rect_transform.h"
#include "engine/scene/test_host.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// --- rectangles ----------------------------------------------------------

struct Box {
  // The centre of the box, not a corner: a size of 50 at x = 100 covers 75 to 125.
  Vec2 position;
  Vec2 size;
  float rotation = 0;  // degrees about z
};

class RectTest : public ::testing::Test {
 protected:
  eng::RectTransform& Make(const Box& box, eng::GameObject* parent = nullptr) {
    // The counter gives each box its own name. The host creates the object, so the returned
    // reference can be used for the rest of the test.
    eng::GameObject* object = mHost.CreateObject("box" + std::to_string(mCount++), parent);
    eng::RectTransform& rect = object->rectTransform();
    rect.SetSizeDelta(box.size);
    rect.SetAnchoredPosition(box.position);
    rect.SetLocalEulerAngles(Vec3(0, 0, box.rotation));
    return rect;
  }
  eng::TestHost mHost;
  int mCount = 0;
};

struct OverlapCase {
  const char* name;
  Box a;
  Box b;
  // The call asks whether a corner of the second rectangle lies in the first, so the order of the
  // arguments matters. A small box inside a large one gives false one way and true the other.
  bool aHitsB;  // RectContainsRect(a, b)
  bool bHitsA;  // RectContainsRect(b, a)
};

TEST_F(RectTest, RectContainsRectTable) {
  // Touching counts: 50 is the right edge of one box and the left edge of the other. Crossed bars
  // overlap, but neither has a corner inside the other, so both calls give false. Turned by 45
  // degrees, the box at 160 reaches left to 160 - 70.7 = 89.3 and enters the one that ends at 100.
  // Turned by 90 degrees, the 200 by 20 bar spans y from -10 to 190 and dips into the square,
  // where unturned it stays at 80 and above.
  const OverlapCase cases[] = {
      {"shared edge", {{0, 0}, {100, 100}}, {{100, 0}, {100, 100}}, true, true},
      {"shared corner", {{0, 0}, {100, 100}}, {{100, 100}, {100, 100}}, true, true},
      {"just apart", {{0, 0}, {100, 100}}, {{100.5f, 0}, {100, 100}}, false, false},
      {"small inside large", {{0, 0}, {10, 10}}, {{0, 0}, {100, 100}}, false, true},
      {"cross", {{0, 0}, {10, 200}}, {{0, 0}, {200, 10}}, false, false},
      {"partial overlap", {{0, 0}, {100, 100}}, {{60, 60}, {100, 100}}, true, true},
      {"rotation reaches in with its box", {{0, 0}, {200, 200}}, {{160, 0}, {100, 100}, 45}, true, false},
      {"the same square unrotated stays out", {{0, 0}, {200, 200}}, {{160, 0}, {100, 100}}, false, false},
      {"a quarter turn swaps width and height", {{0, 0}, {100, 100}}, {{0, 90}, {200, 20}, 90}, true, false},
      {"the same bar unturned misses", {{0, 0}, {100, 100}}, {{0, 90}, {200, 20}}, false, false},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::RectTransform& a = Make(c.a);
    const eng::RectTransform& b = Make(c.b);
    EXPECT_EQ(Util::RectContainsRect(a, b), c.aHitsB);
    EXPECT_EQ(Util::RectContainsRect(b, a), c.bHitsA);
  }
}

TEST_F(RectTest, WorldCornersFollowTheParentChain) {
  eng::GameObject* grid = mHost.CreateObject("grid");
  grid->rectTransform().SetLocalScale(Vec3(2, 2, 1));
  grid->rectTransform().SetAnchoredPosition(Vec2(1000, 0));
  // Locally these two are 30 apart; scaled by two and moved, they still touch
  // only when measured in world space.
  eng::RectTransform& node = Make({{0, 0}, {20, 20}}, grid);
  // The node's 20 units become 40 in the world, so it covers 980 to 1020, and this box starts at
  // exactly 1020. Compared by local numbers alone, the two would be far apart.
  eng::RectTransform& item = Make({{1040, 0}, {40, 40}});
  EXPECT_TRUE(Util::RectContainsRect(item, node));
  // One unit to the right moves the left edge to 1021, past the node. A result kept from the first
  // call would still say true.
  item.SetAnchoredPosition(Vec2(1041, 0));
  EXPECT_FALSE(Util::RectContainsRect(item, node)) << "rectangles are read afresh on every call";
}

TEST_F(RectTest, RectContainsAnother) {
  const eng::RectTransform& big = Make({{0, 0}, {100, 100}});
  // Covers 30 to 50 on both axes and so touches two edges of the big box, which still counts as
  // inside. The next one reaches 55 in x and does not.
  const eng::RectTransform& small = Make({{40, 40}, {20, 20}});
  const eng::RectTransform& poking = Make({{45, 0}, {20, 20}});
  const eng::RectTransform& same = Make({{0, 0}, {100, 100}});
  // Unlike RectContainsRect, this asks for the whole second rectangle to lie in the first, so a
  // single corner inside is not enough.
  EXPECT_TRUE(Util::RectContainsAnother(big, small));
  EXPECT_FALSE(Util::RectContainsAnother(small, big));
  EXPECT_FALSE(Util::RectContainsAnother(big, poking));
  EXPECT_TRUE(Util::RectContainsAnother(big, same));
}

TEST_F(RectTest, IsPointInRTMovesTheLocalPointToTheWorld) {
  const eng::RectTransform& rect = Make({{100, 0}, {50, 50}});
  // The next check reads the last log line, so it has to come right after the one call it
  // describes.
  mHost.log().Clear();
  // The point is given relative to the rectangle's own origin: (25, 25) moves by 100 in x to (125,
  // 25), which is the upper right corner and still counts. The log line checked next holds both
  // forms of the point and the bounds.
  EXPECT_TRUE(Util::IsPointInRT(Vec2(25, 25), rect)) << "the corner itself";
  EXPECT_EQ(mHost.log().lines().back().text, "pt: (25.0, 25.0), wpt: (125.0, 25.0, 0.0), rect: min[ 75, -25 ], max [ 125, 25 ]");
  // Half a unit further is 125.5 in the world, just past the right edge at 125.
  EXPECT_FALSE(Util::IsPointInRT(Vec2(25.5f, 0), rect));
  EXPECT_TRUE(Util::IsPointInRT(Vec2(-25, -25), rect));

  const eng::RectTransform& turned = Make({{0, 0}, {100, 20}, 90});
  // After the turn the box covers -10 to 10 in x and -50 to 50 in y. The point goes to (0, 45) and
  // is inside; used without the rotation, x = 45 would be outside.
  EXPECT_TRUE(Util::IsPointInRT(Vec2(45, 0), turned)) << "local x runs along world y after a quarter turn";
}

TEST(UtilBounds, GetRectMinMax) {
  const std::vector<Vec3> points{{3, -1, 9}, {-2, 4, -9}, {1, 1, 0}};
  // The order is lowest x, lowest y, highest x, highest y. The two extremes of an axis may come
  // from different points, and z is ignored.
  EXPECT_EQ(Util::GetRectMinMax(points), (std::array<float, 4>{-2, -1, 3, 4}));
  const std::vector<Vec3> one{{5, 6, 7}};
  EXPECT_EQ(Util::GetRectMinMax(one), (std::array<float, 4>{5, 6, 5, 6}));
  // The capture has to exist before the call, or the error line would be missed. An empty list
  // gives four zeros, which look like a real rectangle at the origin; only the log tells them
  // apart.
  eng::LogCapture log;
  EXPECT_EQ(Util::GetRectMinMax({}), (std::array<float, 4>{0, 0, 0, 0}));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "GetRectMinMax"));
}

// --- time text -----------------------------------------------------------

TEST(UtilTime, GetFormattedTime) {
  // The text has room for two digits per part and none for days, so 90000 s shows as one hour.
  // 86399.999 is cut to 99 hundredths and does not roll over to the next day.
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {90000, "01:00:00:00"}, {0.004, "00:00:00:00"}, {3725.5, "01:02:05:50"},
      {0, "00:00:00:00"},     {-61.25, "00:01:01:25"}, {86399.999, "23:59:59:99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Util::GetFormattedTime(c.seconds), c.text);
    // Four pairs of digits and three colons make 11 characters, whatever the value.
    EXPECT_EQ(Util::GetFormattedTime(c.seconds).size(), 11u);
  }
}

// --- validators ----------------------------------------------------------

struct CheckCase {
  const char* name;
  const char* text;
  bool valid;
};

// The validators share one signature, so a plain function pointer is enough. The text comes from a
// C string and ends at its first zero byte, so a zero inside a name cannot be tested this way.
void RunChecks(bool (*check)(std::string_view), const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": \"" + c.text + "\"");
    EXPECT_EQ(check(c.text), c.valid);
  }
}

TEST(UtilValidators, Username) {
  // The limit is 24 characters, tested from both sides. The table takes bare pointers, so the
  // built strings are kept in variables that live through the call.
  const std::string longest = std::string(24, 'a');
  const std::string tooLong = std::string(25, 'a');
  std::string wide24 = "a";  // 24 characters in 47 bytes
  // 22 letters of two bytes between two plain ones make 24 characters but 46 bytes; a limit that
  // counted bytes would refuse this name.
  for (int i = 0; i < 22; ++i) wide24 += "ñ";
  wide24 += "b";
  // One more two-byte letter goes in after the first character, which gives 25 characters and goes
  // over the limit by one.
  const std::string wide25 = "a" + std::string("ñ") + wide24.substr(1);
  // The first character must be a plain Latin letter, while letters and marks of other scripts may
  // stand inside. The end has its own rule: a plain letter, a digit of any tested script, or an
  // underscore that follows a letter, a digit or another underscore. So "ab_" passes, "ab-_" does
  // not, and "añ" fails although "año1" passes. A line feed at the end is refused like any other
  // white space.
  RunChecks(&Util::IsValidUsername, {
      {"a single letter", "a", true},
      {"a capital", "Z", true},
      {"letters and digits", "player42", true},
      {"dots hyphens underscores inside", "a.b-c_d9", true},
      {"underscore after a letter", "ab_", true},
      {"underscore after an underscore", "a__", true},
      {"underscore after a digit", "a1_", true},
      {"24 characters", longest.c_str(), true},
      {"25 characters", tooLong.c_str(), false},
      {"24 characters, not bytes", wide24.c_str(), true},
      {"25 characters, not bytes", wide25.c_str(), false},
      {"letters of another script inside", "año1", true},
      {"a combining mark inside", "ae\u0301x", true},
      {"a spacing combining mark inside", "a\u0903b", true},
      {"a connector inside", "a\u203Fb", true},
      {"ends in a digit of another script", "a\u0661", true},
      {"ends in a full-width digit", "a\uFF11", true},
      {"empty", "", false},
      {"begins with a digit", "1abc", false},
      {"begins with an underscore", "_abc", false},
      {"begins with a hyphen", "-abc", false},
      {"begins with a dot", ".abc", false},
      {"begins with a letter of another script", "ñab", false},
      {"ends in a hyphen", "abc-", false},
      {"ends in a dot", "abc.", false},
      {"underscore after a hyphen", "ab-_", false},
      {"underscore after a dot", "ab._", false},
      {"ends in a letter of another script", "añ", false},
      {"trailing space", "abc ", false},
      {"inner space", "ab c", false},
      {"trailing line feed", "abc\n", false},
      {"inner line feed", "ab\nc", false},
      {"a tab", "ab\tc", false},
      {"a superscript digit is no word character", "a\u00B2b", false},
      {"a roman numeral is no word character", "a\u216Bb", false},
      {"an emoji", "a\U0001F600b", false},
      {"no-break space", "a\u00A0b", false},
      {"invalid UTF-8", "ab\xFFz", false},
  });
}

TEST(UtilValidators, NumberString) {
  // At least one digit and nothing else, and only 0 to 9 count. Digits of other scripts fail here,
  // although the phone check below accepts them, so text that passes there may still fail here.
  RunChecks(&Util::IsValidNumberString, {
      {"one digit", "0", true},
      {"leading zeros", "007", true},
      {"a verification code", "123456", true},
      {"empty", "", false},
      {"leading space", " 123", false},
      {"trailing space", "123 ", false},
      {"plus sign", "+123", false},
      {"minus sign", "-123", false},
      {"a letter", "12a3", false},
      {"decimal point", "1.5", false},
      {"arabic-indic digits", "\u0661\u0662\u0663", false},
      {"full-width digits", "\uFF11\uFF12", false},
      {"trailing line feed", "123\n", false},
  });
}

TEST(UtilValidators, PhoneNumber) {
  // Looks for groups of three, three and four digits anywhere in the text, so words around them or
  // a longer run of digits do not matter: 14 digits in a row contain the ten that are needed. The
  // allowed separators are narrow. "(555) - 123 - 4567" fails because of the spaces on both sides
  // of the hyphen, so text in that layout does not pass as it stands.
  RunChecks(&Util::IsValidPhoneNumber, {
      {"ten digits", "5551234567", true},
      {"spaces", "555 123 4567", true},
      {"several spaces", "555  123   4567", true},
      {"hyphens", "555-123-4567", true},
      {"parentheses", "(555) 123-4567", true},
      {"parentheses no space", "(555)123-4567", true},
      {"hyphen after the parenthesis", "(555)-123-4567", true},
      {"space then hyphen before the last four", "555123 -4567", true},
      {"hyphen, spaces, hyphen", "555 123- -4567", true},
      {"only an opening parenthesis", "(5551234567", true},
      {"text around", "call 5551234567 now", true},
      {"more digits in a row", "12345678901234", true},
      {"digits of another script", "\u0665\u0665\u0665\u0661\u0662\u0663\u0664\u0665\u0666\u0667", true},
      {"trailing line feed does not matter", "5551234567\n", true},
      {"the input mask layout", "(555) - 123 - 4567", false},
      {"two hyphens in a row", "555--123-4567", false},
      {"too short", "555-1234", false},
      {"two digits first", "55-123-4567", false},
      {"letters", "phone", false},
      {"empty", "", false},
  });
}

TEST(UtilValidators, Email) {
  // The address needs exactly one at sign with something other than white space on both sides; a
  // dot in the domain is not required. Brackets take precedence: "Player <> a@b" fails because the
  // part in brackets is empty, whatever follows. A quote must open the text and be closed later,
  // and the last quote ends the name, so "Pla"yer" in quotes is still one name. Passing says
  // little about whether the address can receive mail.
  RunChecks(&Util::IsValidEmail, {
      {"plain", "player@example.com", true},
      {"no dot in the domain", "a@b", true},
      {"spaces around", "  a@b.com \t", true},
      {"spaces inside the parts", "a b@c d", true},
      {"spaces around the at sign", "a @ b", true},
      {"display name and brackets", "Player <a@b.com>", true},
      {"brackets and text after", "Player <a@b.com> says hi", true},
      {"quoted display name", "\"Player One\" <a@b.com>", true},
      {"quoted name then the address", "\"Player\"a@b", true},
      {"a quote inside the name", "\"Pla\"yer\" <a@b>", true},
      {"only brackets", "<a@b>", true},
      {"no-break spaces around", "\u00A0a@b\u3000", true},
      {"no at sign", "player.example.com", false},
      {"two at signs", "a@b@c", false},
      {"two at signs together", "a@@b", false},
      {"nothing before", "@b.com", false},
      {"only a space before", " @b.com", false},
      {"nothing after", "a@", false},
      {"only a space after, in brackets", "<a@ >", false},
      {"a quote that does not open the text", "Player \"One\" <a@b>", false},
      {"a lone quote", "\"", false},
      {"one quote only", "\"a@b", false},
      {"a bracket without a later close", "Player <a@b", false},
      {"a close only before", "Player >a@b<", false},
      {"a bracket last", "a@b<", false},
      {"empty brackets", "Player <> a@b", false},
      {"quoted name only", "\"Player\"", false},
      {"empty", "", false},
      {"white space only", "   ", false},
  });
}

}  // namespace
