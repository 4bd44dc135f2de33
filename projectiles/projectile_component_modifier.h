#pragma once

#include "platform/core/ref.h"
#include "projectiles/projectile_component_of.h"
#include "projectiles/projectile_modifiers.h"

namespace tumble {

// A projectile component that reads the attack modifiers the weapon handed over: OnInit finds the
// projectile's ProjectileModifiers (isActive says whether there is one). It is also found when the
// component is enabled, so a component the template carries can read the modifiers in its launch step:
// spawners hand the weapon's list over before Init.
template <typename TData>
class ProjectileComponentModifier : public ProjectileComponentOf<TData> {
public:
    void OnInit(Entity* _entity) override {
        ProjectileComponentOf<TData>::OnInit(_entity);
        FindModifiers();
    }

    bool IsActive() const { return isActive && modifiers; }

protected:
    void OnEnable() override {
        ProjectileComponentOf<TData>::OnEnable();
        FindModifiers();
    }
    void FindModifiers() {
        modifiers = this->template GetComponent<ProjectileModifiers>();
        isActive = static_cast<bool>(modifiers);
    }

    Ref<ProjectileModifiers> modifiers;
    bool isActive = false;
};

}  // namespace tumble
