#pragma once

#include "weapons/weapon_component_data_of.h"
#include "weapons/weapon_knockback_struct.h"

namespace tumble {

// The knockback a parrying weapon deals to the owner of what it parried, per attack. Needs
// KnockbackOnParried.
class KnockbackOnParriedData : public WeaponComponentDataOf<WeaponKnockbackStruct> {
public:
    KnockbackOnParriedData();
};

}  // namespace tumble
