/*
 * Reads and sets the TimeState of the current engine, narrowing its doubles to float except in
 * timeAsDouble.
 */
#include "platform/engine/time.h"

#include "platform/engine/engine.h"

namespace tumble {

namespace {
TimeState& Now() {
    return Engine::Current().Time();
}
}  // namespace

float Time::time() {
    return static_cast<float>(Now().time);
}
double Time::timeAsDouble() {
    return Now().time;
}
float Time::deltaTime() {
    const TimeState& t = Now();
    // Hooks can use one call in both places: by default it gives 0.02 inside a physics step and
    // the frame's scaled duration outside.
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(Now().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Now().unscaledDeltaTime);
}
float Time::timeScale() {
    return static_cast<float>(Now().timeScale);
}
void Time::SetTimeScale(float scale) {
    // Zero is accepted and halts scaled time; NaN fails the comparison and is refused.
    if (scale >= 0) Now().timeScale = scale;
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Now().fixedDeltaTime);
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero is refused here, unlike for the scale.
    if (seconds > 0) Now().fixedDeltaTime = seconds;
}
int32_t Time::frameCount() {
    return Now().frameCount;
}
int32_t Time::fixedStepsThisFrame() {
    return Now().fixedStepsThisFrame;
}
bool Time::inFixedTimeStep() {
    return Now().inFixedStep;
}

}  // namespace tumble
