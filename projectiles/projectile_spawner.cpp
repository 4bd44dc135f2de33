#include "projectiles/projectile_spawner.h"

#include <fmt/format.h>

#include "entities/entity.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "projectiles/projectile.h"
#include "projectiles/projectile_data_so.h"
#include "projectiles/projectile_modifiers.h"
#include "projectiles/projectile_pool.h"

namespace tumble {

Projectile* ProjectileSpawner::Spawn(const SceneNode& projectileTemplate, ProjectileDataSO* data,
                                     Vector3 position, float angle, SceneNode* parent, Entity* spawningEntity,
                                     Entity* entity, const std::shared_ptr<AttackModifierList>& modifiers) {
    // Held across the calls below, any of which may destroy what they name.
    const Ref<ProjectileDataSO> dataRef(data);
    const Ref<Entity> spawningRef(spawningEntity);
    const Ref<Entity> entityRef(entity);
    SceneNode* made =
        ProjectilePool::Current().Acquire(projectileTemplate, position, math::Euler(0, 0, angle), parent);
    if (!made) return nullptr;
    auto* projectile = made->GetComponent<Projectile>();
    if (!projectile) {
        Log::Error(fmt::format("The projectile template {} has no Projectile", projectileTemplate.Name()),
                   made);
        return nullptr;
    }
    const Ref<Projectile> ref(projectile);
    auto handOver = [&] {
        if (!modifiers || !ref) return;
        if (auto* list = ref->Node().GetComponent<ProjectileModifiers>()) list->SetModifiers(modifiers);
    };
    handOver();
    // The data asset names the template, so a template cannot preset it (content refuses circles): the
    // copy gets it before its launch step, which reads it.
    if (dataRef) projectile->SetData(dataRef.get());
    projectile->Init(spawningRef.get());
    if (!ref) return nullptr;
    ref->CreateProjectile(dataRef.get(), entityRef.get());
    handOver();
    return ref.get();
}

}  // namespace tumble
