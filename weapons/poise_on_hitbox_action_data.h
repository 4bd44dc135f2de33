#pragma once

#include "weapons/weapon_component_data_of.h"
#include "weapons/weapon_poise_struct.h"

namespace tumble {

// The poise damage a melee weapon's hit box deals, per attack. Needs PoiseOnHitboxAction.
class PoiseOnHitboxActionData : public WeaponComponentDataOf<WeaponPoiseStruct> {
public:
    PoiseOnHitboxActionData();
};

}  // namespace tumble
