#pragma once

#include "entities/combat_interfaces.h"
#include "entities/core_component.h"
#include "entities/modifier.h"

namespace tumble {

class Movement;

// Receives knockback: sets the entity's velocity through Movement and locks other velocity writes until the
// entity no longer rises and maxKnockbackTime of game time has passed. A knockback while one is active
// restarts the timer without changing the velocity.
class KnockbackComponent : public CoreComponent, public IKnockbackable {
public:
    float maxKnockbackTime = 0.2f;
    ModifierContainer<KnockbackModifier, KnockbackData> KnockbackModifiers;
    // The knockback as the modifiers left it, before it moves the entity (observers: the run report).
    Event<const KnockbackData&> OnKnockback;

    TeamId teamID() const override { return teamID_; }
    void SetTeamID(TeamId team) override { teamID_ = team; }
    bool IsKnockbackActive() const { return isKnockbackActive; }
    float KnockbackStartTime() const { return knockbackStartTime; }

    void OnInit(tumble::Core& _core) override;  // copies the entity's team
    void OnUpdate() override;                   // CheckKnockback
    void Knockback(KnockbackData data) override;
    void CheckKnockback();

private:
    Ref<tumble::Movement> movement_;
    bool isKnockbackActive = false;
    float knockbackStartTime = 0;
    TeamId teamID_ = TeamId::None;
};

}  // namespace tumble
