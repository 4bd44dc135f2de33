#pragma once

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"

namespace tumble {

class SpriteRenderer;
class ProjectileRotateSpriteData;

// Turns the projectile's "Sprite" child by the record's Euler angles (relative to its own orientation),
// for pictures drawn pointing another way than the projectile's right axis.
class ProjectileRotateSprite : public ProjectileComponentOf<ProjectileRotateSpriteData> {
public:
    void OnInit(Entity* _entity) override;
    void ResetForReuse() override;

protected:
    void OnCreate() override;

private:
    Ref<SpriteRenderer> sr;
    Quaternion templateTurn_{1, 0, 0, 0};  // the sprite child's own turn before any OnInit
};

class ProjectileRotateSpriteData
    : public ProjectileComponentDataFor<ProjectileRotateSpriteData, ProjectileRotateSprite> {
public:
    Vector3 spriteRotateAngle{0, 0, 0};  // Euler degrees
};

}  // namespace tumble
