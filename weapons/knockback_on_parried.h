#pragma once

#include "weapons/counter_action.h"
#include "weapons/knockback_on_parried_data.h"
#include "weapons/parry.h"
#include "weapons/weapon_knockback.h"
#include "weapons/weapon_knockback_struct.h"

namespace tumble {

// Knocks back the owner of what a parry caught, with the current attack's entry.
class KnockbackOnParried : public CounterAction<WeaponKnockback<KnockbackOnParriedData>,
                                                WeaponKnockbackStruct, Parry, &Parry::OnParry> {
public:
    void HandleParry(SceneNode* parriedObj) { CheckKnockback(parriedObj, currentAttackData); }

protected:
    void Deliver(SceneNode* target) override { HandleParry(target); }
};

}  // namespace tumble
