#pragma once

#include "weapons/counter_action.h"
#include "weapons/damage_on_parried_data.h"
#include "weapons/parry.h"
#include "weapons/weapon_damage.h"
#include "weapons/weapon_damage_struct.h"

namespace tumble {

// Hurts the owner of what a parry caught, with the current attack's entry.
class DamageOnParried
    : public CounterAction<WeaponDamage<DamageOnParriedData>, WeaponDamageStruct, Parry, &Parry::OnParry> {
public:
    void HandleParry(SceneNode* parriedObj) { CheckDamage(parriedObj, currentAttackData); }

protected:
    void Deliver(SceneNode* target) override { HandleParry(target); }
};

}  // namespace tumble
