#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "weapons/charge_projectile_spawn_modifier_data.h"
#include "weapons/component_modifier.h"

namespace tumble {

class AttackRanged;

// Turns the charges the weapon gathered into a fan: a spawn point fires one projectile per charge (none
// for a charge of 0), spread evenly over the current attack's AngleVariation either side of its
// direction. Without a ChargeModifier in the weapon's list it changes nothing.
class ChargeProjectileSpawnModifier : public ComponentModifier<ChargeProjectileSpawnModifierData> {
public:
    void OnInit() override;  // finds the AttackRanged beside it
    int32_t ModifyNumberOfProjectiles(int32_t initVal);
    // The directions, kept here until the next call.
    const std::vector<Vector2>* ModifyDirections(Vector2 originalDir);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<AttackRanged> ranged;
    Ref<AttackRanged> attached_;  // where the enable hook attached the two handlers
    std::vector<Vector2> fan_;    // the last answer, its storage reused
};

}  // namespace tumble
