// Rich-text labels: markup into runs, layout (wrap, alignment, monospace,
// sprites), links under a point, and the rendered label's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/ui/rendered_text.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace eng {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

// Turns runs into text for the failure message of the parse test. Only what is set is printed, so
// a green "g" reads {'g' color=0,255,0,255}, and runs that differ only in the unit of a zero
// monospace look alike here.
std::string Describe(const std::vector<RichTextRun>& runs) {
  std::string out;
  for (const RichTextRun& r : runs) {
    out += "{'" + r.text + "'";
    // The colour is optional. A run without one is drawn in the label's own style colour, which
    // differs from a run that names the same colour.
    if (r.color) {
      out += " color=" + std::to_string(r.color->r) + "," + std::to_string(r.color->g) + "," +
             std::to_string(r.color->b) + "," + std::to_string(r.color->a);
    }
    if (r.underline) out += " u";
    if (!r.link.empty()) out += " link=" + r.link;
    if (r.mono.amount > 0) out += " mono=" + std::to_string(r.mono.amount) + (r.mono.em ? "em" : "px");
    // Index 0 is a real sprite, so a negative index stands for a run of plain text.
    if (r.sprite >= 0) out += " sprite=" + std::to_string(r.sprite);
    out += "} ";
  }
  return out;
}

// Builds an expected run: T("text").Color(c).U().Link(id).Mono(n, em).Sprite(i).
struct T {
  explicit T(const char* text) { run.text = text; }
  // Each setter writes one field and returns the builder, so calls chain in any order.
  T& Color(Rgba8 c) { run.color = c; return *this; }
  T& U() { run.underline = true; return *this; }
  T& Link(const char* id) { run.link = id; return *this; }
  T& Mono(float amount, bool em) { run.mono = MonoSpace{amount, em}; return *this; }
  T& Sprite(int index) { run.sprite = index; return *this; }
  // The implicit conversion lets a braced list of builders fill a vector of runs in the table
  // below.
  operator RichTextRun() const { return run; }
  RichTextRun run;
};

struct ParseCase {
  const char* name;
  const char* markup;
  std::vector<RichTextRun> runs;
};

