#pragma once

#include "weapons/attack_ranged_struct.h"
#include "weapons/weapon_component_data_of.h"

namespace tumble {

// The spawn points of a ranged weapon, per attack. Needs AttackRanged. Loading refuses a spawn point
// without a projectile data asset (or whose asset has no template).
class AttackRangedData : public WeaponComponentDataOf<AttackRangedStruct> {
public:
    AttackRangedData();

protected:
    std::optional<detail::ContentIssue> CheckEntry(const AttackRangedStruct& entry) const override;
};

}  // namespace tumble
