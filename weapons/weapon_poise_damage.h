#pragma once

#include "entities/combat_records.h"
#include "entities/combat_utilities.h"
#include "weapons/weapon_component_of.h"
#include "weapons/weapon_poise_struct.h"

namespace tumble {

class SceneNode;

// The poise damage delivery that hit actions share: the entry's amount, sent to a poise receiver on the
// target node itself unless it is of the attacker's team.
template <typename T>
class WeaponPoiseDamage : public WeaponComponentOf<T> {
public:
    void CheckPoiseDamage(SceneNode* target, const WeaponPoiseStruct& entry) {
        poiseDamageData.SetData(this->Entity.get(), entry.PoiseDamageAmount);
        IPoiseable* receiver = nullptr;
        CombatUtilities::CheckIfPoiseDamageable(target, poiseDamageData, receiver);
    }

protected:
    PoiseData poiseDamageData;
};

}  // namespace tumble
