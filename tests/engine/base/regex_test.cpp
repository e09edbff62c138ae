// Pattern checks and scans with Unicode rules, lookaround, groups and replacement.
#include "engine/base/regex.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"

namespace eng {
namespace {

// Turns byte offsets and lengths back into text so that tests can compare plain lists. The strings
// are copies and do not depend on the text staying alive.
std::vector<std::string> Texts(const Regex& re, std::string_view text) {
  std::vector<std::string> out;
  for (const RegexMatch& m : re.FindAll(text)) out.emplace_back(text.substr(m.offset, m.length));
  return out;
}

TEST(Regex, CompileErrorIsReportedNotThrown) {
  // Each pattern breaks a different rule: an open group, a reversed repeat, a reversed class
  // range, a lookbehind without a length limit, and a byte that is not UTF-8. A pattern that
  // failed to compile then acts as one that matches nothing, so Replace hands the text back
  // unchanged.
  for (const char* bad : {"(", "a{2,1}", "[z-a]", "(?<=a+)b", "\xff"}) {
    Regex re(bad);
    EXPECT_FALSE(re.ok()) << bad;
    EXPECT_FALSE(re.error().empty()) << bad;
    EXPECT_FALSE(re.Search("a(b"));
    EXPECT_FALSE(re.Find("a(b"));
    EXPECT_TRUE(re.FindAll("a(b").empty());
    EXPECT_EQ(re.Replace("a(b", "x"), "a(b");
  }
  // The missing parenthesis is noticed only at the end of the pattern, which is offset 3 counting
  // from 0.
  EXPECT_NE(Regex("ab(").error().find("offset 3"), std::string::npos) << Regex("ab(").error();
  EXPECT_TRUE(Regex("ab").ok());
  EXPECT_TRUE(Regex("ab").error().empty());
}

// Lookahead at the start and a negative lookbehind at the end, Unicode \w and \d.
TEST(Regex, LookaroundNamePattern) {
  // Up to 23 characters plus one last character allow 24 in all, so the row with 24 letters passes
  // and the one with 25 fails. The lookbehind applies only to a final underscore: "ab_" passes,
  // but "ab-_" fails because a dash comes right before it.
  const Regex re(R"(^(?=[a-zA-Z])[-\w.]{0,23}([a-zA-Z\d]|(?<![-.])_)$)");
  ASSERT_TRUE(re.ok()) << re.error();
  struct Case {
    const char* text;
    bool match;
  };
  const Case kCases[] = {
      {"a", true},
      {"ab.c-d_e1", true},
      {"ab_", true},
      {"a_b_", true},
      {"1abc", false},
      {"_ab", false},
      {"-ab", false},
      {"ab-", false},
      {"ab.", false},
      {"ab-_", false},
      {"ab._", false},
      {"aé1", true},               // é is a word character
      {"aé", false},               // but the last character must be ASCII or a digit
      {"a\xd9\xa3", true},         // ARABIC-INDIC DIGIT THREE is a decimal digit
      {"abcdefghijklmnopqrstuvwx", true},
      {"abcdefghijklmnopqrstuvwxy", false},
      {"", false},
  };
  for (const Case& c : kCases) EXPECT_EQ(re.Search(c.text), c.match) << c.text;
}

TEST(Regex, LookaheadAndLookbehind) {
  EXPECT_EQ(Texts(Regex(R"((?<=\$)\d+)"), "cost $42 or 7 or $5"), (std::vector<std::string>{"42", "5"}));
  EXPECT_EQ(Texts(Regex(R"(\d+(?= px))"), "10 px 20 em 30 px"), (std::vector<std::string>{"10", "30"}));
  // Without the closing \b the match could back off to the "1" of "10 px", since "1" is not
  // directly followed by " px".
  EXPECT_EQ(Texts(Regex(R"(\b\d+(?! px)\b)"), "10 px 20 em"), (std::vector<std::string>{"20"}));
  EXPECT_EQ(Texts(Regex(R"((?<!-)\b\d+)"), "-1 2 -3 4"), (std::vector<std::string>{"2", "4"}));
  // Lookbehind sees the text before the start offset.
  const auto m = Regex("(?<=a)b").Find("ab", 1);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->offset, 1u);
}

TEST(Regex, UnanchoredSearch) {
  // Spaces may follow the first dash but not come before it, which is why "(555) - 123-4567"
  // fails. Nothing ties the pattern to the ends of the text, so ten digits inside a longer run are
  // enough.
  const Regex phone(R"(\(?\d{3}\)?-? *\d{3}-? *-?\d{4})");
  struct Case {
    const char* text;
    bool match;
  };
  const Case kCases[] = {
      {"5551234567", true},      {"555 123 4567", true},  {"555-123-4567", true}, {"(555) 123-4567", true},
      {"call 555-123-4567 now", true}, {"x12345678901y", true}, {"(555) - 123-4567", false}, {"555-12-4567", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(phone.Search(c.text), c.match) << c.text;
    EXPECT_EQ(phone.IsMatch(c.text), c.match) << c.text;
  }
  EXPECT_TRUE(Regex("[0-9]+").FullMatch("0123"));
  EXPECT_FALSE(Regex("[0-9]+").FullMatch("0123a"));
  EXPECT_FALSE(Regex("[0-9]+").FullMatch(""));
  EXPECT_TRUE(Regex("[0-9]+").Search("a1"));
}

TEST(Regex, CaseInsensitiveDotAllLinkScan) {
  const Regex links(R"(((http://|https://|www\.)([A-Z0-9.-:]{1,})\.[0-9A-Z?;~&#=\-_\./]{2,}))",
                    RegexOption::CaseInsensitive | RegexOption::DotAll);
  ASSERT_TRUE(links.ok()) << links.error();
  const std::string text = "see WWW.Example.com and\nhttps://a.b/c?d=1 end, www.x";
  EXPECT_EQ(Texts(links, text), (std::vector<std::string>{"WWW.Example.com", "https://a.b/c?d=1"}));
  const Regex caseSensitive(R"(((http://|https://|www\.)([A-Z0-9.-:]{1,})\.[0-9A-Z?;~&#=\-_\./]{2,}))");
  EXPECT_TRUE(caseSensitive.FindAll(text).empty());
  // The callback gets the text along with the match because groups hold positions, not strings.
  // Text between matches is copied through as it is.
  EXPECT_EQ(links.Replace(text, [](const RegexMatch& m, std::string_view t) {
    return "<" + std::string(m.Group(t, 0)) + ">";
  }), "see <WWW.Example.com> and\n<https://a.b/c?d=1> end, www.x");
}

TEST(Regex, UnicodeCaseAndByteOffsets) {
  EXPECT_TRUE(Regex("ÄBC", RegexOption::CaseInsensitive).Search("xäbc"));
  EXPECT_FALSE(Regex("ÄBC").Search("xäbc"));
  const auto m = Regex(R"(\d)").Find("é1");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->offset, 2u);  // é takes two bytes
  EXPECT_EQ(m->length, 1u);
  // The dot takes one whole character; if it took one byte, the two bytes of é would not fit
  // between ^ and $.
  EXPECT_TRUE(Regex("^.$").Search("é"));
}

TEST(Regex, LineOptions) {
  EXPECT_FALSE(Regex("^b").Search("a\nb"));
  EXPECT_TRUE(Regex("^b", RegexOption::Multiline).Search("a\nb"));
  EXPECT_FALSE(Regex("a.b").Search("a\nb"));
  EXPECT_TRUE(Regex("a.b", RegexOption::DotAll).Search("a\nb"));
  // By default $ also matches just before a final newline; EndAnchored accepts only the very end.
  EXPECT_TRUE(Regex("a$").Search("a\n"));
  EXPECT_FALSE(Regex("a$", RegexOption::EndAnchored).Search("a\n"));
  EXPECT_TRUE(Regex("a$", RegexOption::EndAnchored).Search("ba"));
  // Anchored ties the match to the start offset, not to the start of the text, so the same pattern
  // fails from 0 and succeeds from 1.
  const Regex anchored("b", RegexOption::Anchored);
  EXPECT_FALSE(anchored.Find("ab"));
  ASSERT_TRUE(anchored.Find("ab", 1));
  EXPECT_EQ(anchored.Find("ab", 1)->offset, 1u);
  // A start offset beyond the end of the text gives no match.
  EXPECT_FALSE(Regex("a").Find("a", 5));
}

TEST(Regex, Groups) {
  const Regex re(R"((\d+)-(x)?(\d+))");
  EXPECT_EQ(re.groupCount(), 3);
  const std::string text = "id 12-34";
  const auto m = re.Find(text);
  ASSERT_TRUE(m);
  // Entry 0 is the whole match, followed by the three groups. A group that took no part keeps its
  // entry, so later numbers do not shift. Group returns empty text both for it and for a number
  // that does not exist; the matched flag shows that the group was skipped.
  ASSERT_EQ(m->groups.size(), 4u);
  EXPECT_EQ(m->Group(text, 0), "12-34");
  EXPECT_EQ(m->Group(text, 1), "12");
  EXPECT_FALSE(m->groups[2].matched);
  EXPECT_EQ(m->Group(text, 2), "");
  EXPECT_EQ(m->Group(text, 3), "34");
  EXPECT_EQ(m->Group(text, 9), "");
  const Regex named(R"((?<year>\d{4})-(?<month>\d\d))");
  EXPECT_EQ(named.GroupIndex("month"), 2);
  EXPECT_EQ(named.GroupIndex("day"), -1);
}

TEST(Regex, ReplaceTable) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* replacement;
    const char* result;
  };
  // A reference to an unknown group stays in the result as written, while a known group that did
  // not match becomes empty, as in "[a][]". Braces end the number early, so "${2}0" is group 2
  // followed by a zero. Empty matches are replaced too: "x*" on "abc" matches before each letter
  // and at the end, giving "-a-b-c-".
  const Case kCases[] = {
      {R"((\w+)@(\w+))", "a@b c@d", "$2 at $1", "b at a d at c"},
      {R"((\w+)@(\w+))", "a@b", "${2}0", "b0"},
      {R"((\w+)@(\w+))", "a@b", "$12", "a2"},           // no group 12: group 1, then "2"
      {R"((\w+)@(\w+))", "a@b", "$9 $$ $0 $&", "$9 $ a@b a@b"},
      {R"((\w+)@(\w+))", "a@b", "${nope} ${3} $", "${nope} ${3} $"},
      {R"((?<y>\d{4})-(\d\d))", "on 2021-01", "${y}/$2", "on 2021/01"},
      {R"((a)|b)", "ab", "[$1]", "[a][]"},
      {"x*", "abc", "-", "-a-b-c-"},
      {"", "éa", "|", "|é|a|"},
      {"o", "foo", "0", "f00"},
      {"z", "foo", "0", "foo"},
  };
  for (const Case& c : kCases) {
    const Regex re(c.pattern);
    ASSERT_TRUE(re.ok()) << c.pattern;
    EXPECT_EQ(re.Replace(c.text, c.replacement), c.result) << c.pattern << " on " << c.text;
  }
}

