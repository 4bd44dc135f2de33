#pragma once

#include "entities/combat_interfaces.h"
#include "entities/core_component.h"
#include "entities/modifier.h"
#include "platform/scene/scene_node.h"

namespace tumble {

class Death;
class EntityStats;
class ParticleComponent;

// Receives damage on an entity: raises OnDamage, folds the hit through DamageModifiers and hands what is
// left to EntityStats. Its node's 2D collider is the entity's hurt box, open from initialisation until the
// entity's death event.
class DamageComponent : public CoreComponent, public IDamageable {
public:
    Event<SceneNode*> OnDamage;  // the attacker's node (null for a hit without a source), before modifiers
    Ref<SceneNode> damageParticles;  // effect template
    Ref<SceneNode> popUpText;        // template; the system shows no pop-up text
    ModifierContainer<DamageModifier, DamageData> DamageModifiers;

    TeamId teamID() const override { return teamID_; }
    void SetTeamID(TeamId team) override { teamID_ = team; }

    void OnInit(tumble::Core& _core) override;  // copies the entity's team, opens the hurt box
    void OnShow() override;                     // closes the hurt box on the death event
    void OnDeath() override;                    // undoes that

    void OpenCombatCollider();
    void CloseCambatCollider();
    void Damage(DamageData data) override;
    // Draws the pop-up's two offsets and shows nothing.
    void CreatDamagePopUpText(const DamageData& _data);

private:
    void SetHurtBoxEnabled(bool enabled);
    Delegate<void()> CloseHandler() {
        return Delegate<void()>::Bind<&DamageComponent::CloseCambatCollider>(this);
    }

    Ref<EntityStats> stats_;
    Ref<tumble::Death> death_;
    Ref<ParticleComponent> particleComponent_;
    TeamId teamID_ = TeamId::None;
};

}  // namespace tumble
