// Log capture sees exact lines and nests.
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace bb {

TEST(Log, CapturesExactLinesInEveryOpenCapture) {
    // The echo setting is global, so it is switched back on at the end.
    Log::SetEchoToStderr(false);
    LogCapture outer;
    Log::Info("before");
    {
        LogCapture inner;
        Log::Warning("AdCall - GameManager - Start()");
        EXPECT_TRUE(inner.Contains("AdCall - GameManager - Start()"));
        EXPECT_FALSE(inner.Contains("before"));
        // Contains matches a whole line only; ContainsPart accepts a piece of one.
        EXPECT_FALSE(inner.Contains("AdCall - GameManager"));
        EXPECT_TRUE(inner.ContainsPart("GameManager"));
    }
    Log::Info("after");
    // The outer capture also got the warning logged while the inner one was open, in order, at
    // index 1.
    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(outer.Count("after"), 1);
    Log::SetEchoToStderr(true);
}

}  // namespace bb
