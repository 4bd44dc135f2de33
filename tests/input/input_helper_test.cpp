/*
 * Calls InputHelper directly and checks its two tables of virtual axes and buttons. A button
 * remembers whether it is held and the frame numbers of its last press and release, and its down
 * and up answers compare those stamps with the current frame. The tests therefore steer the frame
 * counter, either by running frames or by setting it outright. Using an unknown name logs a line
 * and registers it, so the log and the tables are checked together.
 */
#include <gtest/gtest.h>

#include "input/input_helper.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

// The helper is a plain member and not a component, so each test starts with empty tables and
// nothing changes them but the test's own calls.
class InputHelperTest : public testing::EngineFixture {
protected:
    InputHelper helper;

    // Moves the frame counter to `frame` (reads between frames see the frame to come).
    void GoToFrame(int32_t frame) { engine.Time().frameCount = frame; }
};

// A first registration and an existence test are silent. The six expected lines come in pairs: the
// names already exist, they are removed, and they no longer exist.
TEST_F(InputHelperTest, RegisteringAndUnregisteringLogTheTableAndTheName) {
    helper.RegistVirtualAxis("Horizontal");
    helper.RegistVirtualBtn("Run");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(helper.ExitVirtualAxis("Horizontal"));
    EXPECT_TRUE(helper.ExitVirtualBtn("Run"));

    helper.RegistVirtualAxis("Horizontal");
    helper.RegistVirtualBtn("Run");
    helper.UnregistVirtualAxis("Horizontal");
    helper.UnregistVirtualBtn("Run");
    helper.UnregistVirtualAxis("Horizontal");
    helper.UnregistVirtualBtn("Run");
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (Lines{"virtualAxisDict已经存在Horizontal", "virtualBtnDict已经存在Run",
                     "virtualAxisDict移除Horizontal", "virtualBtnDict移除Run",
                     "virtualAxisDict不存在Horizontal", "virtualBtnDict不存在Run"}));
    EXPECT_FALSE(helper.ExitVirtualAxis("Horizontal"));
    EXPECT_FALSE(helper.ExitVirtualBtn("Run"));
}

// A different case or a trailing space makes a different name. The log stays empty because the
// axis and the button named "Run" live in separate tables.
TEST_F(InputHelperTest, NamesAreExactAndAxesAndButtonsAreSeparate) {
    helper.RegistVirtualAxis("Run");
    EXPECT_FALSE(helper.ExitVirtualBtn("Run"));
    helper.RegistVirtualBtn("Run");  // the same text as a button is no duplicate
    EXPECT_FALSE(helper.ExitVirtualAxis("run"));
    EXPECT_FALSE(helper.ExitVirtualAxis("Run "));
    EXPECT_TRUE(log.Lines().empty());  // existence tests never log
}

// The second registration must not replace the entry: a new one would read 0 for the axis and not
// held for the button.
TEST_F(InputHelperTest, RegisteringTwiceKeepsTheFirstEntry) {
    helper.RegistVirtualAxis("Horizontal");
    helper.SetVirtualAxisValue("Horizontal", 0.75f);
    helper.RegistVirtualBtn("Run");
    // Gives the press a stamp of 7, which the down check at the end still matches.
    GoToFrame(7);
    helper.SetVirtualBtnDown("Run");
    helper.RegistVirtualAxis("Horizontal");
    helper.RegistVirtualBtn("Run");
    EXPECT_FLOAT_EQ(helper.GetVirtualAxisValue("Horizontal"), 0.75f);
    EXPECT_TRUE(helper.GetVirtualBtn("Run"));
    EXPECT_TRUE(helper.GetVirtualBtnDown("Run"));
}

