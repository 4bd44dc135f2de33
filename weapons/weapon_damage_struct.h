#pragma once

#include <string>

#include "entities/stat.h"
#include "weapons/nameable.h"

namespace tumble {

// One attack's damage: the base amount plus PhysicalDamageModifier percent of the attacker's physical
// damage stat.
struct WeaponDamageStruct : INameable {
    std::string AttackName;
    float DamageAmount = 0;
    float PhysicalDamageModifier = 0;
    tumble::DamageType DamageType = tumble::DamageType::Default;

    void SetName(std::string value) override { AttackName = std::move(value); }
};

}  // namespace tumble
