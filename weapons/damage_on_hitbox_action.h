#pragma once

#include "weapons/damage_on_hitbox_action_data.h"
#include "weapons/hitbox_action.h"
#include "weapons/weapon_damage.h"
#include "weapons/weapon_damage_struct.h"

namespace tumble {

// Damages everything the weapon's hit box finds, with the current attack's damage entry.
class DamageOnHitboxAction : public HitboxAction<WeaponDamage<DamageOnHitboxActionData>, WeaponDamageStruct> {
protected:
    void Deliver(SceneNode* target) override { CheckDamage(target, currentAttackData); }
};

}  // namespace tumble
