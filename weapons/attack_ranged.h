#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/hook.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "weapons/attack_ranged_data.h"
#include "weapons/weapon_component_of.h"

namespace tumble {

class Movement;
class SceneNode;

// Fires projectiles at the attack-action moment of the animation: for every spawn point of the current
// attack, at the weapon's position plus the point's offset, along its direction (x of both mirrored by
// facing), as many as the hooks decide, under the scene's "ProjectileContainer". Each one is started
// (Init with the owning entity, CreateProjectile) and announced with OnProjectileSpawned.
class AttackRanged : public WeaponComponentOf<AttackRangedData> {
public:
    Event<SceneNode*> OnProjectileSpawned;
    // How many projectiles a spawn point fires (from 1); the last handler's answer counts.
    Hook<int32_t(int32_t)> OnSetNumberOfProjectiles;
    // The launch directions of a spawn point (from its one direction); the last handler's answer counts. A
    // handler answers with directions it keeps (valid until it is asked again), or null for no answer.
    Hook<const std::vector<Vector2>*(Vector2)> OnSetProjectileDirection;

    void OnInit() override;  // finds the projectile container
    void SpawnProjectiles();

    tumble::Movement* Movement();  // the entity's, asked of the core on first use
    Vector2 Offset() const { return offset; }
    Vector2 Direction() const { return direction; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 offset{0, 0};
    Vector2 direction{0, 0};
    Ref<tumble::Movement> movement;
    Ref<SceneNode> projectileContainer;
    int32_t numberToSpawn = 1;
    float rangeTimer = 0;  // carried; nothing reads it
    Ref<WeaponAnimationEventHandler> listening_;
    std::vector<Vector2> directions_;  // reused by every spawn point
    AttackRangedStruct entry_;         // the attack's entry, copied in place at each attack action
};

}  // namespace tumble
