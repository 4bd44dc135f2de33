/*
 * Turns game events into entries of the run report and counts them by kind. SceneEntered drops the
 * old subscriptions and arms a scan, and the next AfterFrame runs Watch once to subscribe to the
 * entities found. The parts of a weapon are subscribed at its first attack, a projectile at its
 * first launch. Subscriptions go through Listen, which leaves an undo in unwatch_; the reporting
 * handlers capture `this`, so those undos have to run before the object goes.
 */
#include "app/fight_report.h"

#include <cmath>

#include <fmt/format.h>

#include "app/run_report.h"
#include "entities/core.h"
#include "entities/damage_component.h"
#include "entities/death.h"
#include "entities/entity.h"
#include "entities/entity_stats.h"
#include "entities/knockback_component.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_node.h"
#include "projectiles/projectile.h"
#include "projectiles/stick_in_environment.h"
#include "weapons/attack_ranged.h"
#include "weapons/block.h"
#include "weapons/parry.h"
#include "weapons/weapon.h"

namespace tumble {

namespace {

std::string NameOf(const SceneNode* node) {
    // A missing source still gets a word, so the texts built from this read "nothing hits X" and
    // never have a gap.
    if (!node) return "nothing";
    // A hit names the entity, not the core or weapon node below it.
    if (const auto* entity = node->GetComponentInParent<Entity>()) return std::string(entity->Node().Name());
    return std::string(node->Name());
}

// Adds `handler` to the event of `source` and remembers how to take it out while the source lives.
template <typename Source, typename... Args>
void Listen(std::vector<std::function<void()>>& unwatch, Source* source, Event<Args...>& event,
            Delegate<void(Args...)> handler) {
    event.Add(handler);
    // `raw` is a plain pointer to an event inside the source and dangles once the source is gone,
    // so the undo asks `ref` before using it. The undo keeps its own copy of the handler, since
    // that is what Remove is given to find the entry.
    Ref<Source> ref(source);
    Event<Args...>* raw = &event;
    unwatch.push_back([ref, raw, handler] {
        if (ref) raw->Remove(handler);
    });
}

}  // namespace

FightReport::~FightReport() {
    DropWatches();
}

void FightReport::DropWatches() {
    for (auto& undo : unwatch_)
        undo();
    unwatch_.clear();
    // These sets and the map are keyed by raw addresses. They must go together with the
    // subscriptions: an object of the next scene at a reused address would otherwise pass as
    // already watched and get no handlers.
    projectilesSeen_.clear();
    health_.clear();
    weaponsSeen_.clear();
}

void FightReport::SceneEntered() {
    DropWatches();
    scan_ = true;
}

void FightReport::AfterFrame() {
    if (!scan_) return;
    // Cleared before the scan, so one SceneEntered leads to one Watch; a second scan would
    // subscribe every handler twice.
    scan_ = false;
    Watch();
}

void FightReport::Add(const char* kind, std::string text, Json detail) {
    // A kind not counted yet reads as 0, so the first "hit" stores 1, and a kind that never
    // happened has no key at all.
    totals_[kind] = totals_.value(kind, 0) + 1;
    report_.Add(kind, std::move(text), std::move(detail));
}

// The fighters exist and their weapons are generated once the scene has run a frame.
void FightReport::Watch() {
    for (Entity* entity : FindObjectsOfType<Entity>()) {
        const std::string name(entity->Node().Name());
        tumble::Core* core = entity->Core();
        if (!core) continue;
        for (const Ref<EntityWeapon>& slot : entity->WeaponArr()) {
            // The cast gives null for an empty slot as well as for a slot holding another kind of
            // EntityWeapon; both are passed over.
            auto* weapon = dynamic_cast<Weapon*>(slot.get());
            if (!weapon) continue;
            const std::string weaponName(weapon->Node().Name());
            // This runs at each attack, but the insert into weaponsSeen_ succeeds only the first
            // time, so WatchWeapon subscribes the weapon's parts once.
            Listen(unwatch_, weapon, weapon->OnEnterEvent,
                   Delegate<void()>([this, name, weaponName, ref = Ref<Weapon>(weapon)] {
                       if (!ref) return;
                       // The weapon's components are generated with its entity's start: watched from its
                       // first attack on.
                       if (weaponsSeen_.insert(ref.get()).second) WatchWeapon(*ref, name);
                       // Reported one higher than the counter stands: a counter of 0 is written as
                       // attack 1.
                       const int32_t counter = ref->CurrentAttackCounter();
                       Add("attack", fmt::format("{} swings {} (attack {})", name, weaponName, counter + 1),
                           Json{{"entity", name}, {"weapon", weaponName}, {"attack", counter + 1}});
                   }));
        }
        auto* damage = core->GetCoreComponent<DamageComponent>();
        auto* stats = core->GetCoreComponent<EntityStats>();
        if (damage && stats) {
            // The starting health has to be stored before the first change. Without it the
            // handler's map lookup would create a 0, and the first loss would not look like a
            // loss.
            health_[stats] = static_cast<float>(stats->currentHealth.CachedTotalValue());
            // The damage event names a source but no amount, the health event shows an amount but
            // no source. This string, shared by both handlers, joins them: a loss is credited to
            // the source OnDamage named last, or to "nothing" before the first.
            auto attacker = std::make_shared<std::string>("nothing");
            Listen(unwatch_, damage, damage->OnDamage,
                   Delegate<void(SceneNode*)>([attacker](SceneNode* from) { *attacker = NameOf(from); }));
            Listen(unwatch_, stats, stats->currentHealth.ValueChange,
                   Delegate<void()>([this, name, attacker, ref = Ref<EntityStats>(stats)] {
                       if (!ref) return;
                       const float now = static_cast<float>(ref->currentHealth.CachedTotalValue());
                       // A reference into the map, so the assignment at the end moves the
                       // baseline, on a rise as well as on a loss. From 100 to 80 reports a hit of
                       // 20; healing to 90 reports nothing but stores 90; a drop to 75 then
                       // reports 15.
                       float& before = health_[ref.get()];
                       if (now < before)
                           Add("hit",
                               fmt::format("{} hits {} for {} ({} -> {})", *attacker, name, before - now,
                                           before, now),
                               Json{{"attacker", *attacker},
                                    {"target", name},
                                    {"damage", before - now},
                                    {"health", now}});
                       before = now;
                   }));
        }
        if (auto* knockback = core->GetCoreComponent<KnockbackComponent>())
            Listen(unwatch_, knockback, knockback->OnKnockback,
                   Delegate<void(const KnockbackData&)>([this, name](const KnockbackData& data) {
                       const std::string from =
                           data.Source ? std::string(data.Source->Node().Name()) : "nothing";
                       Add("knockback", fmt::format("{} knocks {} back at {}", from, name, data.Strength),
                           Json{{"attacker", from}, {"target", name}, {"strength", data.Strength}});
                   }));
        if (auto* death = core->GetCoreComponent<Death>())
            Listen(unwatch_, death, death->OnDeathEvent, Delegate<void()>([this, name] {
                       Add("death", name + " dies", Json{{"entity", name}});
                   }));
    }
}

// Subscribes to the blocks, parries and ranged attacks below the weapon's node. It must run once
// per weapon between two DropWatches, because a second run would double every entry; the caller's
// weaponsSeen_ test sees to that.
void FightReport::WatchWeapon(Weapon& weapon, const std::string& name) {
    for (Block* block : weapon.Node().GetComponentsInChildren<Block>(true))
        Listen(unwatch_, block, block->OnBlock, Delegate<void(SceneNode*)>([this, name](SceneNode* from) {
                   Add("block", fmt::format("{} blocks {}", name, NameOf(from)),
                       Json{{"entity", name}, {"from", NameOf(from)}});
               }));
    for (Parry* parry : weapon.Node().GetComponentsInChildren<Parry>(true))
        Listen(unwatch_, parry, parry->OnParry, Delegate<void(SceneNode*)>([this, name](SceneNode* what) {
                   Add("parry", fmt::format("{} parries {}", name, NameOf(what)),
                       Json{{"entity", name}, {"parried", NameOf(what)}});
               }));
    for (AttackRanged* ranged : weapon.Node().GetComponentsInChildren<AttackRanged>(true))
        Listen(unwatch_, ranged, ranged->OnProjectileSpawned,
               Delegate<void(SceneNode*)>([this](SceneNode* made) { WatchProjectile(made); }));
}

// A pooled projectile comes back for later shots: the first launch subscribes, a later one is a recycle.
void FightReport::WatchProjectile(SceneNode* node) {
    auto* projectile = node ? node->GetComponent<Projectile>() : nullptr;
    if (!projectile) return;
    const std::string name(node->Name());
    // An address already in the set marks a reused projectile. Its handlers from the first launch
    // are still in place, so it gets the "launched" entry and then returns early; subscribing
    // again would report each later "stuck" and "despawned" twice.
    const bool recycled = !projectilesSeen_.insert(projectile).second;
    Add("arrow", fmt::format("{} launched{}", name, recycled ? " (recycled)" : ""),
        Json{{"projectile", name}, {"event", "launched"}, {"recycled", recycled}});
    if (recycled) return;
    Listen(unwatch_, projectile, projectile->OnBeforeDisable, Delegate<void()>([this, name] {
               Add("arrow", name + " despawned", Json{{"projectile", name}, {"event", "despawned"}});
           }));
    for (StickInEnvironment* stick : node->GetComponentsInChildren<StickInEnvironment>(true))
        Listen(unwatch_, stick, stick->OnStick, Delegate<void()>([this, name] {
                   Add("arrow", name + " stuck", Json{{"projectile", name}, {"event", "stuck"}});
               }));
}

}  // namespace tumble
