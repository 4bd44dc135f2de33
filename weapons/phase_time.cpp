/*
 * Arms an edge of an attack window when the animation enters the edge's phase, and reports when
 * the clock has reached it.
 */
#include "weapons/phase_time.h"

#include "platform/content/registration.h"
#include "platform/engine/time.h"

namespace tumble {

// TriggerTime is run-time state: not content.
TUMBLE_REGISTER(PhaseTime) {
    t.Field("Duration", &PhaseTime::Duration).Field("Phase", &PhaseTime::Phase);
}

bool PhaseTime::SetTriggerTime(WeaponAttackPhases phase) {
    if (phase != Phase) return false;
    // Armed at 10 with Duration 0.5, the edge is past from 10.5 on.
    TriggerTime = Time::time() + Duration;
    return true;
}

bool PhaseTime::IsPastTriggerTime() const {
    return Time::time() >= TriggerTime;
}

}  // namespace tumble