// The first set only creates the entry, at 0, and its value of 0.5 is lost. The same call works
// once the name is known and logs nothing more.
TEST_F(InputHelperTest, ASetOnAnUnknownAxisRegistersItAndIsDropped) {
    helper.SetVirtualAxisValue("Horizontal", 0.5f);
    EXPECT_EQ(log.Lines(), Lines{"virtualAxisDict不存在Horizontal"});
    EXPECT_TRUE(helper.ExitVirtualAxis("Horizontal"));
    EXPECT_EQ(helper.GetVirtualAxisValue("Horizontal"), 0);
    Frame();
    helper.SetVirtualAxisValue("Horizontal", 0.5f);
    EXPECT_EQ(helper.GetVirtualAxisValue("Horizontal"), 0.5f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Runs each setter on an unknown name. Callers have to register a name first if their first value
// or press is to count.
TEST_F(InputHelperTest, EverySetOnAnUnknownNameIsDropped) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the row gets its helper as a parameter and
        // captures nothing.
        void (*set)(InputHelper&);
        const char* line;
    };
    const Case cases[] = {
        {"positive", [](InputHelper& h) { h.SetVirtualAxisPositive("A"); }, "virtualAxisDict不存在A"},
        {"negative", [](InputHelper& h) { h.SetVirtualAxisNegative("A"); }, "virtualAxisDict不存在A"},
        {"zero", [](InputHelper& h) { h.SetVirtualAxisZero("A"); }, "virtualAxisDict不存在A"},
        {"down", [](InputHelper& h) { h.SetVirtualBtnDown("B"); }, "virtualBtnDict不存在B"},
        {"held", [](InputHelper& h) { h.SetVirtualBtn("B"); }, "virtualBtnDict不存在B"},
        {"up", [](InputHelper& h) { h.SetVirtualBtnUp("B"); }, "virtualBtnDict不存在B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs its own helper, as the row before has already registered the same name.
        InputHelper fresh;
        log.Clear();
        // Any frame other than 0 would do: fresh stamps are 0 and would match in frame 0, making
        // down and up read true.
        GoToFrame(3);
        c.set(fresh);
        EXPECT_EQ(log.Lines(), Lines{c.line});
        // Cleared again to show that the reads below find the entry and log nothing.
        log.Clear();
        // Tells the axis rows from the button rows. The existence test is suitable here because it
        // does not register the name.
        if (fresh.ExitVirtualAxis("A")) {
            EXPECT_EQ(fresh.GetVirtualAxisValue("A"), 0);
        } else {
            ASSERT_TRUE(fresh.ExitVirtualBtn("B"));
            EXPECT_FALSE(fresh.GetVirtualBtn("B"));
            EXPECT_FALSE(fresh.GetVirtualBtnDown("B"));
            EXPECT_FALSE(fresh.GetVirtualBtnUp("B"));
        }
        EXPECT_TRUE(log.Lines().empty());
    }
}

// Every call uses a name of its own, since a repeated name would be known by the second call. In
// frame 5 the zero stamps of the new buttons do not match, so they read as neither down nor up.
TEST_F(InputHelperTest, EveryGetOnAnUnknownNameRegistersItAndAnswersFromTheFreshEntry) {
    GoToFrame(5);
    EXPECT_EQ(helper.GetVirtualAxisValue("a"), 0);
    EXPECT_EQ(helper.GetVirtualAxisValueRaw("b"), 0);
    EXPECT_FALSE(helper.GetVirtualBtnDown("c"));
    EXPECT_FALSE(helper.GetVirtualBtn("d"));
    EXPECT_FALSE(helper.GetVirtualBtnUp("e"));
    EXPECT_EQ(log.Lines(), (Lines{"virtualAxisDict不存在a", "virtualAxisDict不存在b", "virtualBtnDict不存在c",
                                  "virtualBtnDict不存在d", "virtualBtnDict不存在e"}));
    for (const char* axis : {"a", "b"})
        EXPECT_TRUE(helper.ExitVirtualAxis(axis));
    for (const char* button : {"c", "d", "e"})
        EXPECT_TRUE(helper.ExitVirtualBtn(button));
}

TEST_F(InputHelperTest, AFreshButtonReadsDownAndUpOnlyInAFrameNumberedZero) {
    // Fresh stamps are 0; the first frame is 1, so they never match in a run.
    engine.Time().frameCount = 0;
    // This first read also registers the button. Its stamp of 0 equals the current frame number,
    // so it reads as just pressed without any press.
    EXPECT_TRUE(helper.GetVirtualBtnDown("Fresh"));
    EXPECT_TRUE(helper.GetVirtualBtnUp("Fresh"));
    engine.Time().frameCount = 1;
    EXPECT_FALSE(helper.GetVirtualBtnDown("Fresh"));
    EXPECT_FALSE(helper.GetVirtualBtnUp("Fresh"));
}

// The raw value is 1, 0 or -1 whatever the size: 3.5 gives 1 and -0.001 gives -1, while negative
// zero counts as zero. The plain value comes back exactly as it was set.
TEST_F(InputHelperTest, RawValueIsTheSignOfTheValue) {
    struct Case {
        float value;
        float raw;
    };
    const Case cases[] = {{0.2f, 1}, {-0.001f, -1}, {0, 0}, {-0.0f, 0}, {1, 1}, {-1, -1}, {3.5f, 1}};
    helper.RegistVirtualAxis("Horizontal");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        helper.SetVirtualAxisValue("Horizontal", c.value);
        EXPECT_EQ(helper.GetVirtualAxisValueRaw("Horizontal"), c.raw);
        EXPECT_EQ(helper.GetVirtualAxisValue("Horizontal"), c.value);  // unsmoothed, unclamped
    }
    helper.SetVirtualAxisPositive("Horizontal");
    EXPECT_EQ(helper.GetVirtualAxisValue("Horizontal"), 1);
    helper.SetVirtualAxisNegative("Horizontal");
    EXPECT_EQ(helper.GetVirtualAxisValue("Horizontal"), -1);
    helper.SetVirtualAxisZero("Horizontal");
    EXPECT_EQ(helper.GetVirtualAxisValue("Horizontal"), 0);
}

