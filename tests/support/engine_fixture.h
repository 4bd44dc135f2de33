#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/input/input_driver.h"
#include "platform/input/key_code.h"
#include "platform/input/pointer_feed.h"
#include "platform/log/log.h"

namespace tumble::testing {

// The settings of an engine that reads the demo content under content/.
inline EngineSettings ContentSettings() {
    return EngineSettings{.contentRoot = TUMBLE_TEST_CONTENT_DIR};
}

// A case that owns one engine and drives it like a headless run: every frame is `step` seconds, input goes
// through the input driver (a finger or the keyboard) or straight into the pointer feed, and `log` holds
// every line written since the engine was made. A case whose assertions depend on another time step says so
// by passing it; the default is one physics step a frame.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    explicit EngineFixture(EngineSettings settings = {}, float frameStep = kStep)
        : engine(std::move(settings)), step(frameStep) {}

    void Frame() { engine.Frame(step); }
    void Frames(int32_t count) { engine.RunFrames(count, step); }
    // Runs frames until `condition` holds after one, at most `maxFrames`; returns how many ran. When it never
    // holds the case fails at the caller's line and the answer is -1.
    template <typename Condition>
    // Careful: the builtins, not std::source_location, which clang 14 cannot build from g++ 12's library.
    int32_t FramesUntil(Condition condition, int32_t maxFrames = 100, const char* file = __builtin_FILE(),
                        int line = __builtin_LINE()) {
        for (int32_t frame = 1; frame <= maxFrames; ++frame) {
            Frame();
            if (condition()) return frame;
        }
        ADD_FAILURE_AT(file, line) << "the condition did not hold within " << maxFrames << " frames";
        return -1;
    }

    // The input driver, made on first use (make it before the first frame if a case needs it from then on).
    InputDriver& Driver() { return engine.Module<InputDriver>(); }
    // A finger touching, moving and lifting, applied at the next frame's input step.
    void Down(Vector2 at, int32_t finger = 0) { Driver().TouchDown(finger, at); }
    void Move(Vector2 to, int32_t finger = 0) { Driver().TouchMove(finger, to); }
    void Up(int32_t finger = 0) { Driver().TouchUp(finger); }
    // A finger pressed and lifted at one screen point within the next frame, which this runs.
    void Tap(Vector2 at, int32_t finger = 0) {
        Down(at, finger);
        Up(finger);
        Frame();
    }
    // Keys, applied at the next frame's input step.
    void KeyDown(KeyCode key) { Driver().PressKey(key); }
    void KeyUp(KeyCode key) { Driver().ReleaseKey(key); }
    // The next frame's pointer samples, given directly to the UI event system without the input driver.
    PointerFeed& Feed() { return engine.Module<PointerFeed>(); }

    Engine engine;
    LogCapture log;
    const float step;
};

}  // namespace tumble::testing
