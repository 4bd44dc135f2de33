/*
 * Feeds literal scripts, console lines and clock texts to the parsers and checks what comes back,
 * without starting an engine. Accepted input is compared mainly through DescribeCommand, whose
 * one-line rendering keeps whole tables of commands readable, with single fields checked beside
 * it. Refused input goes through ExpectRefused, which wants a ContentError holding a given
 * fragment. ParseClockMove reports failure by an empty optional instead, so its bad texts are
 * checked without that helper. The tests share no state and can run in any order.
 */
#include "app/script_commands.h"

#include <gtest/gtest.h>

#include "platform/content/content_error.h"

namespace tumble {
namespace {

// `read` throws a ContentError whose text holds `expected`.
template <typename F>
void ExpectRefused(F read, std::string_view input, std::string_view expected) {
    // The tables run many inputs through this one helper, so a failure needs its input beside it
    // to show which row it came from.
    SCOPED_TRACE(input);
    try {
        read();
        // Non-fatal, so an input accepted by mistake is reported and the calling loop still goes
        // on to the next row.
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        // A fragment is enough, so a row can stop before wording it does not want to pin down. An
        // exception of another type is not caught here: it leaves the helper and fails the whole
        // test.
        EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
}

TEST(ScriptCommands, EveryKindReadsFromOneArraySortedByTime) {
    // The entries are out of order on purpose. Sorting must be stable: the three entries at time 0
    // stand sixth, seventh and last in the script and come out as commands 0, 1 and 2 in that same
    // order, followed by the key at 0.5 and the two raises at 1.
    const std::vector<ScriptCommand> commands = ParseScript(R"([
        {"time": 5, "click": "MenuWnd/StartBtn"},
        {"time": 1, "raise": "PlayerDeath"},
        {"time": 1, "raise": "ScoreAdd", "argument": 10},
        {"time": 2, "call": {"target": "GameState", "method": "FinishWin"}},
        {"time": 2, "call": {"target": "Probe", "method": "Take", "argument": "text"}},
        {"time": 0, "ad": ["NoFill", "Complete"]},
        {"time": 0, "ad": "ClosedEarly"},
        {"time": 3, "clock": "2026-06-06T20:00:00+02:00"},
        {"time": 3, "clock": "-10m"},
        {"time": 3, "clock": 90},
        {"time": 0.5, "event": "keyDown", "key": "W"},
        {"time": 6, "touch": "down", "at": "ControllerWnd/MoveStick", "finger": 1},
        {"time": 6, "touch": "move", "at": "ControllerWnd/MoveStick", "by": [0, 80], "finger": 1},
        {"time": 6, "touch": "up"},
        {"time": 7, "aim": "Level/Target"},
        {"time": 7, "aim": [1, 0.5, -2]},
        {"time": 0, "inputType": "Keyboard"}
    ])",
                                                            "demo.json");
    // Fatal, because the checks below index up to command 16 and would read past the end of a
    // shorter result.
    ASSERT_EQ(commands.size(), 17u);
    std::vector<std::string> described;
    for (const ScriptCommand& c : commands)
        described.push_back(DescribeCommand(c));
    // The rendering also shows how values are normalised: "-10m" becomes -600s, the bare number 90
    // becomes an offset of +90s, and a touch without "finger" uses finger 0.
    EXPECT_EQ(described,
              (std::vector<std::string>{
                  "ad NoFill Complete", "ad ClosedEarly", "inputType Keyboard", "input KeyDown",
                  "raise PlayerDeath", "raise ScoreAdd 10", "call GameState.FinishWin",
                  "call Probe.Take \"text\"", "clock 2026-06-06T20:00:00.0000000+02:00", "clock -600s",
                  "clock +90s", "click MenuWnd/StartBtn", "touch down finger 1 at ControllerWnd/MoveStick",
                  "touch move finger 1 at ControllerWnd/MoveStick by (0.00, 80.00)", "touch up finger 0",
                  "aim at Level/Target", "aim at (1.00, 0.50, -2.00)"}));
    EXPECT_EQ(commands[0].where, "demo.json:7");
    EXPECT_EQ(commands[2].where, "demo.json:18");
    EXPECT_EQ(commands[2].inputType, "Keyboard");
    EXPECT_EQ(commands[13].offset, Vector2(0, 80));
    EXPECT_EQ(commands[13].finger, 1);
    EXPECT_EQ(commands[16].worldPoint, Vector3(1, 0.5f, -2));
    EXPECT_EQ(commands[3].input.key, KeyCode::W);
    EXPECT_EQ(commands[4].eventId, EventId::PlayerDeath);
    // A raise without "argument" holds a JSON null, which keeps it apart from one that passes 0 or
    // an empty text.
    EXPECT_TRUE(commands[4].argument.is_null());
    EXPECT_EQ(commands[5].argument, 10);
}

// A message is built as file, line, JSON pointer and reason. In /0/ad/1 the pointer leads to the
// second element of the "ad" list in the first entry. A member that the entry's kind does not know
// is refused rather than ignored, so a misspelt name cannot pass unnoticed.
TEST(ScriptCommands, BadEntriesNameTheFileAndThePlace) {
    const struct {
        // Each script is a single line, so the place is s.json:1 wherever an entry is at fault.
        // The first row has no array to look into, so its message carries neither line nor
        // pointer.
        const char* script;
        // Some fragments end right after the pointer, as for 1e400, which is too large for a
        // double: these rows fix where the error is reported and leave its wording open.
        const char* expected;
    } cases[] = {
        {R"({"time": 0})", "s.json: expected an array of entries, found an object"},
        {R"([{"raise": "PlayerDeath"}])", "s.json:1: at /0: an entry needs a \"time\""},
        {R"([{"time": -1, "raise": "PlayerDeath"}])", "s.json:1: at /0/time: expected a time of 0 or more"},
        {R"([{"time": 0}])", "s.json:1: at /0: an entry needs one of \"event\", \"raise\""},
        {R"([{"time": 0, "raise": "PlayerDeath", "click": "A"}])",
         "s.json:1: at /0: an entry has one of \"raise\" and \"click\", not both"},
        {R"([{"time": 0, "raise": "Nothing"}])", "s.json:1: at /0/raise: unknown event id \"Nothing\""},
        {R"([{"time": 0, "raise": 3}])", "s.json:1: at /0/raise: "},
        {R"([{"time": 0, "raise": "PlayerDeath", "colour": 1}])",
         "s.json:1: at /0/colour: a raise entry has no member \"colour\""},
        {R"([{"time": 0, "call": "GameState.FinishWin"}])", "s.json:1: at /0/call: expected {\"target\""},
        {R"([{"time": 0, "call": {"target": "GameState"}}])",
         "s.json:1: at /0/call: a call needs a \"method\""},
        {R"([{"time": 0, "call": {"target": "", "method": "M"}}])",
         "s.json:1: at /0/call/target: expected a name, found an empty text"},
        {R"([{"time": 0, "call": {"target": "A", "method": "M", "when": 1}}])",
         "s.json:1: at /0/call/when: a call entry has no member \"when\""},
        {R"([{"time": 0, "ad": "Sometimes"}])",
         "s.json:1: at /0/ad: unknown advertisement outcome \"Sometimes\""},
        {R"([{"time": 0, "ad": ["Complete", 2]}])", "s.json:1: at /0/ad/1: expected an outcome name"},
        {R"([{"time": 0, "ad": []}])", "s.json:1: at /0/ad: expected an outcome name or a list of them"},
        {R"([{"time": 0, "clock": "yesterday"}])", "s.json:1: at /0/clock: expected a time such as"},
        {R"([{"time": 0, "clock": "2026-02-30T00:00:00Z"}])",
         "s.json:1: at /0/clock: expected a time such as"},
        {R"([{"time": 0, "clock": 1e300}])", "s.json:1: at /0/clock: expected a time such as"},
        {R"([{"time": 0, "clock": true}])", "s.json:1: at /0/clock: expected a time or an offset"},
        {R"([{"time": 0, "click": ""}])", "s.json:1: at /0/click: expected a name, found an empty text"},
        {R"([{"time": 0, "event": "keyDown", "key": "Nope"}])", "s.json:1: at /0/key"},
        {R"([{"time": 1e400, "raise": "PlayerDeath"}])", "s.json:1: at /0/time: "},
        {R"([{"time": 0, "touch": "tap", "at": "A"}])",
         "s.json:1: at /0/touch: expected \"down\", \"move\" or \"up\", found \"tap\""},
        {R"([{"time": 0, "touch": "move"}])",
         "s.json:1: at /0: a touch \"move\" needs the UI node it is \"at\""},
        {R"([{"time": 0, "touch": "up", "by": [1, 1]}])", "s.json:1: at /0/by: \"by\" is an offset"},
        {R"([{"time": 0, "touch": "down", "at": "A", "by": [1]}])", "s.json:1: at /0/by: "},
        {R"([{"time": 0, "touch": "down", "at": "A", "finger": 10}])",
         "s.json:1: at /0/finger: expected a finger from 0 to 9"},
        {R"([{"time": 0, "touch": "down", "at": "A", "finger": -1}])", "s.json:1: at /0/finger: "},
        {R"([{"time": 0, "touch": "down", "at": "A", "hold": 2}])",
         "s.json:1: at /0/hold: a touch entry has no member \"hold\""},
        {R"([{"time": 0, "aim": 3}])", "s.json:1: at /0/aim: expected a node path or a world point"},
        {R"([{"time": 0, "aim": [1, 2]}])", "s.json:1: at /0/aim: "},
        {R"([{"time": 0, "aim": ""}])", "s.json:1: at /0/aim: expected a name, found an empty text"},
        {R"([{"time": 0, "inputType": "Joystick"}])",
         "s.json:1: at /0/inputType: unknown input type \"Joystick\""},
        {R"([{"time": 0, "raise": "PlayerDeath"}, {"time": 0, "click": [[[[]]]]}])",
         "s.json:1: at /1/click: "},
    };
    for (const auto& c : cases)
        ExpectRefused([&] { ParseScript(c.script, "s.json"); }, c.script, c.expected);
}

TEST(ScriptCommands, AnErrorNamesTheLineItsEntryStartsOn) {
    const struct {
        // The second entry of the first script holds a comma, brackets and an escaped quote inside
        // a text. Counting those as structure would throw off the line of the entry after it. The
        // last script lacks a colon, so it is not JSON at all and only the line is expected,
        // without a pointer.
        const char* script;
        const char* expected;
    } cases[] = {
        {"[\n  {\"time\": 0, \"raise\": \"PlayerDeath\"},\n  {\"time\": 1, \"click\": \"x,[{\\\"\"},\n\n"
         "  {\"time\": 2,\n   \"click\": 4}\n]",
         "s.json:5: at /2/click: "},
        {"[{\"time\": 0, \"raise\": \"PlayerDeath\"},\n {\"time\": 1e400, \"raise\": \"PlayerDeath\"}]",
         "s.json:2: at /1/time: "},
        {"[{\"time\": 0, \"raise\": \"PlayerDeath\"},\n {\"time\": 1, \"raise\" \"PlayerDeath\"}]", "line 2"},
    };
    for (const auto& c : cases)
        ExpectRefused([&] { ParseScript(c.script, "s.json"); }, c.script, c.expected);
    const std::vector<ScriptCommand> read = ParseScript(
        "[\n{\"time\": 2, \"raise\": \"PlayerDeath\"},\n\n{\"time\": 1, \"click\": \"A\"}]", "s.json");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].where, "s.json:4");
    EXPECT_EQ(read[1].where, "s.json:2");
}