TEST(Regex, EmptyMatchesAdvanceByCharacter) {
  const auto matches = Regex("").FindAll("éa");
  // After an empty match the scan moves on by a whole character. é fills bytes 0 and 1, so the
  // next match is at 2; a step of one byte would land inside it.
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[0].offset, 0u);
  EXPECT_EQ(matches[1].offset, 2u);
  EXPECT_EQ(matches[2].offset, 3u);
  // The matches are empty at 0, "aa" at 1, empty at 3 right after it, and empty at the end, 4.
  EXPECT_EQ(Texts(Regex("a*"), "baab"), (std::vector<std::string>{"", "aa", "", ""}));
}

TEST(Regex, InvalidUtf8TextDoesNotStopSearch) {
  EXPECT_TRUE(Regex("b").Search("\xff b"));
  // Bad bytes still count in offsets: two of them and a space put the b at 3. No dot matches such
  // a byte, and Replace copies it unchanged.
  EXPECT_EQ(Regex("b").Find("\xff\xfe b")->offset, 3u);
  EXPECT_TRUE(Regex(".").FindAll("\xff").empty());
  EXPECT_EQ(Regex("x").Replace("\xffx", "y"), "\xffy");
}

TEST(Regex, RunawayBacktrackingIsCutOff) {
  LogCapture log;
  // The nested repeats can split the 40 x's in a vast number of ways before giving up. The y at
  // the end of the text matters: without one, a matcher could rule the text out at once. Reaching
  // the limit counts as no match and leaves a warning.
  const Regex re("(x+x+)+y");
  ASSERT_TRUE(re.ok());
  EXPECT_FALSE(re.Search(std::string(40, 'x') + "z y"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "backtracked past its limit"));
}

TEST(Regex, MovesOwnership) {
  Regex a("b+");
  Regex b(std::move(a));
  EXPECT_TRUE(b.Search("abb"));
  Regex c("(");
  // The target holds a failed pattern, so the move has to replace its error state along with the
  // pattern.
  c = std::move(b);
  EXPECT_TRUE(c.ok());
  EXPECT_EQ(Texts(c, "abba b"), (std::vector<std::string>{"bb", "b"}));
}

}  // namespace
}  // namespace eng
