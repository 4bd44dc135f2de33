/*
 * Drives the machine's current state; a switch zeroes the timer first, so the OnExit and OnEnter
 * that follow both start from 0.
 */
#include "entities/fsm.h"

#include "entities/entity.h"
#include "platform/engine/time.h"

namespace tumble {

void FSM::SetCurState(State* state) {
    if (_curState) _curState->OnExit();
    _curState = state;
    if (_curState) _curState->OnEnter();
}

void FSM::SwitchState(State* _targetState) {
    curStateTimer = 0;
    SetCurState(_targetState);
}

void FSM::OnUpdate(float /*_second*/) {
    curStateTimer += Time::deltaTime();
    if (_curState) _curState->OnUpdate();
}

}  // namespace tumble
