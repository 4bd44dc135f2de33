#pragma once

#include "entities/combat_records.h"
#include "entities/combat_utilities.h"
#include "entities/core.h"
#include "entities/movement.h"
#include "weapons/weapon_component_of.h"
#include "weapons/weapon_knockback_struct.h"

namespace tumble {

class SceneNode;

// The knockback delivery that hit actions and counters share: the entry's angle (unmirrored) and strength,
// the attacker's current facing as direction.
template <typename T>
class WeaponKnockback : public WeaponComponentOf<T> {
public:
    // The owning entity's Movement, asked of the core on first use.
    tumble::Movement* Movement() { return this->FromCore(movement); }

    void CheckKnockback(SceneNode* target, const WeaponKnockbackStruct& entry) {
        tumble::Movement* m = Movement();
        if (!m) return;
        const KnockbackData data(entry.KnockbackAngle, entry.KnockbackStrength, m->FacingDirection(),
                                 this->Entity.get());
        IKnockbackable* receiver = nullptr;
        CombatUtilities::CheckIfKnockbackable(target, data, receiver);
    }

protected:
    Ref<tumble::Movement> movement;
};

}  // namespace tumble
