#pragma once

#include <string>
#include <vector>

#include "weapons/nameable.h"
#include "weapons/weapon_projectile_spawn_point.h"

namespace tumble {

// One attack's spawn points.
struct AttackRangedStruct : INameable {
    std::string AttackName;
    bool debug = false;  // editor drawing only
    std::vector<WeaponProjectileSpawnPoint> AttackData;

    void SetName(std::string value) override { AttackName = std::move(value); }
};

}  // namespace tumble
