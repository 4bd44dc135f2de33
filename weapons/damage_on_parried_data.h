#pragma once

#include "weapons/weapon_component_data_of.h"
#include "weapons/weapon_damage_struct.h"

namespace tumble {

// The damage a parrying weapon deals to the owner of what it parried, per attack. Needs DamageOnParried.
class DamageOnParriedData : public WeaponComponentDataOf<WeaponDamageStruct> {
public:
    DamageOnParriedData();
};

}  // namespace tumble
