#pragma once

#include <cmath>

#include "entities/combat_records.h"
#include "entities/combat_utilities.h"
#include "entities/core.h"
#include "entities/entity_stats.h"
#include "platform/math/math.h"
#include "weapons/weapon_component_of.h"
#include "weapons/weapon_damage_struct.h"

namespace tumble {

class SceneNode;

// The damage delivery that hit actions and counters share: the entry's amount plus its percentage of the
// attacker's physical damage (cut toward zero), times the crit power on a critical roll, sent to the
// target's damage receiver unless it is of the attacker's team.
template <typename T>
class WeaponDamage : public WeaponComponentOf<T> {
public:
    // The owning entity's stats, asked of the core on every read (null, logged by the core, without them).
    EntityStats* Stats() const {
        const tumble::Core* c = this->core.get();
        return c ? c->template GetCoreComponent<EntityStats>() : nullptr;
    }

    // The critical roll notifies the stats itself (EntityStats::CanCrit runs OnCrit), once per critical hit.
    void CheckDamage(SceneNode* target, const WeaponDamageStruct& entry) {
        EntityStats* stats = Stats();
        if (!stats) return;
        const float physical = static_cast<float>(stats->PhysicalDamage.TotalValue());
        const int32_t bonus = math::RoundToInt(std::trunc(entry.PhysicalDamageModifier * physical / 100.0f));
        float amount = entry.DamageAmount + static_cast<float>(bonus);
        const Ref<WeaponDamage> self(this);
        const Ref<EntityStats> statsRef(stats);
        const bool critical = stats->CanCrit();
        if (!self || !statsRef) return;
        if (critical) amount = amount * static_cast<float>(statsRef->CritPower.TotalValue()) / 100.0f;
        damageData.SetData(this->Entity.get(), amount, entry.DamageType);
        IDamageable* receiver = nullptr;
        CombatUtilities::CheckIfDamageable(target, damageData, receiver);
    }

protected:
    DamageData damageData;
};

}  // namespace tumble
