#pragma once

#include "weapons/weapon_component_data_of.h"
#include "weapons/weapon_damage_struct.h"

namespace tumble {

// The counter damage a blocking weapon deals to the attacker it blocked, per attack. Needs DamageOnBlock.
class DamageOnBlockData : public WeaponComponentDataOf<WeaponDamageStruct> {
public:
    DamageOnBlockData();
};

}  // namespace tumble
