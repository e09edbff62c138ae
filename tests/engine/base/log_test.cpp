/*
 * Checks that captured log lines arrive in order, masked and cut to size. A capture takes the
 * lines for as long as it lives, and the one around it takes over again afterwards. Masked keys
 * and secrets outlive a capture, so the masking test clears them at its end.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/base/log.h"

TEST(Log, CaptureSeesLinesInOrderAndRestoresSink) {
  eng::LogCapture outer;
  {
    eng::LogCapture inner;
    eng::Log::Info("first");
    eng::Log::Warning("second");
    ASSERT_EQ(inner.lines().size(), 2u);
    EXPECT_EQ(inner.IndexOf("second"), 1);
    EXPECT_TRUE(inner.Contains(eng::LogLevel::Warning, "second"));
    EXPECT_FALSE(inner.Contains(eng::LogLevel::Error, "second"));
  }
  eng::Log::Error("third");
  // The outer capture holds one line: the inner one took the first two and did not pass them on.
  ASSERT_EQ(outer.lines().size(), 1u);
  EXPECT_EQ(outer.lines()[0].text, "third");
}

// Every line is masked before any sink sees it, then cut to a bounded size.
TEST(Log, LinesAreMaskedAndCutBeforeAnySinkSeesThem) {
  eng::Log::SetMaskedKeys({"token", "Authorization", "auth_token"});
  // The first argument names a slot: setting the same name to an empty text further down removes
  // the secret.
  eng::Log::SetSecret("saved", "s3cr3t-value");
  eng::Log::SetSecret("short", "abc");  // too short to mask anything
  eng::LogCapture log;
  struct Case {
    const char* line;
    const char* expected;
  };
  // A quoted value is masked up to its closing quote, or to the end of the line if there is none.
  // The key must stand as a whole word, so "tokens" and "my_token" stay readable.
  const Case cases[] = {
      {R"({"token":"ab12cd34ef","lives":2})", R"({"token":"***","lives":2})"},
      {R"(say \"token\":\"ab12cd34ef\" then)", R"(say \"token\":\"***\" then)"},
      {R"(oops "token": "ab12cd34ef and on)", R"(oops "token": "***)"},
      {"token=ab12cd34ef&x Authorization: Zm9v, y", "token=*** Authorization: ***, y"},
      {"tokens: 3 and my_token: 4 abc", "tokens: 3 and my_token: 4 abc"},
      // A key found through a shorter one inside it, right at the start.
      {R"(auth_token=ab12cd34ef x)", R"(auth_token=*** x)"},
      {"the s3cr3t-value twice s3cr3t-value", "the *** twice ***"},
  };
  for (const Case& c : cases) eng::Log::Info(c.line);
  ASSERT_EQ(log.lines().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(log.lines()[i].text, cases[i].expected);

  log.Clear();
  eng::Log::Warning(std::string(10000, 'x'));
  ASSERT_EQ(log.lines().size(), 1u);
  // 10000 bytes less the 4096 kept leaves 5904.
  EXPECT_EQ(log.lines()[0].text, std::string(4096, 'x') + " [5904 bytes left out]");
  // A cut never splits a character.
  log.Clear();
  // The two-byte character covers bytes 4096 and 4097, across the limit. It is left out whole, so
  // 4095 bytes stay and 2 + 4 = 6 go.
  eng::Log::Info(std::string(4095, 'x') + "\xC3\xA9" + "tail");
  EXPECT_EQ(log.lines()[0].text, std::string(4095, 'x') + " [6 bytes left out]");

  eng::Log::SetSecret("saved", "");
  eng::Log::SetMaskedKeys({});
  log.Clear();
  eng::Log::Info(R"(s3cr3t-value {"token":"x"})");
  EXPECT_EQ(log.lines()[0].text, R"(s3cr3t-value {"token":"x"})");
}
