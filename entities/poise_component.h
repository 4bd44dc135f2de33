#pragma once

#include "entities/combat_interfaces.h"
#include "entities/core_component.h"
#include "entities/modifier.h"

namespace tumble {

class EntityStats;

// Receives poise damage: folds it through the modifiers and lowers the Poise stat by the amount truncated
// toward zero. It only records how much poise damage was taken.
class PoiseComponent : public CoreComponent, public IPoiseable {
public:
    ModifierContainer<PoiseModifier, PoiseData>& PoiseDamageModifiers() { return poiseDamageModifiers; }

    TeamId teamID() const override { return teamID_; }
    void SetTeamID(TeamId team) override { teamID_ = team; }

    void OnInit(tumble::Core& _core) override;  // copies the entity's team
    void PoiseDamage(PoiseData data) override;

private:
    Ref<EntityStats> stats_;
    ModifierContainer<PoiseModifier, PoiseData> poiseDamageModifiers;
    TeamId teamID_ = TeamId::None;
};

}  // namespace tumble
