/*
 * Fires the projectiles of the current attack when the animation raises its attack-action event.
 * SpawnProjectiles copies the attack's entry, then for each spawn point asks the hooks for a count
 * and directions, mirrors offset and direction by facing, and hands each projectile to
 * ProjectileSpawner. Hooks, spawns and event handlers may run code that destroys this component,
 * so a reference to itself is tested after them. The relay subscribed to is remembered so that
 * OnDisable leaves the same one.
 */
#include "weapons/attack_ranged.h"

#include <algorithm>

#include <fmt/format.h>

#include "entities/core.h"
#include "entities/entity.h"
#include "entities/movement.h"
#include "foundation/vector_utilities.h"
#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "projectiles/projectile.h"
#include "projectiles/projectile_data_so.h"
#include "projectiles/projectile_spawner.h"
#include "weapons/weapon_animation_event_handler.h"
#include "weapons/weapon_modifiers.h"

namespace tumble {

TUMBLE_REGISTER(WeaponProjectileSpawnPoint) {
    t.Field("offset", &WeaponProjectileSpawnPoint::offset)
        .Field("direction", &WeaponProjectileSpawnPoint::direction)
        .Field("projectileData", &WeaponProjectileSpawnPoint::projectileData);
}

TUMBLE_REGISTER(AttackRangedStruct) {
    t.Field("AttackName", &AttackRangedStruct::AttackName)
        .Field("debug", &AttackRangedStruct::debug)
        .Field("AttackData", &AttackRangedStruct::AttackData);
}

TUMBLE_REGISTER(AttackRangedData) {
    DescribeWeaponComponentData<AttackRangedStruct>(t);
}

AttackRangedData::AttackRangedData()
    : WeaponComponentDataOf("AttackRangedData", {&TypeRegistry::Of<AttackRanged>()}) {}

// Reports only the first problem, with a path to the spawn point: a missing asset in the third one
// gives /AttackData/2/projectileData. The asset is tested first because the template test reads
// through it.
std::optional<detail::ContentIssue> AttackRangedData::CheckEntry(const AttackRangedStruct& entry) const {
    for (size_t i = 0; i < entry.AttackData.size(); ++i) {
        const ProjectileDataSO* projectile = entry.AttackData[i].projectileData.get();
        if (!projectile)
            return detail::ContentIssue{fmt::format("/AttackData/{}/projectileData", i),
                                        "expected a projectile data asset"};
        if (!projectile->ProjectileTemplate)
            return detail::ContentIssue{fmt::format("/AttackData/{}/projectileData", i),
                                        "the projectile data asset has no ProjectileTemplate"};
    }
    return std::nullopt;
}

TUMBLE_REGISTER(AttackRanged) {
    t.Base<WeaponComponent>();
}

namespace {

Delegate<void()> SpawnHandler(AttackRanged* self) {
    return Delegate<void()>::Bind<&AttackRanged::SpawnProjectiles>(self);
}

}  // namespace

Movement* AttackRanged::Movement() {
    if (!movement) {
        if (const tumble::Core* c = core.get()) c->GetCoreComponent(movement);
    }
    return movement.get();
}

void AttackRanged::OnInit() {
    WeaponComponentOf::OnInit();
    projectileContainer = Engine::Current().FindWithTag("ProjectileContainer");
    if (!projectileContainer)
        Log::Error(
            fmt::format("{}: the scene has no node tagged \"ProjectileContainer\"; projectiles go to the "
                        "scene root",
                        ToString()),
            this);
}

void AttackRanged::OnEnable() {
    WeaponComponentOf::OnEnable();
    if (!Initialised()) return;
    if (WeaponAnimationEventHandler* relay = eventHandler.get()) {
        Subscribe(relay->OnAttackAction, SpawnHandler(this));
        listening_ = relay;
    }
}

void AttackRanged::OnDisable() {
    WeaponComponentOf::OnDisable();
    // listening_ rather than eventHandler names the relay to leave, so it is the one OnEnable
    // subscribed to even if eventHandler has changed since.
    if (WeaponAnimationEventHandler* relay = listening_.get())
        Unsubscribe(relay->OnAttackAction, SpawnHandler(this));
    listening_ = nullptr;
}

void AttackRanged::SpawnProjectiles() {
    const AttackRangedData* record = data();
    if (!record) return;
    const Ref<AttackRanged> self(this);
    // A copy (in place): a spawn may regenerate the weapon and free the record.
    CopyAttackData(entry_);
    const AttackRangedStruct& entry = entry_;
    const tumble::Core* owner = core.get();
    // Held as references because a spawn may destroy either entity; get() is asked again for each
    // projectile.
    const Ref<tumble::Entity> spawningEntity(owner ? owner->Entity() : nullptr);
    const Ref<tumble::Entity> entity = Entity;
    const WeaponModifiers* weaponModifiers = GetComponent<WeaponModifiers>();
    // The shared pointer keeps the list alive through the loop, and the projectiles of one attack
    // action receive the same list.
    const std::shared_ptr<AttackModifierList> modifiers =
        weaponModifiers ? weaponModifiers->Modifiers() : std::shared_ptr<AttackModifierList>();
    for (const WeaponProjectileSpawnPoint& p : entry.AttackData) {
        if (!self) return;
        const int32_t n = OnSetNumberOfProjectiles.InvokeOr(numberToSpawn, numberToSpawn);
        if (!self) return;
        tumble::Movement* m = Movement();
        // Without a Movement the facing counts as 1. With facing -1, a weapon at x 10 and an
        // offset x of 0.5 spawn at 9.5, and direction (1, 0) becomes (-1, 0); y is not mirrored.
        const float f = static_cast<float>(m ? m->FacingDirection() : 1);
        const Vector3 at = Node().Position();
        offset = Vector2(at.x + f * p.offset.x, at.y + p.offset.y);
        direction = Vector2(f * p.direction.x, p.direction.y);
        const std::optional<const std::vector<Vector2>*> answer = OnSetProjectileDirection.Invoke(direction);
        if (!self) return;
        directions_.clear();
        if (answer && *answer) {
            // Copied because the handler's vector is valid only until the handler is asked again.
            directions_.assign((*answer)->begin(), (*answer)->end());
        } else {
            directions_.push_back(direction);
        }
        ProjectileDataSO* projectileData = p.projectileData.get();
        if (!projectileData || !projectileData->ProjectileTemplate) continue;  // refused at load
        const Ref<ProjectileDataSO> dataRef(projectileData);
        // The larger number wins: n 1 with three directions fires 3, and n 3 with one direction
        // also fires 3. Clamping n at 0 before the cast keeps a negative count from becoming a
        // huge size_t.
        const size_t count = std::max(static_cast<size_t>(std::max(n, 0)), directions_.size());
        for (size_t j = 0; j < count; ++j) {
            // A count above the directions fires the extra ones along the spawn point's direction.
            const Vector2 dir = j < directions_.size() ? directions_[j] : direction;
            // Read again for each projectile, since the previous spawn may have released the asset
            // or its template; the break ends this spawn point only.
            SceneNode* projectileTemplate = dataRef ? dataRef->ProjectileTemplate.get() : nullptr;
            if (!projectileTemplate) break;
            Projectile* made =
                ProjectileSpawner::Spawn(*projectileTemplate, dataRef.get(), Vector3(offset, 0),
                                         VectorUtilities::AngleFromVector2(dir), projectileContainer.get(),
                                         spawningEntity.get(), entity.get(), modifiers);
            if (!self) return;
            if (made) OnProjectileSpawned.Invoke(&made->Node());
            if (!self) return;
        }
    }
}

}  // namespace tumble
