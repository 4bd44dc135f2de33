#pragma once

#include <memory>

#include "platform/core/ref.h"
#include "projectiles/attack_modifier_list.h"
#include "weapons/weapon_component_of.h"
#include "weapons/weapon_modifier_data.h"

namespace tumble {

class AttackRanged;
class SceneNode;

// The attack modifiers a weapon's components measured during the current attack (charge, draw, targets).
// It keeps one list object for its whole life: the weapon's exit empties it, and every projectile the
// weapon's ranged attack spawns is handed that same object, so it sees the list emptied too.
class WeaponModifiers : public WeaponComponentOf<WeaponModifierData> {
public:
    WeaponModifiers();

    const std::shared_ptr<AttackModifierList>& Modifiers() const { return modifiers; }
    // Replaces the list object (null: a fresh empty one).
    void SetModifiers(std::shared_ptr<AttackModifierList> list);

    // Appends `value` unless the list holds a modifier that is a T (or derives from it) already.
    template <typename T>
    bool AddModifier(std::shared_ptr<T> value) {
        return modifiers->AddModifier(std::move(value));
    }
    // The first modifier that is a T or derives from it.
    template <typename T>
    bool TryGetModifier(T*& out) const {
        return modifiers->TryGetModifier(out);
    }
    void ResetModifiers() { modifiers->ResetModifiers(); }
    // Hands the list object itself to the projectile's ProjectileModifiers, if it has one.
    void SendModifiersToProjectiles(SceneNode* proj);

    void OnInit() override;  // finds the AttackRanged beside it

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<AttackModifierList> modifiers;
    Ref<AttackRanged> attackRanged;
    Ref<AttackRanged> listening_;  // the AttackRanged whose spawns the enable hook listens to
};

}  // namespace tumble
