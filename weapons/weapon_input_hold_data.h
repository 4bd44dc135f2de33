#pragma once

#include "weapons/weapon_component_data.h"

namespace tumble {

// The record of a weapon that holds its attack pose while the button is held. Needs WeaponInputHold.
class WeaponInputHoldData : public WeaponComponentData {
public:
    WeaponInputHoldData();
};

}  // namespace tumble
