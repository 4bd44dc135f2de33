#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace tumble {
namespace {

TEST(Log, CaptureRecordsExactLinesPerLevelInOrder) {
    LogCapture capture;
    Log::Info("first");
    Log::Warning("second");
    Log::Error("third");
    Log::Info("fourth");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"first", "second", "third", "fourth"}));
    EXPECT_EQ(capture.Lines(LogLevel::Info), (std::vector<std::string>{"first", "fourth"}));
    EXPECT_EQ(capture.Lines(LogLevel::Warning), (std::vector<std::string>{"second"}));
    EXPECT_EQ(capture.Lines(LogLevel::Error), (std::vector<std::string>{"third"}));
}

TEST(Log, CaptureStopsRecordingWhenItDies) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("both");
    }
    Log::Info("outer only");
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"both", "outer only"}));
}

}  // namespace
}  // namespace tumble
