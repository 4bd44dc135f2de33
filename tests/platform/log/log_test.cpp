#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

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

// A sink that writes a line of its own for each line it hears (once), as a report sink or a console bridge
// may: the outer line must reach every later sink unchanged, and the inner line all of them.
class EchoSink : public LogSink {
public:
    EchoSink() { Log::AddSink(this); }
    ~EchoSink() override { Log::RemoveSink(this); }
    void Write(const LogEntry& entry) override {
        if (entry.text.starts_with("echo:")) return;
        Log::Compose(LogLevel::Warning, nullptr, "echo: ", entry.text, " at ", 1.5f);
    }
};

TEST(Log, ASinkThatLogsWhileALineIsWrittenLeavesTheOuterLineWhole) {
    LogCapture before;
    EchoSink echo;
    LogCapture after;
    Log::Compose(LogLevel::Info, nullptr, "outer ", int32_t{7}, " ", 0.25, " ", std::string("end"));
    EXPECT_EQ(before.Lines(), (std::vector<std::string>{"outer 7 0.25 end", "echo: outer 7 0.25 end at 1.5"}));
    // The later sink hears the inner line first: it is written while the outer line is on its way.
    EXPECT_EQ(after.Lines(), (std::vector<std::string>{"echo: outer 7 0.25 end at 1.5", "outer 7 0.25 end"}));
    EXPECT_EQ(after.Entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(after.Entries()[1].level, LogLevel::Info);
}

TEST(Log, ComposeWritesNumbersInTheirTextForm) {
    LogCapture capture;
    Log::Compose(LogLevel::Error, nullptr, "a", 0.1f, "|", std::numeric_limits<float>::quiet_NaN(), "|",
                 -std::numeric_limits<double>::infinity(), "|", uint64_t{18446744073709551615ull});
    EXPECT_EQ(capture.Lines(LogLevel::Error),
              (std::vector<std::string>{"a0.1|NaN|-Infinity|18446744073709551615"}));
}

}  // namespace
}  // namespace tumble
