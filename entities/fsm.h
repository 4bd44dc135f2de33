#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/errors.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"

namespace tumble {

class Entity;
class FSM;

// The base of every behaviour state. States are made by class with their argument-less constructor, the
// first time a machine asks for them, and then live as long as the machine.
class State {
public:
    virtual ~State() = default;

    virtual void OnInit(FSM* _fsm) { curFSM = _fsm; }
    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnExit() {}
    virtual void OnDestroy() {}  // the machine never calls it

    FSM* curFSM = nullptr;  // the machine that made the state; it outlives its states
};

// Runs one state at a time. It does not tick itself: its owner calls OnUpdate once per frame.
class FSM {
public:
    FSM() = default;
    explicit FSM(Entity* _owner) : owner(_owner) {}
    virtual ~FSM() = default;
    FSM(const FSM&) = delete;
    FSM& operator=(const FSM&) = delete;

    virtual void OnInit() {}

    State* CurState() const { return _curState; }
    // Runs the old state's OnExit (if any), stores the new one and runs its OnEnter (if any); writing the
    // current state again leaves and re-enters it. The timer is not touched.
    void SetCurState(State* state);
    float CurStateTimer() const { return curStateTimer; }
    void SetCurStateTimer(float seconds) { curStateTimer = seconds; }
    Entity* Owner() const { return owner.get(); }
    void SetOwner(Entity* _owner) { owner = _owner; }

    // Resets the timer, then writes CurState.
    virtual void SwitchState(State* _targetState);
    template <typename T>
    void SwitchState() {
        SwitchState(GetState<T>());
    }
    // The machine's state of class T, made on first request.
    template <typename T>
    T* GetState();
    template <typename T>
    T* AddState();

    // Adds the frame's scaled time to the timer, then updates the current state. The argument is not used.
    void OnUpdate(float _second);

    // Keyed by the class itself: two classes with one simple name in different namespaces are two states.
    std::map<std::type_index, std::unique_ptr<State>> States;

private:
    State* _curState = nullptr;
    float curStateTimer = 0;
    Ref<Entity> owner;
};

template <typename T>
T* FSM::GetState() {
    static_assert(std::is_base_of_v<State, T>, "GetState takes a State class");
    if (auto it = States.find(typeid(T)); it != States.end()) return static_cast<T*>(it->second.get());
    return AddState<T>();
}

// A second AddState for a class is refused with an InvalidOperationError: replacing the stored state would
// destroy an object that may be the current state.
template <typename T>
T* FSM::AddState() {
    static_assert(std::is_base_of_v<State, T>, "AddState takes a State class");
    if (States.count(typeid(T)))
        throw InvalidOperationError("a state of class " + TypeRegistry::Of<T>().fullName +
                                    " is already in the machine");
    auto state = std::make_unique<T>();
    T* raw = state.get();
    raw->OnInit(this);
    States[typeid(T)] = std::move(state);
    return raw;
}

}  // namespace tumble
