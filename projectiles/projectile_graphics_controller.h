#pragma once

#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"

namespace tumble {

class SpriteRenderer;
class ProjectileGraphicsControllerData;

// Shows the record's sprite on the projectile's "Sprite" child, so one template serves several pictures.
class ProjectileGraphicsController : public ProjectileComponentOf<ProjectileGraphicsControllerData> {
public:
    void OnInit(Entity* _entity) override;

private:
    Ref<SpriteRenderer> sr;
};

class ProjectileGraphicsControllerData
    : public ProjectileComponentDataFor<ProjectileGraphicsControllerData, ProjectileGraphicsController> {
public:
    Ref<Sprite> projectileSprite;
};

}  // namespace tumble
