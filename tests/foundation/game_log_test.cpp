/*
 * Checks the text and level of what GameLog writes, and which lines its four static switches hold
 * back. A LogCapture made at the start of a test collects the output, the GameLog calls run, and
 * the collected lines are compared whole and in order, colour tag included.
 */
#include "foundation/game_log.h"

#include <gtest/gtest.h>

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

TEST(GameLog, EachLevelWritesTheColourTaggedLineAtItsLevel) {
    LogCapture log;
    GameLog::Log("abc");
    GameLog::LogWarning("careful");
    GameLog::LogError("broken");
    GameLog::LogEditor("editor");
    // LogEditor has no level of its own: its line arrives as Info with the green tag, after the
    // one from Log.
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (Lines{"<color=green>GameLog:</color> abc", "<color=green>GameLog:</color> editor"}));
    EXPECT_EQ(log.Lines(LogLevel::Warning), (Lines{"<color=yellow>GameLog:</color> careful"}));
    EXPECT_EQ(log.Lines(LogLevel::Error), (Lines{"<color=red>GameLog:</color> broken"}));
}

TEST(GameLog, LogFormatFillsPositionalPlaceholders) {
    LogCapture log;
    GameLog::LogFormat("{0}-{1}", 1, 2);
    // Placeholders may repeat and come in any order: with "a" as 0 and 2.5 as 1, "{1}{0}{1}" gives
    // 2.5a2.5.
    GameLog::LogFormat("{1}{0}{1}", "a", 2.5f);
    // 0.045f is really 0.0450000017..., above the tie that its text "0.045" read as a double is below.
    GameLog::LogFormat("{0:F2} {1} {0}", 0.045f, Vector2(0.045f, 0));
    EXPECT_EQ(log.Lines(),
              (Lines{"<color=green>GameLog:</color> 1-2", "<color=green>GameLog:</color> 2.5a2.5",
                     "<color=green>GameLog:</color> 0.05 (0.05, 0.00) 0.045"}));
}

TEST(GameLog, MessagesOfAnyKindUseTheirTextForm) {
    LogCapture log;
    GameLog::Log(42);
    GameLog::Log(true);
    GameLog::Log(0.1f);
    EXPECT_EQ(log.Lines(), (Lines{"<color=green>GameLog:</color> 42", "<color=green>GameLog:</color> True",
                                  "<color=green>GameLog:</color> 0.1"}));
}

// The cases below fill this by position, so the order of the fields must stay as it is.
struct Switches {
    bool log, debug, warning, error;
    Lines expected;
};

TEST(GameLog, SwitchesSilenceTheirLevelsAndTheMasterSwitchSilencesAll) {
    std::vector<Switches> cases = {
        {true,
         true,
         true,
         true,
         {"<color=green>GameLog:</color> i", "<color=green>GameLog:</color> f",
          "<color=yellow>GameLog:</color> w", "<color=red>GameLog:</color> e"}},
        {false, true, true, true, {}},
        {true, false, true, true, {"<color=yellow>GameLog:</color> w", "<color=red>GameLog:</color> e"}},
        {true,
         true,
         false,
         true,
         {"<color=green>GameLog:</color> i", "<color=green>GameLog:</color> f",
          "<color=red>GameLog:</color> e"}},
        {true,
         true,
         true,
         false,
         {"<color=green>GameLog:</color> i", "<color=green>GameLog:</color> f",
          "<color=yellow>GameLog:</color> w"}},
    };
    // Turning debug off drops both Log and LogFormat, while warnings and errors have a switch
    // each.
    for (const Switches& c : cases) {
        GameLog::logEnable = c.log;
        GameLog::debugLogEnable = c.debug;
        GameLog::warningLogEnable = c.warning;
        GameLog::errorLogEnable = c.error;
        // Made anew for each case, so lines from the case before do not count.
        LogCapture log;
        GameLog::Log("i");
        GameLog::LogFormat("{0}", "f");
        GameLog::LogWarning("w");
        GameLog::LogError("e");
        EXPECT_EQ(log.Lines(), c.expected);
    }
}

}  // namespace
}  // namespace tumble
