#pragma once

#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace tumble {

class ProjectileDataSO;

// Where a ranged attack fires one projectile: the offset from the weapon and the launch direction (both
// with x mirrored by the entity's facing) and the projectile's data asset.
struct WeaponProjectileSpawnPoint {
    Vector2 offset{0, 0};
    Vector2 direction{1, 0};
    Ref<ProjectileDataSO> projectileData;
};

}  // namespace tumble
