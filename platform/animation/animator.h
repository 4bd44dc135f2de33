#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/enum_traits.h"
#include "platform/scene/component.h"

namespace tumble {

class AnimationModule;

// Which clock an animator runs on: the game's scaled time (frozen at time scale 0) or real time (menus
// that animate while the game is paused).
enum class AnimatorUpdateMode : int32_t { Normal = 0, UnscaledTime = 1 };
TUMBLE_ENUM(AnimatorUpdateMode, Normal, UnscaledTime)

// What an animator reports about a state. `name` is valid while the controller lives.
struct AnimatorStateInfo {
    std::string_view name;
    int32_t nameHash = 0;      // Animator::StringToHash(name)
    float normalizedTime = 0;  // seconds in the state / its length: 1 at the end of a pass, 2 after two loops
    float length = 0;          // seconds of one pass at speed 1
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Plays an AnimatorController on its node: a current state whose time advances once per frame in the
// animation step, transitions driven by parameters, behaviours on entering and leaving states, the events
// of the state's clip calling methods by name, and its sprite keys.
//
// One animation update, per animator (the animation module runs it for every enabled animator on an
// active node, in the order they became enabled):
//   1. transitions: the any-state transitions, then the current state's own, in order; the first whose
//      conditions (and exit time) hold is taken, at most one per update; it resets its trigger conditions;
//   2. behaviours: if a state became current since the last update, OnStateExit of the state that was
//      entered before, then OnStateEnter of the new one;
//   3. the state's time advances by the frame's time (scaled, or real with UnscaledTime) times its speed;
//   4. the events of its clip whose time playback passed fire in time order (a state entered this update
//      includes time 0; a loop fires each pass; a non-looping state stops at its end);
//   5. the clip's sprite keys set their renderers' sprites to the keys at the current clip time;
//   6. OnStateUpdate of the current state's behaviours;
//   7. a state with a `next` whose time reached its length makes `next` current (entered at step 2 of the
//      next update).
// A clip is fitted to its state's length. When a behaviour or an event changes the state (Play) or
// disables, deactivates or destroys the animator, the rest of that update is skipped (an event still reaches
// all its receivers unless the animator is destroyed).
//
// Animation events call the method by name (a registered method taking nothing or one argument, which is
// converted from the event's JSON argument) on EVERY component of the animator's node that has it, in
// component order, enabled or not. When no component has it, a warning names the method, the clip and the
// node, once per animator and method.
//
// Parameters: writes always stick, also while the animator is disabled or its node inactive, and while it
// has no controller (they are kept for the controller that comes). A controller given later keeps the
// values of the parameters it declares with the same name and kind; the others start at its defaults.
// Triggers stay set until a transition that tests them is taken, or ResetTrigger. With a controller, a
// name it does not declare or a setter of the wrong kind is a warning and changes nothing (SetBool and
// GetBool also work on triggers).
//
// Enabling and disabling: turning the component off pauses the animator where it is and turning it on
// again resets nothing. When its node is deactivated, the animator goes back to its controller's default
// state at time 0 (without OnStateExit; its OnStateEnter runs at the first update after reactivation);
// parameters are kept.
class Animator : public Component {
public:
    // A deterministic id for a parameter or state name (32-bit FNV-1a), equal across runs and machines.
    static int32_t StringToHash(std::string_view name);

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    AnimatorController* Controller() const;
    // Plays another controller from its default state (also while the node is inactive); the same
    // controller again changes nothing. A controller made in code that fails Validate() is refused (logged).
    void SetController(AnimatorController* controller);

    void SetBool(std::string_view name, bool value);
    void SetBool(int32_t id, bool value);
    void SetInteger(std::string_view name, int32_t value);
    void SetInteger(int32_t id, int32_t value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int32_t id, float value);
    void SetTrigger(std::string_view name);
    void SetTrigger(int32_t id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int32_t id);
    bool GetBool(std::string_view name) const;  // unknown: false
    bool GetBool(int32_t id) const;
    int32_t GetInteger(std::string_view name) const;  // unknown: 0
    int32_t GetInteger(int32_t id) const;
    float GetFloat(std::string_view name) const;  // unknown: 0
    float GetFloat(int32_t id) const;
    bool HasParameter(std::string_view name) const;  // declared by the controller

