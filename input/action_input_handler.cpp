/*
 * Turns input-action notifications into flags and values that a controller polls, and makes the
 * shared wrapper those actions come from. OnCreate takes the wrapper, OnEnable and OnDisable add
 * and remove the handlers on it, and OnStart sizes the attack lists. For jump, dash, grab and the
 * attacks, started sets a flag and canceled clears it; the Use and Check methods can clear a press
 * earlier.
 */
#include "input/action_input_handler.h"

#include "input/input_instance.h"
#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/engine/time.h"

namespace tumble {

// A handler created before the reset still holds the old wrapper; the next Instance() call makes a
// new one.
TUMBLE_STATIC_RESET {
    InputInstance::SetInstance(nullptr);
}

TUMBLE_REGISTER(ActionInputHandler) {
    t.Base<Component>().Field("inputHoldTime", &ActionInputHandler::inputHoldTime);
}

std::shared_ptr<PlayerInputExt> InputInstance::Instance() {
    if (!instance || !instance->asset()) {
        instance = std::make_shared<PlayerInputExt>();
        instance->Enable();
    }
    return instance;
}

namespace {
using Handler = Delegate<void(const CallbackContext&)>;
}  // namespace

void ActionInputHandler::OnCreate() {
    Component::OnCreate();
    input = InputInstance::Instance();
}

void ActionInputHandler::OnStart() {
    Component::OnStart();
    attackInputs.assign(kCombatInputCount, false);
    attackInputsHold.assign(kCombatInputCount, false);
}

void ActionInputHandler::OnEnable() {
    Component::OnEnable();
    Listen(true);
}

void ActionInputHandler::OnDisable() {
    Component::OnDisable();
    Listen(false);
}

void ActionInputHandler::Listen(bool add) {
    // The asset can be gone before OnDisable runs; there is then nothing to unsubscribe from.
    if (!input || !input->asset()) return;
    auto gamePlay = input->GamePlay();
    struct Entry {
        InputAction& action;
        Handler handler;
    };
    // Each call binds the handlers anew, so removal depends on the same method and object pairs as
    // adding; one table for both passes keeps them equal.
    const Entry entries[] = {
        {gamePlay.PrimaryAttack(), Handler::Bind<&ActionInputHandler::OnPrimaryAttackInput>(this)},
        {gamePlay.SecondaryAttack(), Handler::Bind<&ActionInputHandler::OnSecondaryAttackInput>(this)},
        {gamePlay.Movement(), Handler::Bind<&ActionInputHandler::OnMovementInput>(this)},
        {gamePlay.Dash(), Handler::Bind<&ActionInputHandler::OnDashInput>(this)},
        {gamePlay.Grab(), Handler::Bind<&ActionInputHandler::OnGrabInput>(this)},
        {gamePlay.Interact(), Handler::Bind<&ActionInputHandler::OnInteractInput>(this)},
        {gamePlay.Jump(), Handler::Bind<&ActionInputHandler::OnJumpInput>(this)},
    };
    for (const Entry& e : entries) {
        for (Event<const CallbackContext&>* event :
             {&e.action.started, &e.action.performed, &e.action.canceled}) {
            if (add) {
                Subscribe(*event, e.handler);
            } else {
                Unsubscribe(*event, e.handler);
            }
        }
    }
}

void ActionInputHandler::UseAttackInput(CombatInputs _input) {
    auto index = static_cast<size_t>(_input);
    if (index < attackInputs.size()) attackInputs[index] = false;
}

void ActionInputHandler::CheckJumpInputHoldTime() {
    // With inputHoldTime 0.1, a press at 2.0 is dropped by the first check at about 2.1 or later.
    // SetJumpInput(true) does not renew the start time, so a flag set that way is measured from
    // the last started notification.
    if (Time::time() >= jumpInputStartTime + inputHoldTime) jumpInput = false;
}

void ActionInputHandler::CheckDashInputHoldTime() {
    if (Time::time() >= dashInputStartTime + inputHoldTime) dashInput = false;
}

void ActionInputHandler::OnMovementInput(const CallbackContext& context) {
    // No phase is tested, so each notification overwrites the value. Movement (0.4, 0.8) gives
    // xInput 0 and yInput 1; both are static and so shared by all handlers.
    rawMovementInput = context.ReadValue<Vector2>();
    xInput = math::RoundToInt(rawMovementInput.x);
    yInput = math::RoundToInt(rawMovementInput.y);
}

void ActionInputHandler::OnDashInput(const CallbackContext& context) {
    // Performed is ignored, so a dash consumed through UseDashInput while the button is still down
    // is not set again until the next press.
    if (context.started()) {
        dashInput = true;
        dashInputStartTime = Time::time();
    } else if (context.canceled()) {
        dashInput = false;
    }
}

void ActionInputHandler::OnJumpInput(const CallbackContext& context) {
    if (context.started()) {
        jumpInput = true;
        jumpInputStartTime = Time::time();
    } else if (context.canceled()) {
        jumpInput = false;
    }
}

void ActionInputHandler::OnGrabInput(const CallbackContext& context) {
    if (context.started()) {
        grabInput = true;
    } else if (context.canceled()) {
        grabInput = false;
    }
}

void ActionInputHandler::OnInteractInput(const CallbackContext& context) {
    if (context.started()) {
        OnInteract.Invoke(true);
    } else if (context.canceled()) {
        OnInteract.Invoke(false);
    }
}

void ActionInputHandler::SetAttack(CombatInputs which, const CallbackContext& context) {
    auto index = static_cast<size_t>(which);
    // Before the first frame the lists do not exist yet; such a notification changes nothing.
    if (index >= attackInputs.size()) return;
    if (context.started()) {
        attackInputs[index] = true;
        attackInputsHold[index] = true;
    } else if (context.canceled()) {
        // A release also clears a press that was not consumed; unlike jump and dash, a held attack
        // has no time limit.
        attackInputs[index] = false;
        attackInputsHold[index] = false;
    }
}

void ActionInputHandler::OnPrimaryAttackInput(const CallbackContext& context) {
    SetAttack(CombatInputs::primary, context);
}

void ActionInputHandler::OnSecondaryAttackInput(const CallbackContext& context) {
    SetAttack(CombatInputs::secondary, context);
}

}  // namespace tumble
