#pragma once

#include <cstdint>

#include "entities/core.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Entity;
class Weapon;
class WeaponAnimationEventHandler;

// The base of every weapon component: one behaviour of a weapon, added to the weapon's own node when the
// weapon is generated from its data asset. OnInit (called by the weapon, while its node is inactive) finds
// the weapon, its core, its entity and its animation-event relay; the enable hook follows the weapon's
// counter and attack start, and the disable hook stops following them.
//
// Overrides call the inherited operation first. A component that was never initialised (put on a weapon
// node by hand, say) subscribes nothing.
class WeaponComponent : public Component {
public:
    virtual void OnInit();
    virtual void SetCounter(int32_t i) { counter = i; }
    virtual void SetStartTime();  // attackStartTime := scaled game time

    tumble::Weapon* Weapon() const { return weapon.get(); }
    int32_t Counter() const { return counter; }
    float AttackStartTime() const { return attackStartTime; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    // OnInit found the weapon (and it still lives): the hooks may subscribe.
    bool Initialised() const { return weapon.get() != nullptr; }

    // A core component of the owning entity through `cache`, asked of the core while the cache is empty
    // (the core logs a miss).
    template <typename T>
    T* FromCore(Ref<T>& cache) const {
        if (!cache) {
            if (const tumble::Core* c = core.get()) c->GetCoreComponent(cache);
        }
        return cache.get();
    }

    Ref<tumble::Weapon> weapon;
    Ref<WeaponAnimationEventHandler> eventHandler;
    Ref<tumble::Core> core;
    Ref<tumble::Entity> Entity;
    int32_t counter = 0;
    float attackStartTime = 0;
};

}  // namespace tumble