// The short form splits on spaces and ignores extra ones, but the last part of a click, an aim or
// a raise keeps its inner spaces, as in "Start Button". An argument that reads as JSON becomes
// that value, so 25 is a number, while "some text" falls back to a text. A JSON entry needs no
// "time" here.
TEST(ScriptCommands, ConsoleLinesTakeTheShortFormOrAJsonEntry) {
    const struct {
        const char* line;
        const char* described;
    } cases[] = {
        {"raise PlayerDeath", "raise PlayerDeath"},
        {"  raise   ScoreAdd 25 ", "raise ScoreAdd 25"},
        {"raise ScoreAdd some text", "raise ScoreAdd \"some text\""},
        {"call GameState FinishWin", "call GameState.FinishWin"},
        {"call Probe Take {\"a\": 1}", "call Probe.Take {\"a\":1}"},
        {"ad NoFill Complete", "ad NoFill Complete"},
        {"clock +2h", "clock +7200s"},
        {"clock 2026-06-06T20:00Z", "clock 2026-06-06T20:00:00.0000000+00:00"},
        {"click RootCanvas/MenuGroup/MenuWnd/Start Button",
         "click RootCanvas/MenuGroup/MenuWnd/Start Button"},
        {"quit", "quit"},
        {"aim Level/Target Box", "aim at Level/Target Box"},
        {"inputType Keyboard", "inputType Keyboard"},
        {R"({"raise": "GameStart"})", "raise GameStart"},
        {R"({"event": "keyDown", "key": "Space"})", "input KeyDown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(DescribeCommand(ParseConsoleLine(c.line)), c.described);
    }
    // Refusals come in two forms. A wrong number of words gives the usage line, while a bad value
    // gives the same pointers as a script, with "console" in place of file and line. "ad Maybe" is
    // reported at /ad/0, so even a single outcome is treated as a list.
    const struct {
        const char* line;
        const char* expected;
    } bad[] = {
        {"dance", "unknown command \"dance\""},
        {"raise", "usage: raise EventId [argument]"},
        {"raise Nothing", "console: at /raise: unknown event id \"Nothing\""},
        {"call GameState", "usage: call Target Method [argument]"},
        {"ad Maybe", "console: at /ad/0: unknown advertisement outcome"},
        {"clock soon", "console: at /clock: expected a time such as"},
        {"clock +1h +2h", "usage: clock TIME|OFFSET"},
        {"inputType", "usage: inputType Keyboard|Touch"},
        {"inputType Pad", "console: at /inputType: unknown input type"},
        {R"({"time": 1, "raise": "GameStart"})", "console: at /time: a console entry runs at once"},
        {R"({"raise": )", "console: "},
    };
    for (const auto& c : bad)
        ExpectRefused([&] { ParseConsoleLine(c.line); }, c.line, c.expected);
}

TEST(ProgramClock, ReadsTimesAndOffsets) {
    const struct {
        const char* text;
        bool absolute;
        // The absolute rows all fall in the same second: 22:00 at +02:00 is 20:00 UTC, and a text
        // without a zone is read as UTC. 19:30:00.5 at -00:30 is 20:00:00.5 UTC, whose half second
        // is lost in whole Unix seconds.
        int64_t unixSeconds;  // absolute
        // A number without a unit counts seconds, and a sign is optional. The units scale it: 1.5d
        // is 1.5 * 86400 = 129600.
        double seconds;       // offset
    } cases[] = {
        {"2026-06-06T20:00:00+00:00", true, 1780776000, 0},
        {"2026-06-06T20:00:00Z", true, 1780776000, 0},
        {"2026-06-06T20:00", true, 1780776000, 0},
        {"2026-06-06T22:00:00+02:00", true, 1780776000, 0},
        {"2026-06-06T19:30:00.5-00:30", true, 1780776000, 0},
        {"90", false, 0, 90},
        {"+90s", false, 0, 90},
        {"-30m", false, 0, -1800},
        {"+2h", false, 0, 7200},
        {"1.5d", false, 0, 129600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<ClockMove> move = ParseClockMove(c.text);
        // Fatal, like the check after it, because the lines below dereference both optionals.
        ASSERT_TRUE(move.has_value());
        ASSERT_EQ(move->at.has_value(), c.absolute);
        if (c.absolute) {
            EXPECT_EQ(move->at->ToUnixSeconds(), c.unixSeconds);
        } else {
            // Exact comparison works because the offsets in the table are whole numbers that a
            // double holds exactly.
            EXPECT_EQ(move->seconds, c.seconds);
        }
    }
    // The whole text must match: a trailing space, a date without a time and a unit without a
    // number are refused. So are a month 13, an hour 24, a zone of 19 hours and an eighth fraction
    // digit, and also "nan" and "inf", which the standard number parsers would accept.
    for (const char* bad : {"", "+", "++1", "1x", "h", "2026-06-06", "2026-13-01T00:00Z", "2026-06-06T24:00Z",
                            "2026-06-06T20:00:00+19:00", "2026-06-06T20:00:00.12345678Z",
                            "2026-06-06T20:00:00 ", "1e12", "nan", "inf"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseClockMove(bad).has_value());
    }
}

}  // namespace
}  // namespace tumble
