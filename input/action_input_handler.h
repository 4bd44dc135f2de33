#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "input/combat_inputs.h"
#include "platform/core/event.h"
#include "platform/core/static_state.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class CallbackContext;
class PlayerInputExt;

// Listens to the seven "GamePlay" actions and keeps the latest input as plain values for a character
// controller to poll and consume. A pressed flag (jump, dash, attacks) stays set until the controller
// consumes it (Use...Input), the button is released, or a hold-time check expires it; the hold flags and
// grab follow the button.
//
// Buffering: the started notification of jump and dash records its game time in jumpInputStartTime /
// dashInputStartTime, so that Check...InputHoldTime drops a press older than inputHoldTime.
class ActionInputHandler : public Component {
public:
    std::shared_ptr<PlayerInputExt> input;  // the shared wrapper, taken at creation
    float inputHoldTime = 0.1f;             // seconds of game time a buffered jump or dash lives
    float jumpInputStartTime = 0;
    float dashInputStartTime = 0;
    Event<bool> OnInteract;  // true when interact starts, false when it is cancelled

    static int32_t XInput() { return xInput; }  // movement x rounded, halves to even
    static int32_t YInput() { return yInput; }
    Vector2 RawMovementInput() const { return rawMovementInput; }
    bool JumpInput() const { return jumpInput; }
    void SetJumpInput(bool value) { jumpInput = value; }
    bool JumpInputStop() const { return jumpInputStop; }
    void SetJumpInputStop(bool value) { jumpInputStop = value; }
    bool GrabInput() const { return grabInput; }
    void SetGrabInput(bool value) { grabInput = value; }
    bool DashInput() const { return dashInput; }
    void SetDashInput(bool value) { dashInput = value; }
    bool DashInputStop() const { return dashInputStop; }
    void SetDashInputStop(bool value) { dashInputStop = value; }
    // One entry per CombatInputs value, from the first frame on (empty before).
    std::vector<bool>& AttackInputs() { return attackInputs; }
    std::vector<bool>& AttackInputsHold() { return attackInputsHold; }

    void UseJumpInput() { jumpInput = false; }
    void UseDashInput() { dashInput = false; }
    void UseAttackInput(CombatInputs _input);  // the hold flag stays
    void CheckJumpInputHoldTime();
    void CheckDashInputHoldTime();

    // The action handlers (each receives started, performed and cancelled).
    void OnMovementInput(const CallbackContext& context);
    void OnDashInput(const CallbackContext& context);
    void OnGrabInput(const CallbackContext& context);
    void OnInteractInput(const CallbackContext& context);
    void OnJumpInput(const CallbackContext& context);
    void OnPrimaryAttackInput(const CallbackContext& context);
    void OnSecondaryAttackInput(const CallbackContext& context);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(bool add);  // the seven actions' started, performed and cancelled
    void SetAttack(CombatInputs which, const CallbackContext& context);

    static inline int32_t xInput = 0;
    static inline int32_t yInput = 0;
    [[maybe_unused]] static inline const bool resetRegistered_ =
        detail::RegisterStaticReset([] { xInput = yInput = 0; });
    Vector2 rawMovementInput{0, 0};
    bool jumpInput = false;
    bool jumpInputStop = false;
    bool grabInput = false;
    bool dashInput = false;
    bool dashInputStop = false;
    std::vector<bool> attackInputs;
    std::vector<bool> attackInputsHold;
};

}  // namespace tumble
