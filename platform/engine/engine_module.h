#pragma once

namespace tumble {

class Scene;

// A runtime subsystem that takes part in the frame (input, UI events, physics, animation). The engine owns
// its modules and calls them in the order they were added, each at its own step of the frame.
class EngineModule {
public:
    virtual ~EngineModule() = default;

    virtual void ReadInput() {}                     // step 1: sample devices
    virtual void DispatchPointerEvents() {}         // step 1: UI pointer events, after input
    virtual void StepPhysics(float /*fixedDt*/) {}  // step 2: after the OnPhysicsStep hooks of a step
    virtual void Animate(float /*deltaTime*/) {}    // step 5: animators, their events and behaviours
    virtual void EndFrame() {}                      // step 7: before deferred destroys
};

}  // namespace tumble
