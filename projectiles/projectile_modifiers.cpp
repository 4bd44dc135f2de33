/*
 * Switches a projectile between the modifier list it was handed and its own.
 */
#include "projectiles/projectile_modifiers.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(ProjectileModifiers) {
    t.Base<ProjectileComponent>();
}

ProjectileModifiers::ProjectileModifiers() : own_(std::make_shared<AttackModifierList>()), modifiers(own_) {}

void ProjectileModifiers::ResetForReuse() {
    ProjectileComponent::ResetForReuse();
    SetModifiers(nullptr);
}

void ProjectileModifiers::SetModifiers(std::shared_ptr<AttackModifierList> list) {
    if (!list) {
        // Callers can fill the own list through Modifiers(), so it is emptied before it serves
        // again.
        own_->ResetModifiers();
        list = own_;
    }
    modifiers = std::move(list);
}

}  // namespace tumble