    // Makes the state current at once (a query right after sees it) at time 0; its behaviours and events
    // run at the next animation update. A state that is already current is not restarted. An unknown
    // state, or no controller, is a warning.
    void Play(std::string_view stateName);
    void Play(int32_t stateNameHash);
    bool IsCurrentState(std::string_view stateName) const;
    AnimatorStateInfo GetCurrentStateInfo() const;  // empty name without a controller or states

    // The first behaviour of class T (or derived) of this animator's states, or null.
    template <typename T>
    T* GetBehaviour() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    TUMBLE_REGISTERED(Animator);
    friend class AnimationModule;

    struct Parameter {
        std::string name;  // empty for a value written by id before any controller declared it
        int32_t hash = 0;
        AnimatorParameterType kind = AnimatorParameterType::Bool;
        bool b = false;  // Bool and Trigger
        int32_t i = 0;
        float f = 0;
    };
    enum class Behaviour { Enter, Update, Exit };

    void Advance(float deltaTime);  // one animation update (the module calls it)
    void Bind() const;              // brings the bound controller in line with `controller_`
    void Rebind();
    static bool Running(const Ref<Animator>& self, uint64_t serial);
    // Plays the state `find` picks in the controller; `asked` and `missing` word the warnings.
    template <typename Find>
    void PlayFound(Find find, std::string_view asked, std::string_view missing);
    void EnterState(int32_t index);
    bool TakeTransition(const AnimatorController& controller);
    bool Holds(const AnimatorTransition& transition, float normalizedTime) const;
    bool RunEntries(const Ref<Animator>& self);
    bool CallBehaviours(const Ref<Animator>& self, int32_t state, Behaviour which, float normalizedTime);
    void FireEvents(const Ref<Animator>& self, uint64_t serial, double before, double after, bool fresh);
    static void SendEvent(const Ref<Animator>& self, const AnimationEvent& event, const AnimationClip& clip);
    void ApplySpriteKeys(const AnimationClip& clip, double clipTime);
    float NormalizedTime() const;
    AnimatorStateInfo InfoOf(int32_t state, float normalizedTime) const;
    Parameter* FindParameter(std::string_view name, int32_t hash) const;
    Parameter* Write(std::string_view name, int32_t id, AnimatorParameterType kind, const char* setter);
    const Parameter* Read(std::string_view name, int32_t id, AnimatorParameterType kind) const;
    void WarnOnce(const std::string& key, const std::string& text);

    Ref<AnimatorController> controller_;  // the content field "controller"
    mutable Ref<AnimatorController> bound_;
    mutable std::vector<Parameter> parameters_;
    mutable std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;  // per state
    // Behaviours of a controller replaced while one of them may be running; freed at the next update.
    mutable std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> retired_;
    mutable int32_t state_ = -1;    // current state
    mutable int32_t entered_ = -1;  // the state whose OnStateEnter ran and whose OnStateExit is owed
    mutable bool entryPending_ = false;
    mutable bool fresh_ = true;             // the current state has not advanced yet
    mutable double time_ = 0;               // seconds in the current state, times its speed
    mutable float leftNormalizedTime_ = 0;  // of the state left last, for its OnStateExit
    mutable uint64_t serial_ = 0;  // counts state changes, so an update notices one made by a callback
    std::vector<std::string> warned_;
    int32_t moduleIndex_ = -1;
};

template <typename T>
T* Animator::GetBehaviour() const {
    Bind();
    for (const auto& list : behaviours_)
        for (const auto& b : list)
            if (T* found = dynamic_cast<T*>(b.get())) return found;
    return nullptr;
}

}  // namespace tumble
