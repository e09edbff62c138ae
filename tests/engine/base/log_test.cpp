#include <gtest/gtest.h>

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
  ASSERT_EQ(outer.lines().size(), 1u);
  EXPECT_EQ(outer.lines()[0].text, "third");
}
