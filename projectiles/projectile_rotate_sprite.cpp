/*
 * Adds the record's angles to the "Sprite" child's turn at launch and takes them off again when
 * the projectile is reused.
 */
#include "projectiles/projectile_rotate_sprite.h"

#include "platform/content/registration.h"
#include "platform/render/sprite_renderer.h"
#include "projectiles/projectile_sprite.h"

namespace tumble {

TUMBLE_REGISTER(ProjectileRotateSprite) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(ProjectileRotateSpriteData) {
    t.Base<ProjectileComponentData>().Field("spriteRotateAngle",
                                            &ProjectileRotateSpriteData::spriteRotateAngle);
}

void ProjectileRotateSprite::OnCreate() {
    ProjectileComponentOf::OnCreate();
    // Read before OnInit turns the child, so it is the template's turn; without such a child the
    // identity default stays.
    if (SceneNode* sprite = Node().Find("Sprite")) templateTurn_ = sprite->LocalRotation();
}

void ProjectileRotateSprite::ResetForReuse() {
    ProjectileComponentOf::ResetForReuse();
    // Rotate adds to the current turn: without this, a 90 degree record would show 180 on the
    // second launch.
    if (SceneNode* sprite = Node().Find("Sprite")) sprite->SetLocalRotation(templateTurn_);
}

void ProjectileRotateSprite::OnInit(Entity* _entity) {
    ProjectileComponentOf::OnInit(_entity);
    sr = ProjectileSpriteOf(*this);
    const ProjectileRotateSpriteData* data = Data();
    if (SpriteRenderer* renderer = sr.get(); renderer && data)
        renderer->Node().Rotate(data->spriteRotateAngle);
}

}  // namespace tumble
