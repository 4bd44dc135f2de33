#pragma once

#include <cstdint>

namespace tumble {

// The engine's clocks for one run. Game time is scaled by timeScale and stands still at 0; a frame's delta
// is capped at maximumDeltaTime so a stall never turns into a burst of physics steps.
struct TimeState {
    double time = 0;       // scaled seconds since start
    double deltaTime = 0;  // scaled duration of the current frame
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    double fixedDeltaTime = 0.02;  // physics step, in scaled time
    double maximumDeltaTime = 1.0 / 3.0;
    double fixedAccumulator = 0;
    int32_t frameCount = 1;  // the first frame is frame 1; it advances at the end of each frame
    int32_t fixedStepsThisFrame = 0;
    bool inFixedStep = false;
    bool inFrame = false;  // between frames, frameCount names the frame to come
};

// Static view of the current engine's time. Inside a physics step, deltaTime() is the fixed step.
class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are refused (kept at the old value)
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static int32_t frameCount();
    static int32_t fixedStepsThisFrame();  // physics steps run so far in the current frame
    static bool inFixedTimeStep();
};

}  // namespace tumble
