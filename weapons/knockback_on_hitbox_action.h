#pragma once

#include "weapons/hitbox_action.h"
#include "weapons/knockback_on_hitbox_action_data.h"
#include "weapons/weapon_knockback.h"
#include "weapons/weapon_knockback_struct.h"

namespace tumble {

// Knocks back everything the weapon's hit box finds, with the current attack's knockback entry.
class KnockbackOnHitboxAction
    : public HitboxAction<WeaponKnockback<KnockbackOnHitboxActionData>, WeaponKnockbackStruct> {
protected:
    void Deliver(SceneNode* target) override { CheckKnockback(target, currentAttackData); }
};

}  // namespace tumble
