#pragma once

#include "weapons/weapon_component_data_of.h"
#include "weapons/weapon_damage_struct.h"

namespace tumble {

// The damage a melee weapon's hit box deals, per attack. Needs DamageOnHitboxAction.
class DamageOnHitboxActionData : public WeaponComponentDataOf<WeaponDamageStruct> {
public:
    DamageOnHitboxActionData();
};

}  // namespace tumble