// Follows one button through numbered frames: pressed in 10, pressed again without effect in 12,
// and released in 15.
TEST_F(InputHelperTest, APressReadsDownForItsFrameOnlyAndHeldUntilReleased) {
    helper.RegistVirtualBtn("Run");
    Frames(9);
    // The counter stands at 1 before the first frame runs, so nine frames bring it to 10. The
    // frame numbers below depend on this.
    ASSERT_EQ(Time::frameCount(), 10);
    helper.SetVirtualBtnDown("Run");
    // Reading does not use up the press; every reader in the same frame gets the same answer.
    for (int read = 0; read < 3; ++read)
        EXPECT_TRUE(helper.GetVirtualBtnDown("Run"));
    EXPECT_TRUE(helper.GetVirtualBtn("Run"));
    EXPECT_FALSE(helper.GetVirtualBtnUp("Run"));
    Frame();  // frame 11
    EXPECT_FALSE(helper.GetVirtualBtnDown("Run"));
    EXPECT_TRUE(helper.GetVirtualBtn("Run"));
    Frame();  // frame 12: pressing again while held keeps the frame-10 stamp
    helper.SetVirtualBtn("Run");
    // Restamping here would make a held button look newly pressed in frame 12.
    helper.SetVirtualBtnDown("Run");
    EXPECT_FALSE(helper.GetVirtualBtnDown("Run"));
    Frames(3);  // frame 15
    helper.SetVirtualBtnUp("Run");
    EXPECT_TRUE(helper.GetVirtualBtnUp("Run"));
    EXPECT_FALSE(helper.GetVirtualBtn("Run"));
    Frame();  // frame 16: a release of a button that is not held renews nothing
    helper.SetVirtualBtnUp("Run");
    EXPECT_FALSE(helper.GetVirtualBtnUp("Run"));
    EXPECT_TRUE(log.Lines().empty());
}

// Press and release keep separate stamps, both 4 here, so a tap within one frame is still seen by
// a reader that runs after it.
TEST_F(InputHelperTest, PressAndReleaseInOneFrameReadDownAndUpButNotHeld) {
    helper.RegistVirtualBtn("Jump");
    GoToFrame(4);
    helper.SetVirtualBtnDown("Jump");
    helper.SetVirtualBtnUp("Jump");
    EXPECT_TRUE(helper.GetVirtualBtnDown("Jump"));
    EXPECT_TRUE(helper.GetVirtualBtnUp("Jump"));
    EXPECT_FALSE(helper.GetVirtualBtn("Jump"));
}

// Turning input off acts like letting everything go: a held button gets a release stamp of the
// current frame and axes return to 0. Otherwise a button held at that moment would stay held.
TEST_F(InputHelperTest, DisablingInputReleasesHeldButtonsAndZeroesAxes) {
    helper.RegistVirtualAxis("Horizontal");
    helper.RegistVirtualBtn("Held");
    helper.RegistVirtualBtn("Idle");
    GoToFrame(2);
    helper.SetVirtualAxisValue("Horizontal", -0.4f);
    helper.SetVirtualBtnDown("Held");
    helper.SetVirtualBtnDown("Idle");
    helper.SetVirtualBtnUp("Idle");  // released in frame 2
    helper.SetEnableInput(true);
    EXPECT_TRUE(helper.EnableInput());
    EXPECT_EQ(helper.GetVirtualAxisValue("Horizontal"), -0.4f);  // enabling changes nothing else
    EXPECT_TRUE(helper.GetVirtualBtn("Held"));

    GoToFrame(6);
    helper.SetEnableInput(false);
    EXPECT_FALSE(helper.EnableInput());
    EXPECT_EQ(helper.GetVirtualAxisValue("Horizontal"), 0);
    EXPECT_FALSE(helper.GetVirtualBtn("Held"));
    EXPECT_TRUE(helper.GetVirtualBtnUp("Held"));
    EXPECT_FALSE(helper.GetVirtualBtnUp("Idle"));  // a button that was not held keeps its stamp
    // Going back to frame 2 shows that the idle button still carries its old release stamp.
    GoToFrame(2);
    EXPECT_TRUE(helper.GetVirtualBtnUp("Idle"));
}

// The enabled flag starts out false and is not consulted by the setters and getters. Code that
// wants to ignore input while it is off has to ask EnableInput itself.
TEST_F(InputHelperTest, SetsAndGetsWorkWhateverInputIsEnabled) {
    ASSERT_FALSE(helper.EnableInput());
    helper.RegistVirtualBtn("Run");
    GoToFrame(3);
    helper.SetVirtualBtnDown("Run");
    EXPECT_TRUE(helper.GetVirtualBtnDown("Run"));
}

// Two to the twenty-fourth is 16,777,216, the point up to which a single-precision float holds
// every whole number. The two frames on either side of the last step must still be told apart.
TEST_F(InputHelperTest, FrameStampsAreExactUpToTwoToTheTwentyFourth) {
    helper.RegistVirtualBtn("Run");
    GoToFrame(16'777'215);
    helper.SetVirtualBtnDown("Run");
    GoToFrame(16'777'216);
    EXPECT_FALSE(helper.GetVirtualBtnDown("Run"));
    helper.SetVirtualBtnUp("Run");
    EXPECT_TRUE(helper.GetVirtualBtnUp("Run"));
    // One frame back, the release stamp must not match, so the two numbers were not rounded
    // together.
    GoToFrame(16'777'215);
    EXPECT_FALSE(helper.GetVirtualBtnUp("Run"));
}

}  // namespace
}  // namespace tumble
