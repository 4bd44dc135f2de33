/*
 * Picks an enemy's moves from the distance to its target and a seeded generator. ChaseState closes
 * in, backs away under keepAway and starts the attack once in range. When the attack is left,
 * OnAttackDone may ask for a retreat, which ChaseState begins on its next update and RetreatState
 * ends by going home.
 */
#include "arena/chase_driver.h"

#include <cmath>

#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"

namespace tumble {

TUMBLE_REGISTER(ChaseDriver) {
    t.Base<FighterDriver>()
        .Field("target", &ChaseDriver::target)
        .Field("attackRange", &ChaseDriver::attackRange)
        .Field("keepAway", &ChaseDriver::keepAway)
        .Field("retreatChance", &ChaseDriver::retreatChance)
        .Field("retreatMin", &ChaseDriver::retreatMin)
        .Field("retreatMax", &ChaseDriver::retreatMax)
        .Field("holdMin", &ChaseDriver::holdMin)
        .Field("holdMax", &ChaseDriver::holdMax)
        .Field("seed", &ChaseDriver::seed);
}

void ChaseDriver::OnStart() {
    rng_.Seed(seed);
    Machine().GetState<ChaseState>()->driver = this;
    Machine().GetState<RetreatState>()->driver = this;
    // The base call comes last because it enters the home state, which needs its driver set.
    FighterDriver::OnStart();
}

State* ChaseDriver::HomeState() {
    return Machine().GetState<ChaseState>();
}

bool ChaseDriver::AttackHeld(int32_t /*slot*/, float heldFor) {
    // With holdFor_ at 0.5 the input is held until the state timer reaches 0.5; at 0 it is never
    // held.
    return heldFor < holdFor_;
}

void ChaseDriver::OnAttackDone(int32_t /*slot*/) {
    // With a chance of 0.4, a draw of 0.25 backs off and a draw of 0.4 presses on.
    if (rng_.Value() >= retreatChance) return;
    auto* retreat = Machine().GetState<RetreatState>();
    retreat->duration = rng_.Range(retreatMin, retreatMax);
    // Leaving the attack state goes home first; the retreat replaces it on the next update.
    pendingRetreat_ = true;
}

float ChaseDriver::ToTarget() const {
    if (!target) return 0;
    return target->Position().x - Node().Position().x;
}

void ChaseState::OnUpdate() {
    if (!driver) return;
    if (driver->pendingRetreat_) {
        driver->pendingRetreat_ = false;
        curFSM->SwitchState<RetreatState>();
        return;
    }
    if (!driver->target || !driver->target->ActiveInHierarchy()) {
        driver->Stop();
        return;
    }
    const float dx = driver->ToTarget();
    const float distance = std::fabs(dx);
    // Tested before the attack range: with keepAway 3 and attackRange 6, a target 2 units to the
    // right makes it walk left instead of attacking.
    if (driver->keepAway > 0 && distance < driver->keepAway) {
        driver->Walk(dx > 0 ? -1.0f : 1.0f);
        return;
    }
    if (distance > driver->attackRange) {
        driver->Walk(dx > 0 ? 1.0f : -1.0f);
        return;
    }
    driver->Walk(dx > 0 ? 0.01f : -0.01f);  // face the target
    driver->Stop();
    if (!driver->WeaponAt(0)) return;
    // Drawn before the switch, because entering the attack already asks AttackHeld.
    driver->holdFor_ = driver->Rng().Range(driver->holdMin, driver->holdMax);
    auto* attack = curFSM->GetState<FighterAttackState>();
    attack->Begin(*driver, 0);
    curFSM->SwitchState(attack);
}

void RetreatState::OnUpdate() {
    if (!driver) return;
    const float dx = driver->ToTarget();
    driver->Walk(dx > 0 ? -1.0f : 1.0f);
    if (curFSM->CurStateTimer() >= duration) curFSM->SwitchState(driver->HomeState());
}

}  // namespace tumble
