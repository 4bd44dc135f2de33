#pragma once

#include <memory>

#include "projectiles/attack_modifier_list.h"
#include "projectiles/projectile_component.h"

namespace tumble {

// The attack modifiers a projectile was handed by the weapon that fired it. It holds the weapon's list
// object itself, so what the weapon clears when its attack ends is gone here too. It has no record: it is
// added only as another record's dependency.
class ProjectileModifiers : public ProjectileComponent {
public:
    ProjectileModifiers();

    // The list object (never null): the projectile's own empty list until SetModifiers.
    const std::shared_ptr<AttackModifierList>& Modifiers() const { return modifiers; }
    // Stores the given list object itself, not a copy; null stands for the projectile's own empty list.
    void SetModifiers(std::shared_ptr<AttackModifierList> list);
    void ResetForReuse() override;  // back to its own empty list

    // The first modifier whose class is exactly T (a subclass does not match); out is null without one.
    template <typename T>
    bool TryGetModifier(T*& out) const {
        return modifiers->TryGetExactModifier(out);
    }

private:
    std::shared_ptr<AttackModifierList> own_;  // made once, so a projectile handed no list reads empty
    std::shared_ptr<AttackModifierList> modifiers;
};

}  // namespace tumble
