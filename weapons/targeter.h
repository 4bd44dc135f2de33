#pragma once

#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "projectiles/attack_modifier_kinds.h"
#include "weapons/targeter_data.h"
#include "weapons/targeter_shape.h"
#include "weapons/weapon_component_of.h"

namespace tumble {

class Collider2D;
class Movement;
class WeaponModifiers;

// At every release of the attack input while the weapon is active (also the one the weapon announces at
// attack start when the button is not held), finds every target in a box in front of the weapon and those
// with a clear line from the weapon, and publishes both lists as the weapon's AllTargetModifier and
// AccessibleTargetModifier (one object each for the component's life) for the projectiles to use.
class Targeter : public WeaponComponentOf<TargeterData> {
public:
    Event<const std::vector<Ref<Collider2D>>&> OnFindAllTargets;  // every search, also when none is found
    // After every search that found targets, with those of them in sight (possibly none).
    Event<const std::vector<Ref<Collider2D>>&> OnFindAccesibleTargets;

    void OnInit() override;
    tumble::Movement* Movement();

    void HandleInput(bool value);
    void DetermineAllTargets();
    void CheckTargetAccessability(const std::vector<Ref<Collider2D>>& targets);

    const TargeterShape& CurrentAttackData() const { return currentAttackData; }
    const std::shared_ptr<AllTargetModifier>& AllTargets() const { return allTargetModifier; }
    const std::shared_ptr<AccessibleTargetModifier>& AccessibleTargets() const {
        return accessibleTargetModifier;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<WeaponModifiers> modifiers;
    std::shared_ptr<AllTargetModifier> allTargetModifier = std::make_shared<AllTargetModifier>();
    std::shared_ptr<AccessibleTargetModifier> accessibleTargetModifier =
        std::make_shared<AccessibleTargetModifier>();
    TargeterShape currentAttackData;
    Ref<tumble::Movement> movement;
    std::vector<Collider2D*> query_;
    std::vector<Ref<Collider2D>> found_;
};

}  // namespace tumble
