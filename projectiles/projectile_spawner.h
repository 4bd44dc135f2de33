#pragma once

#include <memory>

#include "platform/math/math.h"

namespace tumble {

class AttackModifierList;
class Entity;
class Projectile;
class ProjectileDataSO;
class SceneNode;

// Starts a projectile the one way every spawner does: a copy of `projectileTemplate` at `position`, its
// right axis turned `angle` degrees from +x, under `parent` (the scene root without one); the weapon's
// attack modifiers (if any) handed to its ProjectileModifiers and `data` set as its asset (the template
// cannot preset it: the asset names the template); then Init(spawningEntity) and
// CreateProjectile(data, entity), and the modifiers handed again to a ProjectileModifiers that
// CreateProjectile added. Handing them over before the launch step is what lets the launch read them (the
// homing target, the draw-scaled gravity delay). Null (logged) when the template has no Projectile or the
// copy was destroyed meanwhile.
class ProjectileSpawner {
public:
    static Projectile* Spawn(const SceneNode& projectileTemplate, ProjectileDataSO* data, Vector3 position,
                             float angle, SceneNode* parent, Entity* spawningEntity, Entity* entity,
                             const std::shared_ptr<AttackModifierList>& modifiers = nullptr);
};

}  // namespace tumble
