/*
 * Feeds the input driver timed JSON scripts and direct calls, steps the engine frame by frame, and
 * checks what the touchscreen, gamepad, pointer feed and polling reads then report. Events wait in
 * the driver's queue until a frame's time reaches theirs, so a test queues first, calls Frame(),
 * and reads afterwards. The parse tests at the end work without the fixture and check that a bad
 * script is refused with its source and place, and that it leaves the queue empty.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fmt/format.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/engine/engine.h"
#include "platform/input/gamepad.h"
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/input/pointer_feed.h"
#include "platform/input/touchscreen.h"
#include "support/engine_fixture.h"
#include "support/recorder.h"

namespace tumble {
namespace {

// One eighth is exact in binary, so frame times add up without rounding: 0.125, 0.25, 0.375. An
// event at 0.25 is therefore reached by exactly the second frame.
constexpr float kDt = 0.125f;

struct InputScript : testing::EngineFixture {
    InputScript() : EngineFixture({}, kDt) {}

    InputDriver& driver = Driver();
};

// Flattens the samples into one string in feed order, so a whole frame compares at once and a
// wrong order shows up in the failure text.
std::string Describe(const std::vector<PointerSample>& samples) {
    std::string text;
    for (const PointerSample& s : samples)
        text += fmt::format("[{} ({}, {}) {}]", s.pointerId, s.position.x, s.position.y,
                            s.pressed ? "down" : "up");
    return text;
}

TEST_F(InputScript, ScriptedEventsApplyInTheFirstFrameWhoseTimeReachesThem) {
    // The keyUp is listed before the keyDown but has the later time, so this passes only if events
    // apply by time and not by place in the list. The click at 0.3 falls between two frames and
    // waits for the one at 0.375.
    driver.LoadScript(R"([
        {"time": 0.25, "event": "keyUp", "key": "W"},
        {"time": 0.125, "event": "keyDown", "key": "W"},
        {"time": 0.3, "event": "keyDown", "key": "Mouse0"}
    ])");
    EXPECT_EQ(driver.PendingEventCount(), 3u);
    Frame();  // t = 0.125
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    Frame();  // t = 0.25
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();  // t = 0.375
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(driver.PendingEventCount(), 0u);
}

TEST_F(InputScript, TouchesGoThroughTheirPhasesWithDeltasSinceTheLastFrame) {
    // The touchscreen does not exist for readers until its first touch arrives, and the touch
    // count still has to read 0 then.
    EXPECT_EQ(Touchscreen::current(), nullptr);
    EXPECT_EQ(Input::touchCount(), 0);
    // With frames at multiples of 0.125, the event at 0.1 lands in frame 1, those at 0.2 in frame
    // 2 and the one at 0.45 in frame 4. Both moves fall into frame 2, so the delta spans them:
    // (130, 60) minus (100, 50) is (30, 10).
    driver.LoadScript(R"([
        {"time": 0.1, "event": "touchDown", "finger": 0, "position": [100, 50]},
        {"time": 0.2, "event": "touchMove", "finger": 0, "position": [110, 50]},
        {"time": 0.2, "event": "touchMove", "finger": 0, "position": [130, 60]},
        {"time": 0.2, "event": "touchDown", "finger": 1, "position": [500, 500]},
        {"time": 0.45, "event": "touchUp", "finger": 0}
    ])");
    struct Expected {
        std::vector<TouchPhase> phases;
        Vector2 firstDelta;
    };
    // One row per frame. Nothing happens in frame 3, so both touches turn Stationary. A lifted
    // finger stays listed as Ended for frame 4 and is gone in frame 5, which moves finger 1 to
    // index 0.
    const Expected frames[] = {
        {{TouchPhase::Began}, {0, 0}},
        {{TouchPhase::Moved, TouchPhase::Began}, {30, 10}},
        {{TouchPhase::Stationary, TouchPhase::Stationary}, {0, 0}},
        {{TouchPhase::Ended, TouchPhase::Stationary}, {0, 0}},
        {{TouchPhase::Stationary}, {0, 0}},
    };
    int32_t firstId = 0;
    for (size_t f = 0; f < std::size(frames); ++f) {
        Frame();
        SCOPED_TRACE(::testing::Message() << "frame " << f + 1);
        ASSERT_NE(Touchscreen::current(), nullptr);
        const std::vector<Touch>& touches = Touchscreen::current()->touches();
        // Must stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(touches.size(), frames[f].phases.size());
        for (size_t i = 0; i < touches.size(); ++i)
            EXPECT_EQ(touches[i].phase, frames[f].phases[i]);
        EXPECT_EQ(touches[0].deltaPosition, frames[f].firstDelta);
        if (f == 0) firstId = touches[0].touchId;
        // Index 0 holds finger 0 in the first four frames. In the fifth it holds finger 1, whose
        // id belongs to another contact.
        if (f < 4) {
            EXPECT_EQ(touches[0].touchId, firstId);  // the handle stays while the contact lasts
        }
        EXPECT_EQ(Input::touchCount(), static_cast<int32_t>(touches.size()));
    }
    // GetTouch takes a place in the current list, not a finger number: finger 1 is now at index 0,
    // and index 1 is past the end.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(500, 500));
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST_F(InputScript, TouchesAndTheHeldMouseFeedThePointerFeedForTheFrameOnly) {
    PointerFeed& feed = engine.Module<PointerFeed>();
    std::vector<std::string> seenInFrame;
    auto* probe = SceneNode::Create("reader")->AddComponent<testing::Probe>();
    // The feed is emptied when the frame ends, so the samples have to be copied out from inside
    // the frame.
    probe->onFrame = [&](testing::Probe&) { seenInFrame.push_back(Describe(feed.Samples())); };
    // Events that share a time keep their script order, and the expected text depends on it. In
    // frame 2 the move to (5, 5) comes before the press and sends nothing, while the move to (8,
    // 9) follows it and counts as a drag. In frame 3 the button is released before the move to
    // (50, 50), so the pointer lifts at (8, 9).
    driver.LoadScript(R"([
        {"time": 0.1, "event": "touchDown", "finger": 0, "position": [10, 20]},
        {"time": 0.1, "event": "touchUp", "finger": 0},
        {"time": 0.2, "event": "mouseMove", "position": [5, 5]},
        {"time": 0.2, "event": "mouseDown", "button": 0, "position": [6, 6]},
        {"time": 0.2, "event": "mouseMove", "position": [8, 9]},
        {"time": 0.2, "event": "mouseDown", "button": 1},
        {"time": 0.3, "event": "mouseUp", "button": 0},
        {"time": 0.3, "event": "mouseMove", "position": [50, 50]}
    ])");
    Frame();
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(seenInFrame, (std::vector<std::string>{
                               "[0 (10, 20) down][0 (10, 20) up]",  // a tap: both in one frame
                               "[-1 (6, 6) down][-1 (8, 9) down]",  // hover and the right button send nothing
                               "[-1 (8, 9) up]",
                               "",
                           }));
    EXPECT_TRUE(feed.Samples().empty());  // cleared at the end of the frame
}

TEST_F(InputScript, AGamepadIsAbsentUntilItsFirstStateAndNeutralStatesRelease) {
    EXPECT_EQ(Gamepad::current(), nullptr);
    driver.LoadScript(R"([
        {"time": 0.1, "event": "gamepad", "buttons": ["South", "RightShoulder"], "leftStick": [0, 1],
         "rightTrigger": 0.8}
    ])");
    Frame();
    Gamepad* pad = Gamepad::current();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->buttonSouth().wasPressedThisFrame());
    EXPECT_TRUE(pad->rightShoulder().isPressed());
    EXPECT_TRUE(pad->rightTrigger().isPressed());
    EXPECT_EQ(pad->leftStick().ReadValue(), Vector2(0, 1));
    EXPECT_TRUE(pad->state().HasButton(GamepadButton::South));

    // A state event replaces the whole pad state, so a default state lets go of every button,
    // stick and trigger at once and produces the release edges.
    pad->QueueStateEvent(GamepadState{});
    EXPECT_TRUE(pad->buttonSouth().isPressed());  // queued, not applied yet
    // Taken before the frame runs, because lastUpdateTime is expected to hold the time the state
    // was queued and not that of the frame that applied it.
    double stamp = Time::unscaledTime();
    Frame();
    EXPECT_EQ(pad->state(), GamepadState{});
    EXPECT_EQ(pad->state().buttons, 0u);
    EXPECT_TRUE(pad->buttonSouth().wasReleasedThisFrame());
    EXPECT_EQ(pad->leftStick().ReadValue(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(pad->rightTrigger().ReadValue(), 0);
    EXPECT_DOUBLE_EQ(pad->lastUpdateTime(), stamp);
}

TEST_F(InputScript, DisconnectingTheTouchscreenCancelsItsTouchesAndLiftsTheirPointers) {
    std::string samples;
    auto* probe = SceneNode::Create("reader")->AddComponent<testing::Probe>();
    probe->onFrame = [&](testing::Probe&) { samples = Describe(engine.Module<PointerFeed>().Samples()); };
    driver.TouchDown(2, {40, 40});
    Frame();
    // Takes effect in the next frame, which cancels the touch and sends an up sample at its last
    // position, so no pointer stays pressed.
    driver.Disconnect(InputDeviceKind::Touchscreen);
    Frame();
    EXPECT_EQ(Touchscreen::current(), nullptr);
    // Read through the driver, since current() is already null for a disconnected device.
    EXPECT_EQ(driver.touchscreen().touches().at(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(samples, "[2 (40, 40) up]");
}

TEST_F(InputScript, DirectTouchesRefuseFingersOutsideTheRangeScriptsAllow) {
    // The first values outside the valid range on either side. A refused call must throw before it
    // queues anything, which the count of 0 below confirms, and kMaxFingers - 1 is the last finger
    // accepted.
    for (int32_t finger : {-1, kMaxFingers}) {
        EXPECT_THROW(driver.TouchDown(finger, {1, 1}), std::invalid_argument) << finger;
        EXPECT_THROW(driver.TouchMove(finger, {1, 1}), std::invalid_argument) << finger;
        EXPECT_THROW(driver.TouchUp(finger), std::invalid_argument) << finger;
        EXPECT_THROW(driver.TouchCancel(finger), std::invalid_argument) << finger;
    }
    EXPECT_EQ(driver.PendingEventCount(), 0u);
    driver.TouchDown(kMaxFingers - 1, {1, 1});
    EXPECT_EQ(driver.PendingEventCount(), 1u);
}

TEST_F(InputScript, AScriptFileLoadsLikeItsText) {
    // The process id keeps test processes that run at the same time from writing to each other's
    // file.
    auto file = std::filesystem::temp_directory_path() / fmt::format("tumble-input-{}.json", ::getpid());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // driver opens the file.
    std::ofstream(file) << R"([{"time": 0, "event": "keyDown", "key": "Space"}])";
    driver.LoadScriptFile(file);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // With the file gone, the same path now covers the failure to open it.
    std::filesystem::remove(file);
    EXPECT_THROW(driver.LoadScriptFile(file), ContentError);
}

TEST(InputScriptParse, BadScriptsNameTheSourceAndThePlace) {
    struct Case {
        const char* json;
        const char* location;
        const char* message;
    };
    // The location is a path into the JSON: "/0/time" is the time of the first event, and a
    // missing member is reported at its event, "/0". The number cases fail at different stages:
    // 1e400 is too big for a double and stops the parser, 1e39 fits a double but not a float, and
    // 1e19 is read as a floating-point number and so is no integer.
    const Case cases[] = {
        {R"({"time": 0})", "", "expected an array of events, found an object"},
        {R"([{"event": "keyDown", "key": "W"}])", "/0", "an event needs a \"time\""},
        {R"([{"time": -1, "event": "keyDown", "key": "W"}])", "/0/time", "expected a time of 0 or more"},
        {R"([{"time": 0, "event": "jump"}])", "/0/event", "unknown event kind \"jump\""},
        {R"([{"time": 0, "event": "keyDown", "key": "W", "finger": 1}])", "/0/finger",
         "a keyDown event has no member \"finger\""},
        {R"([{"time": 0, "event": "keyDown"}])", "/0", "a keyDown event needs \"key\""},
        {R"([{"time": 0, "event": "keyUp", "key": "None"}])", "/0/key", "expected a key"},
        {R"([{"time": 0, "event": "mouseDown", "button": 3}])", "/0/button",
         "expected a mouse button 0, 1 or 2"},
        {R"([{"time": 0, "event": "touchDown", "finger": 10, "position": [0, 0]}])", "/0/finger",
         "expected a finger from 0 to 9"},
        {R"([{"time": 1e400, "event": "keyDown", "key": "W"}])", "/0/time",
         "is not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e400')"},
        {R"([{"time": 0, "event": "gamepad", "leftTrigger": 1e39}])", "/0/leftTrigger",
         "the number 1e+39 is out of the range of a float"},
        {R"([{"time": 0, "event": "mouseDown", "button": 18446744073709551615}])", "/0/button",
         "integer 18446744073709551615 is out of range"},
        {R"([{"time": 0, "event": "touchUp", "finger": 1e19}])", "/0/finger",
         "expected an integer, found a number"},
        {R"([{"time": 0, "event": "scroll", "delta": [[0], 1]}])", "/0/delta/0",
         "expected a number, found an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ParseInputScript(c.json, "scripts/walk");
            // Reached only when parsing returns normally; without it a script that is wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "scripts/walk");
            EXPECT_EQ(e.Location(), c.location);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    EXPECT_THROW(ParseInputScript("[{", "scripts/broken"), ContentError);
}

TEST(InputScriptParse, AFailingScriptQueuesNothing) {
    Engine engine;
    InputDriver& driver = engine.Module<InputDriver>();
    // The first event is valid and the second lacks its kind. The empty queue shows that no event
    // is queued until the whole script has parsed.
    EXPECT_THROW(driver.LoadScript(R"([{"time": 0, "event": "keyDown", "key": "W"}, {"time": 0}])"),
                 ContentError);
    EXPECT_EQ(driver.PendingEventCount(), 0u);
}

}  // namespace
}  // namespace tumble
