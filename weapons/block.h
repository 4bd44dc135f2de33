#pragma once

#include <memory>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "weapons/block_damage_modifier.h"
#include "weapons/block_data.h"
#include "weapons/block_knockback_modifier.h"
#include "weapons/block_poise_damage_modifier.h"
#include "weapons/block_struct.h"
#include "weapons/weapon_attack_phases.h"
#include "weapons/weapon_component_of.h"

namespace tumble {

class DamageComponent;
class KnockbackComponent;
class Movement;
class ParticleComponent;
class PoiseComponent;
class SceneNode;

// Opens a block window during part of an attack, timed by the phases the animation announces: while it is
// open the three block modifiers sit in the entity's damage, knockback and poise pipelines. A blocked damage
// hit plays the block effect and announces the attacker (OnBlock), for counters such as DamageOnBlock.
//
// The window closes only by its own timing, which runs while the weapon is active: an attack that ends with
// the window open leaves the entity blocking until a later attack closes it. A Block that is destroyed takes
// its modifiers out with it.
class Block : public WeaponComponentOf<BlockData> {
public:
    Event<SceneNode*> OnBlock;

    tumble::DamageComponent* DamageComponent();
    tumble::KnockbackComponent* KnockbackComponent();
    tumble::PoiseComponent* PoiseComponent();
    tumble::Movement* Movement();
    ParticleComponent* ParticleManager();

    void SetCurrentAttackData() override;  // also resets both trigger times
    void HandleEnterAttackPhase(WeaponAttackPhases phase);
    void EnableBlockWindow();
    void DisableBlockWindow();
    void HandleSuccessfulBlock(SceneNode* blockedObj);

    bool IsBlockWindowActive() const { return isBlockWindowActive; }
    bool ShouldCheckBlockTime() const { return shouldCheckBlockTime; }
    const BlockStruct& CurrentAttackData() const { return currentAttackData; }
    const std::shared_ptr<BlockDamageModifier>& DamageModifier() const { return damageModifier; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;  // builds the three modifiers from the entry current now
    void OnFrame() override;  // the window timing
    void OnDestroyed() override;

private:
    Ref<tumble::DamageComponent> damageComponent;
    Ref<tumble::KnockbackComponent> knockbackComponent;
    Ref<tumble::PoiseComponent> poiseComponent;
    Ref<tumble::Movement> movement;
    Ref<ParticleComponent> particleManager;
    BlockStruct currentAttackData;
    std::shared_ptr<BlockDamageModifier> damageModifier;
    std::shared_ptr<BlockKnockbackModifier> knockbackModifier;
    std::shared_ptr<BlockPoiseDamageModifier> poiseDamageModifier;
    bool isBlockWindowActive = false;
    bool shouldCheckBlockTime = false;
};

}  // namespace tumble
