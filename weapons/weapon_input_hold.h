#pragma once

#include "weapons/weapon_component_of.h"
#include "weapons/weapon_input_hold_data.h"

namespace tumble {

// Keeps the attack animation in its hold pose ("Hold") while the attack button is held, but never shorter
// than the min-hold point the animation marks: a release before it is written only when that point comes.
class WeaponInputHold : public WeaponComponentOf<WeaponInputHoldData> {
public:
    void HandleInputChange(bool value);
    void Enter();
    void MinHoldPassed();

    bool IsMinHoldPassed() const { return minHoldPassed; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetParams();  // "Hold" := input, unless neither the input nor the min-hold point says so

    bool minHoldPassed = false;
    bool input = false;
};

}  // namespace tumble
