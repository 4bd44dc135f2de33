#pragma once

#include "weapons/weapon_component_data_of.h"
#include "weapons/weapon_knockback_struct.h"

namespace tumble {

// The knockback a melee weapon's hit box deals, per attack. Needs KnockbackOnHitboxAction.
class KnockbackOnHitboxActionData : public WeaponComponentDataOf<WeaponKnockbackStruct> {
public:
    KnockbackOnHitboxActionData();
};

}  // namespace tumble
