/*
 * Checks the polling side of input: keys, mouse buttons, named buttons and axes, read after the
 * driver has been told of presses, releases and moves. Driver calls only queue events; the input
 * step of the next Frame() applies them and works out the down and up edges, which last until the
 * following step. Most tests therefore alternate between driver calls, Frame() and reads. The last
 * one also disconnects and reconnects devices.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/gamepad.h"
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"
#include "support/recorder.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;
constexpr float kDt = 0.125f;  // exact in binary, so script times land in predictable frames

struct LegacyInput : testing::EngineFixture {
    LegacyInput() : EngineFixture({}, kDt) {}

    InputDriver& driver = Driver();
};

TEST_F(LegacyInput, KeyEdgesLastTheWholeFrameForEveryReaderAndAreGoneTheNext) {
    std::vector<std::string> seen;
    // Puts all three reads of the key into one entry, so an edge that is missing or lasts too long
    // shows up next to the place where it was read.
    auto record = [&](const char* where) {
        seen.push_back(fmt::format("{}:{}{}{}", where, Input::GetKeyDown(KeyCode::K) ? "down " : "",
                                   Input::GetKey(KeyCode::K) ? "held " : "",
                                   Input::GetKeyUp(KeyCode::K) ? "up" : ""));
    };
    auto* probe = SceneNode::Create("reader")->AddComponent<testing::Probe>();
    probe->onFrame = [&](testing::Probe&) { record("frame"); };
    probe->onAfterFrame = [&](testing::Probe&) { record("after"); };

    driver.PressKey(KeyCode::K);
    Frame();
    // Outside any frame the edge is still visible, because it is cleared by the next input step
    // and not at the end of the frame.
    record("between");
    Frame();
    driver.ReleaseKey(KeyCode::K);
    Frame();
    Frame();
    EXPECT_EQ(seen, (Lines{"frame:down held ", "after:down held ", "between:down held ", "frame:held ",
                           "after:held ", "frame:up", "after:up", "frame:", "after:"}));
}

TEST_F(LegacyInput, ATapWithinOneFrameReadsDownAndUpButNotHeld) {
    driver.PressKey(KeyCode::E);
    driver.ReleaseKey(KeyCode::E);
    driver.PressMouseButton(0);
    driver.ReleaseMouseButton(0);
    // Both events of each pair are applied in this one step, so both edges are set while the final
    // state is up. That is why anyKeyDown is true and anyKey false.
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(LegacyInput, AnEventQueuedDuringAFrameTakesEffectAtTheNextInputStep) {
    auto* probe = SceneNode::Create("presser")->AddComponent<testing::Probe>();
    probe->onFrame = [&](testing::Probe&) {
        // Queues the press from inside the first frame, after that frame's input step has run, so
        // only the second frame can see it.
        if (Time::frameCount() == 1) driver.PressKey(KeyCode::L);
    };
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::L));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::L));
}

TEST_F(LegacyInput, RawAxesReadMinusOneZeroOrOneFromTheirKeys) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel to 0, the letter keys and arrows drive the same axes, and the two axes
    // do not affect each other.
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::A, KeyCode::D}, 0, 0},
        {{KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::RightArrow, KeyCode::W}, 1, 1},
        {{KeyCode::S}, 0, -1},
        {{KeyCode::DownArrow, KeyCode::UpArrow}, 0, 0},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held)
            driver.PressKey(k);
        Frame();
        SCOPED_TRACE(::testing::Message() << "held " << c.held.size() << " keys, first "
                                          << (c.held.empty() ? "none" : EnumName(c.held[0])));
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
        for (KeyCode k : c.held)
            driver.ReleaseKey(k);
        // This extra frame applies the releases, so the next case starts with no key held.
        Frame();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    }
}

TEST_F(LegacyInput, SmoothedAxisFollowsAtItsSensitivityAndSnapsOnReversal) {
    Time::SetTimeScale(0);  // smoothing runs on unscaled time: menus read axes while the game is paused
    driver.PressKey(KeyCode::D);
    Frame();
    // The axis moves 3 units per second: one frame gives 0.375, two give 0.75, and the third would
    // reach 1.125 but stops at the raw value 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 3 * kDt);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);  // capped at the raw value
    // Both events land in the same frame, so the axis reverses straight from 1 to -1. Without the
    // snap to 0 it would read 1 - 0.375 = 0.625.
    driver.ReleaseKey(KeyCode::D);
    driver.PressKey(KeyCode::A);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -3 * kDt);  // snapped to 0 first, then moved
    driver.ReleaseKey(KeyCode::A);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);  // gravity 3 brings 0.375 back to 0
}

TEST_F(LegacyInput, MouseAxesReadTheFramesMovementScaledAndTheScrollWheel) {
    // Sets a known starting position in a frame of its own, so that the next frame measures
    // movement from (100, 100).
    driver.MoveMouse({100, 100});
    Frame();
    driver.MoveMouse({120, 90});
    driver.MoveMouse({130, 80});
    driver.ScrollMouse({0, -2});
    Frame();
    // Movement adds up over the frame's moves: 130 - 100 = 30 across and 80 - 100 = -20 down. The
    // wheel is not scaled by the mouse sensitivity.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 30 * InputDriver::kMouseAxisSensitivity);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -20 * InputDriver::kMouseAxisSensitivity);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -2);
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 80, 0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -2));
    Frame();
    // Movement and scroll belong to a single frame and fall back to 0, while the position stays.
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 80, 0));
}

TEST_F(LegacyInput, NamedButtonsAndMouseButtonsHaveHeldDownAndUp) {
    driver.PressKey(KeyCode::Space);
    driver.PressMouseButton(1);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // Mouse buttons can also be read as key codes, button 1 being Mouse1.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_TRUE(Input::GetButton("Fire2"));  // mouse right drives it too
    EXPECT_TRUE(Input::anyKey());
    Frame();
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::anyKeyDown());
    driver.ReleaseKey(KeyCode::Space);
    driver.ReleaseMouseButton(1);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(LegacyInput, RepeatedPressesAndStrayReleasesMakeNoExtraEdges) {
    // The key was never down, so releasing it must not make an up edge. Likewise, the second press
    // further down must not make a new down edge while the key is held.
    driver.ReleaseKey(KeyCode::H);
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::H));
    driver.PressKey(KeyCode::H);
    Frame();
    driver.PressKey(KeyCode::H);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::H));
    EXPECT_TRUE(Input::GetKey(KeyCode::H));
}

TEST_F(LegacyInput, UnknownNamesAndMouseButtonsAreLoggedAndReadNothing) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Sideways"), 0);
    EXPECT_EQ(Input::GetAxisRaw("Sideways"), 0);
    EXPECT_FALSE(Input::GetButton("Dance"));
    EXPECT_FALSE(Input::GetMouseButton(3));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    // Each bad read logs its own line, even when the name repeats. Reading KeyCode::None returns
    // false without logging, so it adds no line here.
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (Lines{"Unknown input axis \"Sideways\"", "Unknown input axis \"Sideways\"",
                     "Unknown input button \"Dance\"", "Invalid mouse button 3", "Invalid mouse button -1"}));
}

TEST_F(LegacyInput, DisconnectingADeviceReleasesWhatIsHeldWithTheEdgesAndIgnoresItUntilItReturns) {
    // Wraps each device's calls in functions, so that one loop can take the keyboard, mouse and
    // gamepad through the same steps.
    struct Case {
        InputDeviceKind device;
        std::function<void()> press;
        std::function<bool()> held, wentUp;
        std::function<const InputDevice*()> current;
    };
    // The gamepad is read through the driver because Gamepad::current() is null once it is
    // disconnected, and its release edge must still be readable then.
    const Case cases[] = {
        {InputDeviceKind::Keyboard, [&] { driver.PressKey(KeyCode::LeftShift); },
         [] { return Input::GetKey(KeyCode::LeftShift); }, [] { return Input::GetKeyUp(KeyCode::LeftShift); },
         [] { return static_cast<const InputDevice*>(Keyboard::current()); }},
        {InputDeviceKind::Mouse, [&] { driver.PressMouseButton(2); }, [] { return Input::GetMouseButton(2); },
         [] { return Input::GetMouseButtonUp(2); },
         [] { return static_cast<const InputDevice*>(Mouse::current()); }},
        {InputDeviceKind::Gamepad,
         [&] { driver.QueueGamepadState(GamepadState{}.WithButton(GamepadButton::West)); },
         [&] { return driver.gamepad().buttonWest().isPressed(); },
         [&] { return driver.gamepad().buttonWest().wasReleasedThisFrame(); },
         [] { return static_cast<const InputDevice*>(Gamepad::current()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.device));
        c.press();
        Frame();
        ASSERT_TRUE(c.held());
        EXPECT_NE(c.current(), nullptr);
        driver.Disconnect(c.device);
        // The disconnect acts like a release: this frame carries the up edge, and the device is no
        // longer current.
        Frame();
        EXPECT_TRUE(c.wentUp());
        EXPECT_FALSE(c.held());
        EXPECT_EQ(c.current(), nullptr);
        if (c.device != InputDeviceKind::Gamepad) {  // a gamepad state reconnects its pad
            // Input from a disconnected device must be dropped, not kept until it returns.
            c.press();
            Frame();
            EXPECT_FALSE(c.held());
        }
        driver.Connect(c.device);
        Frame();
        EXPECT_NE(c.current(), nullptr);
    }
}

}  // namespace
}  // namespace tumble
