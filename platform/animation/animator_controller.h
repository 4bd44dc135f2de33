#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/detail/content_checks.h"
#include "platform/animation/state_machine_behaviour.h"
#include "platform/content/asset.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/enum_traits.h"

namespace tumble {

enum class AnimatorParameterType : int32_t { Bool = 0, Int = 1, Float = 2, Trigger = 3 };
TUMBLE_ENUM(AnimatorParameterType, Bool, Int, Float, Trigger)

// A named value transitions test. Content: { "name": "Counter", "kind": "Int", "default": 2 }; the default
// is optional (false / 0 / 0.0; a trigger always starts unset).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType kind = AnimatorParameterType::Bool;
    Json defaultValue;  // content "default": true/false for Bool, a whole number for Int, a number for Float

    bool DefaultBool() const;
    int32_t DefaultInt() const;
    float DefaultFloat() const;
};

// How a condition tests its parameter: True / False for bools and triggers (a trigger tests True: "is
// set"), the comparisons with `threshold` for ints and floats.
enum class AnimatorConditionMode : int32_t {
    True = 0,
    False = 1,
    Greater = 2,
    Less = 3,
    Equals = 4,
    NotEquals = 5
};
TUMBLE_ENUM(AnimatorConditionMode, True, False, Greater, Less, Equals, NotEquals)

// Content: { "parameter": "Counter", "mode": "Equals", "threshold": 2 }; "mode" defaults to True, so a
// trigger or bool condition is just { "parameter": "Parry" }.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    float threshold = 0;
};

// A change of state taken when all its conditions hold and, with an exit time, once the current state's
// normalized time has reached `exitTime`. It needs a condition or an exit time. Transitions are immediate
// (no blending). Taking one resets the triggers among its conditions. Content:
//   { "to": "Attack", "conditions": [ ... ], "hasExitTime": false, "exitTime": 1 }
struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalized time of the state being left
    bool canTransitionToSelf = false;  // any-state transitions: whether it may restart the current state
};

// A state: the clip it plays, how long it lasts, whether it loops, how fast its time runs, the behaviours
// that run on entering and leaving it, and where it goes. A state with `next` leaves for it by itself in
// the animation update in which its time reaches its length (after its last events), so it cannot loop.
// Content:
//   { "name": "OnHide", "clip": { "asset": "Anim/Window/Hide" }, "length": 0.25, "loop": false, "speed": 1,
//     "next": "Empty", "behaviours": [ { "type": "OnUIClose" } ], "transitions": [ ... ] }
struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;  // may be empty: a timed state with no events or keys
    float length = -1;        // seconds at speed 1; negative: the clip's length (0 without a clip)
    bool loop = false;
    float speed = 1;   // 0 or more
    std::string next;  // the automatic exit; empty: none
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    std::vector<AnimatorTransition> transitions;  // from this state, tried in order

    AnimatorState() = default;
    // Careful: the behaviours make a state move-only; saying so keeps the record codec off copy assignment.
    AnimatorState(AnimatorState&&) = default;
    AnimatorState& operator=(AnimatorState&&) = default;
    AnimatorState(const AnimatorState&) = delete;
    AnimatorState& operator=(const AnimatorState&) = delete;

    float Length() const;
};

// The state machine an Animator plays: parameters, states with their transitions, transitions from any
// state (tried before the current state's own), and the state to start in. A data asset, read-only once an
// animator plays it. Content (one file, clips by asset path):
//   { "type": "AnimatorController",
//     "parameters": [ { "name": "Active", "kind": "Bool" }, { "name": "Parry", "kind": "Trigger" } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "loop": true,
//                   "transitions": [ { "to": "Attack", "conditions": [ { "parameter": "Active" } ] } ] },
//                 { "name": "Attack", "clip": { "asset": "Anim/Sword/Attack" }, "next": "Idle" } ],
//     "anyStateTransitions": [ { "to": "Parry", "conditions": [ { "parameter": "Parry" } ] } ] }
// Every name that refers to a state or a parameter is checked when the asset loads: a bad one is a loading
// error naming the file and the place, e.g. "/states/0/transitions/0/to": "no state is named 'Atack'".
class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    std::string defaultState;  // empty: the first state

    int32_t StateIndex(std::string_view name) const;   // -1 when there is none
    int32_t StateIndexByHash(int32_t nameHash) const;  // by Animator::StringToHash of the name
    int32_t DefaultStateIndex() const;                 // -1 without states
    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;

    // The first problem of the controller's data, if any (also used for controllers made in code).
    std::optional<detail::ContentIssue> Validate() const;
    void OnLoaded() override;  // throws ContentError for the first problem

private:
    TUMBLE_REGISTERED(AnimatorController);
    std::string sourceFile_;
};

}  // namespace tumble