// Runs are compared as whole lists, so where the text is split matters as much as how it looks.
// Neighbouring text with the same look must come out as one run, a sprite is a run of its own with
// empty text, and empty markup gives no runs at all.
TEST(RichTextParse, MarkupBecomesRuns) {
  // Some rows traced: in #FF000080 the last two digits are alpha, 0x80 or 128, while six digits
  // mean 255. A closing colour tag returns to the colour before it, so a, b, c in the nested row
  // are red, green, red. Underline is a depth: it goes 1, 2, 1 over "abc", never reaching zero, so
  // the text stays a single run. A monospace amount is held between 0 and 1000 and keeps its unit.
  // A tag that cannot be read stays in the text as written.
  const ParseCase cases[] = {
      {"plain text", "plain", {T("plain")}},
      {"empty text", "", {}},
      {"colour with alpha", "<color=#FF000080>red</color> x",
       {T("red").Color(Rgba8{255, 0, 0, 128}), T(" x")}},
      {"colour without alpha is opaque", "<color=#00ff00>g", {T("g").Color(kGreen)}},
      {"quoted colour", "<color=\"#0000FF\">b</color>", {T("b").Color(kBlue)}},
      {"short colour tags", "<#0000FF>b</color><#FF000000>t</color>",
       {T("b").Color(kBlue), T("t").Color(Rgba8{255, 0, 0, 0})}},
      {"link markup of the link widget", "see <#0000FFFF><u><link=https://x.io/a?b=c>x.io</link></u></color>!",
       {T("see "),
        T("x.io").Color(kBlue).U().Link("https://x.io/a?b=c"),
        T("!")}},
      {"quoted link id", "<link=\"id 7\">a</link>b", {T("a").Link("id 7"), T("b")}},
      {"monospaced time text", "<mspace=35>01</mspace>:<mspace=35>02</mspace>",
       {T("01").Mono(35, false), T(":"), T("02").Mono(35, false)}},
      {"monospace in em", "<mspace=0.6em>9</mspace>", {T("9").Mono(0.6f, true)}},
      {"monospace in px", "<mspace=12px>9", {T("9").Mono(12, false)}},
      {"a huge monospace is taken as the largest", "<mspace=100000000>9", {T("9").Mono(1000, false)}},
      {"a negative monospace is none", "<mspace=-5em>9", {T("9").Mono(0, true)}},
      {"cookie sprites as the game writes them", "<sprite index= 1>120 + <sprite index= 0>30",
       {T("").Sprite(1), T("120 + "), T("").Sprite(0), T("30")}},
      {"short sprite tag", "<sprite=3>", {T("").Sprite(3)}},
      {"sprite keeps the colour in force", "<#FF0000><sprite=2></color>", {T("").Color(kRed).Sprite(2)}},
      {"unknown tags stay literal", "<b>bold</b>", {T("<b>bold</b>")}},
      {"comparison signs stay literal", "a < b > c", {T("a < b > c")}},
      {"bad colour stays literal", "<#GGGGGG>x<color=#12345>", {T("<#GGGGGG>x<color=#12345>")}},
      {"a lone < before a tag", "1 <2 <u>x</u>", {T("1 <2 "), T("x").U()}},
      {"unclosed tag is text", "ab<u", {T("ab<u")}},
      {"colours nest", "<#FF0000>a<#00FF00>b</color>c</color>d",
       {T("a").Color(kRed), T("b").Color(kGreen), T("c").Color(kRed), T("d")}},
      {"stray closing tags vanish", "</color></u></link></mspace>x", {T("x")}},
      {"underline counts nesting", "<u>a<u>b</u>c</u>d", {T("abc").U(), T("d")}},
      {"tag names ignore case", "<COLOR=#FF0000>x</Color>y", {T("x").Color(kRed), T("y")}},
      {"negative sprite index is text", "<sprite index=-1>", {T("<sprite index=-1>")}},
      {"bad monospace is text", "<mspace=abc>1", {T("<mspace=abc>1")}},
      {"utf-8 passes through", "<u>\xC3\xA9t\xC3\xA9</u>", {T("\xC3\xA9t\xC3\xA9").U()}},
  };
  for (const ParseCase& c : cases) {
    const auto runs = ParseRichText(c.markup);
    EXPECT_EQ(runs, c.runs) << c.name << "\n got: " << Describe(runs) << "\nwant: " << Describe(c.runs);
  }
}

// An em amount is multiplied by the font size, 0.5 times 40 giving 20, and a pixel amount ignores
// it. Zero and negative amounts both give 0, which means no fixed cells.
TEST(RichTextParse, MonoSpaceInPixels) {
  EXPECT_FLOAT_EQ((MonoSpace{35, false}.Pixels(40)), 35);
  EXPECT_FLOAT_EQ((MonoSpace{0.5f, true}.Pixels(40)), 20);
  EXPECT_FLOAT_EQ((MonoSpace{0, false}.Pixels(40)), 0);
  EXPECT_FLOAT_EQ((MonoSpace{-3, true}.Pixels(40)), 0);
}

TEST(Utf8, BadBytesBecomeReplacementCharacters) {
  // A plain letter, a valid two-byte character, a byte that can never occur in UTF-8, and the
  // first two bytes of a three-byte character cut off by the end. The cut-off bytes count one by
  // one, which makes three replacement characters in all.
  const std::string text = "a\xC3\xA9\xFF\xE2\x82";
  std::vector<char32_t> got;
  // The call moves pos forward itself. It must take at least one byte even from bad input, or this
  // loop would never end.
  for (size_t pos = 0; pos < text.size();) got.push_back(NextCodepoint(text, pos));
  EXPECT_EQ(got, (std::vector<char32_t>{U'a', 0xE9, 0xFFFD, 0xFFFD, 0xFFFD}));
}

class TextTest : public ::testing::Test {
 protected:
  // Opening fonts is done once for the whole suite and the cache is shared, so glyphs loaded by
  // one test may already be there for the next. Tests must not depend on a fresh cache.
  static void SetUpTestSuite() {
    std::string error;
    sFonts = FontCache::Create(&error);
    ASSERT_NE(sFonts, nullptr) << error;
  }
  static void TearDownTestSuite() { sFonts.reset(); }

