/*
 * Turns a projectile's damage off when its StickListener reports a stick. OnInit attaches
 * HandleStick and OnDisable detaches it; nothing here allows damage again, that happens in
 * Projectile::Init at the next launch.
 */
#include "projectiles/disable_damage_on_stick.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(DisableDamageOnStick) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(DisableDamageOnStickData) {
    t.Base<ProjectileComponentData>();
}

void DisableDamageOnStick::OnInit(Entity* _entity) {
    ProjectileComponentOf::OnInit(_entity);
    stickInEnvironment.Attach(*this, Event<>::Handler::Bind<&DisableDamageOnStick::HandleStick>(this));
}

void DisableDamageOnStick::OnDisable() {
    stickInEnvironment.Detach(*this);
    ProjectileComponentOf::OnDisable();
}

void DisableDamageOnStick::HandleStick() {
    if (tumble::Projectile* owner = Projectile()) owner->SetCanDamage(false);
}

}  // namespace tumble
