#pragma once

#include "weapons/charge_projectile_spawn_modifier_struct.h"
#include "weapons/weapon_component_data_of.h"

namespace tumble {

// The fan widths of a charged ranged weapon, per attack. Needs ChargeProjectileSpawnModifier and
// WeaponModifiers.
class ChargeProjectileSpawnModifierData : public WeaponComponentDataOf<ChargeProjectileSpawnModifierStruct> {
public:
    ChargeProjectileSpawnModifierData();
};

}  // namespace tumble
