#pragma once

#include "weapons/hitbox_action.h"
#include "weapons/poise_on_hitbox_action_data.h"
#include "weapons/weapon_poise_damage.h"
#include "weapons/weapon_poise_struct.h"

namespace tumble {

// Deals poise damage to everything the weapon's hit box finds, with the current attack's poise entry.
class PoiseOnHitboxAction
    : public HitboxAction<WeaponPoiseDamage<PoiseOnHitboxActionData>, WeaponPoiseStruct> {
protected:
    void Deliver(SceneNode* target) override { CheckPoiseDamage(target, currentAttackData); }
};

}  // namespace tumble
