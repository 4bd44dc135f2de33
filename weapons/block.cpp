/*
 * Opens and closes a block window by moving three modifiers in and out of the entity's damage,
 * knockback and poise pipelines. A phase event from the animation sets the trigger time of the
 * next edge, OnFrame watches that edge, and passing it calls EnableBlockWindow or
 * DisableBlockWindow. OnStart must have built the modifiers before a window can open. While it is
 * open, the damage modifier's OnBlock leads to HandleSuccessfulBlock, which starts the particles
 * and passes the event on.
 */
#include "weapons/block.h"

#include <fmt/format.h>

#include "entities/core.h"
#include "entities/damage_component.h"
#include "entities/entity.h"
#include "entities/knockback_component.h"
#include "entities/movement.h"
#include "entities/particle_component.h"
#include "entities/poise_component.h"
#include "platform/content/registration.h"
#include "weapons/weapon_animation_event_handler.h"

namespace tumble {

TUMBLE_REGISTER(BlockStruct) {
    t.Field("AttackName", &BlockStruct::AttackName)
        .Field("BlockWindowStart", &BlockStruct::BlockWindowStart)
        .Field("BlockWindowEnd", &BlockStruct::BlockWindowEnd)
        .Field("BlockParticles", &BlockStruct::BlockParticles)
        .Field("BlockParticlesOffset", &BlockStruct::BlockParticlesOffset)
        .Field("BlockDirections", &BlockStruct::BlockDirections);
}

TUMBLE_REGISTER(BlockData) {
    DescribeWeaponComponentData<BlockStruct>(t);
}

BlockData::BlockData() : WeaponComponentDataOf("BlockData", {&TypeRegistry::Of<Block>()}) {}

// Returns the first problem found, durations before directions. A MinAngle above MaxAngle is
// accepted, since IsBetween reads it as a range that wraps through 180.
std::optional<detail::ContentIssue> BlockData::CheckEntry(const BlockStruct& entry) const {
    if (entry.BlockWindowStart.Duration < 0)
        return detail::ContentIssue{"/BlockWindowStart/Duration", "a duration cannot be negative"};
    if (entry.BlockWindowEnd.Duration < 0)
        return detail::ContentIssue{"/BlockWindowEnd/Duration", "a duration cannot be negative"};
    for (size_t i = 0; i < entry.BlockDirections.size(); ++i) {
        const BlockDirection& d = entry.BlockDirections[i];
        const auto outside = [&](const char* field, float value, float low,
                                 float high) -> std::optional<detail::ContentIssue> {
            // Both limits count as inside. Testing for inside rather than outside also refuses
            // NaN, for which the comparisons are false. A DamageAbsorption of 1.5 in the second
            // direction is reported at /BlockDirections/1/DamageAbsorption as "1.5 is outside 0 ..
            // 1".
            if (value >= low && value <= high) return std::nullopt;
            return detail::ContentIssue{fmt::format("/BlockDirections/{}/{}", i, field),
                                        fmt::format("{} is outside {} .. {}", value, low, high)};
        };
        for (auto issue :
             {outside("MinAngle", d.MinAngle, -180, 180), outside("MaxAngle", d.MaxAngle, -180, 180),
              outside("DamageAbsorption", d.DamageAbsorption, 0, 1),
              outside("KnockbackAbsorption", d.KnockbackAbsorption, 0, 1),
              outside("PoiseDamageAbsorption", d.PoiseDamageAbsorption, 0, 1)})
            if (issue) return issue;
    }
    return std::nullopt;
}

TUMBLE_REGISTER(Block) {
    t.Base<WeaponComponent>()
        .Method("EnableBlockWindow", &Block::EnableBlockWindow)
        .Method("DisableBlockWindow", &Block::DisableBlockWindow);
}

namespace {

// Subscribing and unsubscribing both build their delegate here, from the same method and object,
// so that the second can match what the first added.
Delegate<void(WeaponAttackPhases)> PhaseHandler(Block* self) {
    return Delegate<void(WeaponAttackPhases)>::Bind<&Block::HandleEnterAttackPhase>(self);
}
Delegate<void(SceneNode*)> BlockHandler(Block* self) {
    return Delegate<void(SceneNode*)>::Bind<&Block::HandleSuccessfulBlock>(self);
}

}  // namespace

tumble::DamageComponent* Block::DamageComponent() {
    return FromCore(damageComponent);
}
tumble::KnockbackComponent* Block::KnockbackComponent() {
    return FromCore(knockbackComponent);
}
tumble::PoiseComponent* Block::PoiseComponent() {
    return FromCore(poiseComponent);
}
tumble::Movement* Block::Movement() {
    return FromCore(movement);
}
ParticleComponent* Block::ParticleManager() {
    return FromCore(particleManager);
}

void Block::OnEnable() {
    WeaponComponentOf::OnEnable();
    if (WeaponAnimationEventHandler* relay = eventHandler.get(); relay && Initialised())
        Subscribe(relay->OnEnterAttackPhase, PhaseHandler(this));
}

void Block::OnDisable() {
    WeaponComponentOf::OnDisable();
    if (WeaponAnimationEventHandler* relay = eventHandler.get())
        Unsubscribe(relay->OnEnterAttackPhase, PhaseHandler(this));
}

void Block::OnStart() {
    WeaponComponentOf::OnStart();
    tumble::Entity* entity = Entity.get();
    // Angles are measured from the entity's node, not the weapon's. Without an entity or a
    // Movement, BlockAngle yields nothing and the damage modifier lets hits through unchanged.
    SceneNode* placement = entity ? &entity->Node() : nullptr;
    tumble::Movement* m = Movement();
    damageModifier = std::make_shared<BlockDamageModifier>(currentAttackData, m, placement);
    knockbackModifier = std::make_shared<BlockKnockbackModifier>(currentAttackData, m, placement);
    poiseDamageModifier = std::make_shared<BlockPoiseDamageModifier>(currentAttackData, m, placement);
}

void Block::OnFrame() {
    WeaponComponentOf::OnFrame();
    // Set by a phase event and cleared when the window opens or closes, so after one edge fires
    // the next waits for a new phase event.
    if (!shouldCheckBlockTime) return;
    // One edge per frame: a window that closes does not reopen from its spent start edge.
    if (isBlockWindowActive) {
        if (currentAttackData.BlockWindowEnd.IsPastTriggerTime()) DisableBlockWindow();
    } else if (currentAttackData.BlockWindowStart.IsPastTriggerTime()) {
        EnableBlockWindow();
    }
}

void Block::OnDestroyed() {
    // The modifiers sit in the entity's components, which can outlive this one, so an open window
    // has to be closed here or the entity would go on blocking.
    if (isBlockWindowActive) DisableBlockWindow();
    WeaponComponentOf::OnDestroyed();
}

void Block::SetCurrentAttackData() {
    WeaponComponentOf::SetCurrentAttackData();
    // The trigger times that HandleEnterAttackPhase writes go into this copy and leave the content
    // record as it was.
    CopyAttackData(currentAttackData);
}

void Block::HandleEnterAttackPhase(WeaponAttackPhases phase) {
    // Only the edge that can come next is armed: the end while the window is open, the start while
    // it is closed. The result replaces the flag, so a later phase event overrides what an earlier
    // one set.
    PhaseTime& edge =
        isBlockWindowActive ? currentAttackData.BlockWindowEnd : currentAttackData.BlockWindowStart;
    shouldCheckBlockTime = edge.SetTriggerTime(phase);
}

void Block::EnableBlockWindow() {
    if (!damageModifier) return;  // before the first frame
    isBlockWindowActive = true;
    Subscribe(damageModifier->OnBlock, BlockHandler(this));
    if (tumble::DamageComponent* d = DamageComponent()) d->DamageModifiers.AddModifier(damageModifier);
    if (tumble::KnockbackComponent* k = KnockbackComponent())
        k->KnockbackModifiers.AddModifier(knockbackModifier);
    if (tumble::PoiseComponent* p = PoiseComponent())
        p->PoiseDamageModifiers().AddModifier(poiseDamageModifier);
    shouldCheckBlockTime = false;
}

void Block::DisableBlockWindow() {
    isBlockWindowActive = false;
    if (damageModifier) Unsubscribe(damageModifier->OnBlock, BlockHandler(this));
    // Uses the stored references, not the getters, so closing looks up nothing in the core; a
    // component that is gone is skipped.
    if (tumble::DamageComponent* d = damageComponent.get()) d->DamageModifiers.RemoveModifier(damageModifier);
    if (tumble::KnockbackComponent* k = knockbackComponent.get())
        k->KnockbackModifiers.RemoveModifier(knockbackModifier);
    if (tumble::PoiseComponent* p = poiseComponent.get())
        p->PoiseDamageModifiers().RemoveModifier(poiseDamageModifier);
    shouldCheckBlockTime = false;
}

void Block::HandleSuccessfulBlock(SceneNode* blockedObj) {
    // Starting particles may destroy this component, so the reference is tested before the member
    // OnBlock is touched. blockedObj is the attacker's node as sent by the damage modifier.
    const Ref<Block> self(this);
    if (ParticleComponent* p = ParticleManager())
        p->StartParticlesWithRandomRotation(currentAttackData.BlockParticles.get(),
                                            currentAttackData.BlockParticlesOffset);
    if (!self) return;
    OnBlock.Invoke(blockedObj);
}

}  // namespace tumble
