#pragma once

namespace tumble {

class Animator;
struct AnimatorStateInfo;

// Code attached to a state of a controller by class name in content:
//   "behaviours": [ { "type": "OnUIOpen", ...its registered fields } ]
// Register a derived class with TUMBLE_REGISTER(Name) { t.Base<StateMachineBehaviour>(); }. The controller
// keeps the authored instance; every animator playing the controller gets its own copy (made through the
// class's registry entry, registered fields copied), so a behaviour may keep per-animator state.
//
// Calls, all from the animation step of the frame (see Animator):
//   OnStateEnter  at the first animation update after the state became current (by Play, a transition or an
//                 automatic exit), after the left state's OnStateExit;
//   OnStateUpdate at every animation update while the state is current, after its events and sprite keys;
//   OnStateExit   when a state whose OnStateEnter ran is left, right before the next state's OnStateEnter.
// A state left while its node deactivates gets no OnStateExit.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

}  // namespace tumble