  // The runs live only for the length of this call while the returned layout is read long after,
  // so the layout has to hold its own glyphs and link ids.
  static TextLayout Layout(std::string_view markup, const TextStyle& style) {
    TextLayout layout;
    const auto runs = ParseRichText(markup);
    layout.Build(*sFonts, runs, style);
    return layout;
  }

  static std::unique_ptr<FontCache> sFonts;
};
std::unique_ptr<FontCache> TextTest::sFonts;

TEST_F(TextTest, FontLookupFallsBackPastAMissingOverride) {
  const char* old = std::getenv("TOVALIN_FONT");
  // The value is copied at once, because setenv may overwrite or free the memory that getenv
  // pointed to.
  const std::string saved = old ? old : "";
  setenv("TOVALIN_FONT", "/nonexistent/font.ttf", 1);
  std::string error;
  const std::string found = FontCache::FindFontFile(FontFace::Sans, &error);
  // Put back before any expectation runs, so a failure cannot leave the override behind. The old
  // pointer is only tested for null here, which keeps a variable that was unset apart from one
  // that was empty.
  if (old) setenv("TOVALIN_FONT", saved.c_str(), 1); else unsetenv("TOVALIN_FONT");
  EXPECT_FALSE(found.empty()) << error;
  EXPECT_NE(found, "/nonexistent/font.ttf");
}

TEST_F(TextTest, FontconfigFindsTheFamiliesAndNamesASubstitute) {
  std::string family;
  // Needs the DejaVu fonts on the machine that runs the test. The family that was really matched
  // comes back through the second argument.
  const std::string sans = FontCache::MatchFamily("DejaVu Sans", &family);
  EXPECT_FALSE(sans.empty());
  EXPECT_EQ(family, "DejaVu Sans");
  const std::string mono = FontCache::MatchFamily("DejaVu Sans Mono", &family);
  EXPECT_EQ(family, "DejaVu Sans Mono");
  EXPECT_NE(sans, mono);
  // Fontconfig never fails a match: it substitutes, and the caller must see it.
  const std::string other = FontCache::MatchFamily("No Such Family Tovalin", &family);
  EXPECT_FALSE(other.empty());
  EXPECT_NE(family, "No Such Family Tovalin");
}

