#pragma once

#include "weapons/weapon_attack_phases.h"

namespace tumble {

// A window edge of an attack: Duration seconds after the animation enters Phase. TriggerTime is set at run
// time (scaled game time) and never stored.
struct PhaseTime {
    float Duration = 0;
    WeaponAttackPhases Phase = WeaponAttackPhases::Anticipation;
    float TriggerTime = 0;

    // When `phase` is this edge's phase: TriggerTime := now + Duration, and true; otherwise nothing changes.
    bool SetTriggerTime(WeaponAttackPhases phase);
    bool IsPastTriggerTime() const;  // now >= TriggerTime
};

}  // namespace tumble
