/*
 * Puts the record's sprite on the projectile's sprite renderer, which it looks up again at each
 * OnInit.
 */
#include "projectiles/projectile_graphics_controller.h"

#include "platform/content/registration.h"
#include "platform/render/sprite_renderer.h"
#include "projectiles/projectile_sprite.h"

namespace tumble {

TUMBLE_REGISTER(ProjectileGraphicsController) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(ProjectileGraphicsControllerData) {
    t.Base<ProjectileComponentData>().Field("projectileSprite",
                                            &ProjectileGraphicsControllerData::projectileSprite);
}

void ProjectileGraphicsController::OnInit(Entity* _entity) {
    ProjectileComponentOf::OnInit(_entity);
    sr = ProjectileSpriteOf(*this);
    const ProjectileGraphicsControllerData* data = Data();
    // Without a renderer or a record the picture stays as it was. A record with no sprite hands
    // null to SetSprite.
    if (SpriteRenderer* renderer = sr.get(); renderer && data)
        renderer->SetSprite(data->projectileSprite.get());
}

}  // namespace tumble