TEST_F(TextTest, UnreadableFontFileIsAnError) {
  std::string error;
  // Failure is a null cache plus a message, and the message has to name the path so that the
  // reader knows which file is at fault.
  EXPECT_EQ(FontCache::CreateWithFiles("/nonexistent/font.ttf", "", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

TEST_F(TextTest, MonospacedRunsUseFixedAdvances) {
  TextStyle style;
  style.fontSize = 40;
  // Every character gets the same cell, the colon too, so the glyphs start at 0, 25, 50 and 75 and
  // the line is 100 wide. This keeps a running clock from jittering.
  const TextLayout px = Layout("<mspace=25>1:11</mspace>", style);
  ASSERT_EQ(px.glyphs().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(px.glyphs()[i].x, 25.0f * i);
    EXPECT_FLOAT_EQ(px.glyphs()[i].advance, 25.0f);
  }
  EXPECT_FLOAT_EQ(px.preferredWidth(), 100);

  // Half an em at size 40 is 20 a cell. The last character is outside the tag and has its natural
  // width, but it starts where the two cells end, at 40.
  const TextLayout em = Layout("<mspace=0.5em>12</mspace>3", style);
  ASSERT_EQ(em.glyphs().size(), 3u);
  EXPECT_FLOAT_EQ(em.glyphs()[1].x, 20);
  EXPECT_FLOAT_EQ(em.glyphs()[2].x, 40);
  // The narrow glyph sits in the middle of its wide cell.
  const TextLayout wide = Layout("<mspace=100>1</mspace>", style);
  const Glyph& one = sFonts->GetGlyph(FontFace::Sans, 40, U'1');
  EXPECT_FLOAT_EQ(wide.glyphs()[0].inkX, (100 - one.advance) / 2.0f);

  // A label drawn at half its size: fixed cells shrink with the font, em
  // cells follow the font size they are given.
  style.fontSize = 20;
  style.unitScale = 0.5f;
  // The pixel amount goes through unitScale, 25 times 0.5 giving 12.5. The em amount is taken from
  // the size already halved, 0.5 times 20 giving 10, and must not be scaled a second time.
  const TextLayout half = Layout("<mspace=25>1:11</mspace><mspace=0.5em>2</mspace>", style);
  ASSERT_EQ(half.glyphs().size(), 5u);
  EXPECT_FLOAT_EQ(half.glyphs()[1].x, 12.5f);
  EXPECT_FLOAT_EQ(half.glyphs()[3].advance, 12.5f);
  EXPECT_FLOAT_EQ(half.glyphs()[4].advance, 10);
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksLongWords) {
  TextStyle style;
  style.fontSize = 20;
  const TextLayout one = Layout("abc", style);
  // Box widths are worked out from the measured word, so the test holds for whichever font was
  // found.
  const float word = one.preferredWidth();
  const float lineSkip = static_cast<float>(sFonts->Metrics(FontFace::Sans, 20).lineSkip);

  style.boxWidth = word * 2.5f;  // two words and their space fit, three do not
  const TextLayout words = Layout("abc abc abc", style);
  ASSERT_EQ(words.lines().size(), 2u);
  EXPECT_EQ(words.lines()[0].glyphCount, 8);  // "abc abc " keeps its trailing space
  EXPECT_LE(words.lines()[0].width, style.boxWidth);
  // Glyph indices run on over the whole text while x starts again at 0 on each line.
  EXPECT_FLOAT_EQ(words.glyphs()[8].x, 0);  // the third word starts the next line
  EXPECT_FLOAT_EQ(words.preferredHeight(), 2 * lineSkip);

  // There is no space to break at, so the word is split between letters. It is as long as four
  // words in a box of one and a half, which needs at least three lines.
  style.boxWidth = word * 1.5f;
  const TextLayout longWord = Layout("abcabcabcabc", style);
  EXPECT_GE(longWord.lines().size(), 3u);
  for (const PlacedLine& line : longWord.lines()) {
    EXPECT_LE(line.width, style.boxWidth);
    // An empty line here would mean that a break was made without taking any letter.
    EXPECT_GT(line.glyphCount, 0);
  }

  // The narrow box width is still set, so the single line below is due to this switch alone.
  // Newlines break all the same, and one at the very end opens a third, empty line. Empty text has
  // no line and no height.
  style.wrap = false;
  EXPECT_EQ(Layout("abc abc abc", style).lines().size(), 1u);
  EXPECT_EQ(Layout("a\nb\n", style).lines().size(), 3u);
  EXPECT_EQ(Layout("", style).lines().size(), 0u);
  EXPECT_FLOAT_EQ(Layout("", style).preferredHeight(), 0);
}

TEST_F(TextTest, AlignsLinesInTheBox) {
  struct Case {
    const char* name;
    HAlign h;
    VAlign v;
  };
  const Case cases[] = {{"left top", HAlign::Left, VAlign::Top},
                        {"centre middle", HAlign::Center, VAlign::Middle},
                        {"right bottom", HAlign::Right, VAlign::Bottom}};
  for (const Case& c : cases) {
    TextStyle style;
    style.fontSize = 24;
    style.boxWidth = 300;
    style.boxHeight = 200;
    style.hAlign = c.h;
    style.vAlign = c.v;
    const TextLayout layout = Layout("Hello", style);
    ASSERT_EQ(layout.lines().size(), 1u) << c.name;
    const PlacedLine& line = layout.lines()[0];
    // The room left over once the line is placed. Left and top use none of it, right and bottom
    // all of it, and the middle half of it, rounded down to a whole pixel: 175 free gives 87.
    const float freeX = 300 - line.width, freeY = 200 - line.height;
    const float wantX = c.h == HAlign::Left ? 0 : c.h == HAlign::Center ? std::floor(freeX / 2) : freeX;
    const float wantY = c.v == VAlign::Top ? 0 : c.v == VAlign::Middle ? std::floor(freeY / 2) : freeY;
    EXPECT_FLOAT_EQ(line.x, wantX) << c.name;
    EXPECT_FLOAT_EQ(line.y, wantY) << c.name;
    // Glyph positions count from the box and not from their line, so the line's offset is already
    // in them.
    EXPECT_FLOAT_EQ(layout.glyphs()[0].x, wantX) << c.name;
  }
}

TEST_F(TextTest, LinkUnderAPoint) {
  TextStyle style;
  style.fontSize = 30;
  const TextLayout layout = Layout("Go <link=https://a.io/x>here</link> or <link=\"two\">there</link>", style);
  const auto& glyphs = layout.glyphs();
  // Tags take no glyphs, but spaces do: "Go here or there" is 16. That puts "here" at 3 to 6, the
  // space after it at 7, and "there" at 11 to 15.
  ASSERT_EQ(glyphs.size(), 16u);
  const PlacedLine& line = layout.lines()[0];
  const float midY = line.y + line.height / 2;
  auto centre = [&](int i) { return glyphs[i].x + glyphs[i].advance / 2; };
  EXPECT_EQ(layout.LinkAt(centre(0), midY), "");               // "G"
  EXPECT_EQ(layout.LinkAt(centre(3), midY), "https://a.io/x");  // "h"
  EXPECT_EQ(layout.LinkAt(centre(6), midY), "https://a.io/x");  // "e" (last of "here")
  EXPECT_EQ(layout.LinkAt(centre(7), midY), "");               // space after the link
  EXPECT_EQ(layout.LinkAt(centre(12), midY), "two");
  EXPECT_EQ(layout.LinkAt(glyphs[3].x, midY), "https://a.io/x");  // left edge belongs to the cell
  // The height of the point counts as well as its x; the column of a link below its line is no
  // hit.
  EXPECT_EQ(layout.LinkAt(centre(3), line.y + line.height + 1), "");  // below the text
  EXPECT_EQ(layout.LinkAt(-5, midY), "");
}

// The server's hub message is such a label; its glyphs would land beyond
// the range of int, and the label must still draw (or refuse) safely.
TEST_F(TextTest, AHugeMonospaceDrawsWithoutOverflow) {
  TextStyle style;
  style.fontSize = 40;
  // Wrapping is off so that all thirty cells lie on one line and their positions add up. At the
  // amount written, the last ones would be near 3,000,000,000, past the 2,147,483,647 an int can
  // hold; the parser's limit of 1000 brings the whole line down to 30,000.
  style.wrap = false;
  RenderedText label;
  ASSERT_TRUE(label.Update(*sFonts, "<mspace=100000000>" + std::string(30, 'a'), style));
  auto target = RenderTarget::Create(100, 100);
  // No pixel is checked. The test passes if drawing returns normally with most of the label far
  // outside the target.
  label.Draw(*target, 0, 0);
  RenderedText em;
  // The amount is small but the em multiplies it: 1000 times 40 asks for 40,000 a cell and
  // 1,200,000 for the thirty.
  ASSERT_TRUE(em.Update(*sFonts, "<mspace=1000em>" + std::string(30, 'a'), style));
  em.Draw(*target, 0, 0);
}

TEST_F(TextTest, RenderedLabelShowsColoursUnderlineAndSprites) {
  TextStyle style;
  style.fontSize = 48;
  style.color = Rgba8{255, 255, 255, 255};
  RenderedText label;
  auto atlasPicture = std::shared_ptr<Texture>(Texture::Create(4, 4));
  RenderTarget atlasCanvas(atlasPicture);
  atlasCanvas.Clear(kGreen);
  // The position in the list is the sprite index: 0 has no picture and 1 is the green one.
  label.SetSpriteAtlas({nullptr, atlasPicture});
  ASSERT_TRUE(label.Update(*sFonts, "<#FF0000><u>II</u></color><sprite=1><sprite=0>", style));

  auto target = RenderTarget::Create(400, 100);
  target->Clear(Rgba8{0, 0, 0, 255});
  // Drawn at (10, 20), so each position taken from the layout needs 10 added to x and 20 to y
  // before a pixel is read.
  label.Draw(*target, 10, 20);
  const TextLayout& layout = label.layout();
  const auto& glyphs = layout.glyphs();
  ASSERT_EQ(glyphs.size(), 4u);
  const PlacedLine& line = layout.lines()[0];

  // The underline bar runs under both red glyphs, in red.
  ASSERT_EQ(layout.underlines().size(), 1u);
  const UnderlineBar& bar = layout.underlines()[0];
  // Two glyphs share one bar, from the left edge of the first cell to the right edge of the
  // second, with no gap between them.
  EXPECT_FLOAT_EQ(bar.x, glyphs[0].x);
  EXPECT_FLOAT_EQ(bar.x + bar.w, glyphs[1].x + glyphs[1].advance);
  EXPECT_GT(bar.y, line.baseline);
  const int barY = 20 + static_cast<int>(std::lround(bar.y));
  // Starts and stops one pixel short of the ends, where a bar with a fractional position may cover
  // a pixel only in part.
  for (float fx = bar.x + 1; fx < bar.x + bar.w - 1; fx += 3) {
    EXPECT_EQ(target->texture()->GetPixel(10 + static_cast<int>(fx), barY), kRed) << fx;
  }
  // The stem of the first "I" is red at mid height.
  const Glyph& stem = sFonts->GetGlyph(FontFace::Sans, 48, U'I');
  // The middle of the glyph's ink, not of its cell, so that the point falls on the stem whatever
  // the side spacing is.
  const int stemX = 10 + static_cast<int>(std::lround(glyphs[0].x)) + (stem.minX + stem.maxX) / 2;
  const int stemY = 20 + static_cast<int>(line.baseline) - 10;
  EXPECT_EQ(target->texture()->GetPixel(stemX, stemY), kRed);
  // Sprite 1 shows its picture; sprite 0 has none and shows a square in the text colour.
  const int spriteY = 20 + static_cast<int>(line.y + line.height / 2);
  // A sprite is as wide as the font size, 48, so adding 24 reaches its middle.
  EXPECT_EQ(target->texture()->GetPixel(10 + static_cast<int>(glyphs[2].x + 24), spriteY), kGreen);
  EXPECT_EQ(target->texture()->GetPixel(10 + static_cast<int>(glyphs[3].x + 24), spriteY),
            (Rgba8{255, 255, 255, 255}));
  EXPECT_FLOAT_EQ(glyphs[3].advance, 48);
  // Outside the text the target is untouched.
  EXPECT_EQ(target->texture()->GetPixel(399, 99), (Rgba8{0, 0, 0, 255}));
}

TEST_F(TextTest, RenderedLabelIsKeptUntilTheTextChanges) {
  TextStyle style;
  style.fontSize = 20;
  RenderedText label;
  ASSERT_TRUE(label.Update(*sFonts, "12:00", style));
  // Kept only to compare addresses: the same texture afterwards shows that nothing was rendered
  // again.
  const Texture* first = label.texture().get();
  ASSERT_NE(first, nullptr);
  // False means that the text and style match the last call and the finished picture was kept.
  EXPECT_FALSE(label.Update(*sFonts, "12:00", style));
  EXPECT_EQ(label.texture().get(), first);
  EXPECT_TRUE(label.Update(*sFonts, "12:01", style));
  // Colour moves no glyph but is part of the picture, so it must count as a change too. The call
  // after it returns false, which shows that the new style was remembered.
  style.color = kRed;
  EXPECT_TRUE(label.Update(*sFonts, "12:01", style));
  EXPECT_FALSE(label.Update(*sFonts, "12:01", style));
  // Blank text renders nothing and draws nothing.
  EXPECT_TRUE(label.Update(*sFonts, "   ", style));
  EXPECT_EQ(label.texture(), nullptr);
  auto target = RenderTarget::Create(10, 10);
  label.Draw(*target, 0, 0);
  EXPECT_EQ(target->texture()->GetPixel(5, 5), Rgba8{});
}

TEST_F(TextTest, LabelAlphaAppliesToTheWholeLabel) {
  TextStyle style;
  style.fontSize = 40;
  RenderedText label;
  label.Update(*sFonts, "<sprite=0>", style);  // a solid white square
  auto target = RenderTarget::Create(100, 100);
  target->Clear(Rgba8{0, 0, 0, 255});
  DrawOptions half;
  half.alpha = 0.5f;
  label.Draw(*target, 0, 0, half);
  const PlacedLine& line = label.layout().lines()[0];
  // Half of white over black is 127.5, stored as 128, and the target stays opaque. The point x 20
  // is the middle of a sprite 40 wide.
  EXPECT_EQ(target->texture()->GetPixel(20, static_cast<int>(line.y + line.height / 2)), (Rgba8{128, 128, 128, 255}));
}

}  // namespace
}  // namespace eng
