#pragma once

#include <cstdint>

#include "arena/fighter_driver.h"
#include "platform/time/random.h"

namespace tumble {

class SceneNode;

// An arena enemy: chases its target until it is within attackRange, attacks with its first weapon, then
// backs off for a while or presses on. Its choices come from its own generator seeded with `seed`, so the
// same seed fights the same fight. A ranged fighter sets keepAway: closer than that it retreats first.
class ChaseDriver : public FighterDriver {
public:
    Ref<SceneNode> target;
    float attackRange = 1.6f;    // horizontal distance at which it attacks
    float keepAway = 0;          // horizontal distance under which it retreats before attacking (0: never)
    float retreatChance = 0.4f;  // the chance of backing off after an attack
    float retreatMin = 0.3f;     // seconds
    float retreatMax = 0.9f;
    float holdMin = 0;  // seconds the attack input is held (a bow's charge and draw)
    float holdMax = 0;
    uint32_t seed = 1;

    State* HomeState() override;
    bool AttackHeld(int32_t slot, float heldFor) override;
    void OnAttackDone(int32_t slot) override;
    // The horizontal offset to the target (0 without one).
    float ToTarget() const;
    RandomGenerator& Rng() { return rng_; }

protected:
    void OnStart() override;

private:
    TUMBLE_REGISTERED(ChaseDriver);

    friend class ChaseState;

    RandomGenerator rng_;
    float holdFor_ = 0;
    bool pendingRetreat_ = false;
};

// Walks toward the target; attacks once within range.
class ChaseState : public State {
public:
    void OnUpdate() override;
    Ref<ChaseDriver> driver;
};

// Walks away from the target for `duration` seconds.
class RetreatState : public State {
public:
    void OnUpdate() override;
    Ref<ChaseDriver> driver;
    float duration = 0;
};

}  // namespace tumble
