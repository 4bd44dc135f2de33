/*
 * Ties a component to its projectile and to the entity that fired it. Creation and OnInit both
 * read the shooter from the projectile, and OnInit also takes its facing. Enabling hooks Init to
 * the projectile's launch event, and disabling unhooks it from the same projectile.
 */
#include "projectiles/projectile_component.h"

#include "entities/entity.h"
#include "platform/content/registration.h"
#include "projectiles/projectile.h"

namespace tumble {

TUMBLE_REGISTER(ProjectileComponent) {
    t.Base<Component>();
}

Projectile* ProjectileComponent::Projectile() {
    if (!projectile) projectile = GetComponent<tumble::Projectile>();
    return projectile.get();
}

void ProjectileComponent::OnCreate() {
    Component::OnCreate();
    tumble::Projectile* owner = Projectile();
    entity = owner ? owner->SpawningEntity() : nullptr;
}

void ProjectileComponent::OnInit(Entity* /*_entity*/) {
    projectile = GetComponent<tumble::Projectile>();
    entity = projectile ? projectile->SpawningEntity() : nullptr;
    facingDirection = entity ? entity->FacingDirection() : 1;
}

// Clears just what belongs to one flight. The link to the projectile stays, because the pool
// reuses the node together with its components.
void ProjectileComponent::ResetForReuse() {
    entity = nullptr;
    facingDirection = 1;
}

void ProjectileComponent::OnEnable() {
    Component::OnEnable();
    if (tumble::Projectile* owner = Projectile()) {
        Subscribe(owner->OnInit, Event<>::Handler::Bind<&ProjectileComponent::Init>(this));
        subscribedTo_ = owner;
    }
}

void ProjectileComponent::OnDisable() {
    if (tumble::Projectile* owner = subscribedTo_.get())
        Unsubscribe(owner->OnInit, Event<>::Handler::Bind<&ProjectileComponent::Init>(this));
    subscribedTo_ = nullptr;
    Component::OnDisable();
}

}  // namespace tumble
