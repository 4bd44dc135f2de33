#pragma once

#include <string>

#include "entities/entity_rig.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/physics2d.h"
#include "projectiles/projectile.h"
#include "projectiles/projectile_data_so.h"
#include "projectiles/projectile_spawner.h"
#include "support/engine_fixture.h"

namespace tumble::testing {

// Projectiles made as content makes them: templates and data assets are JSON resources, loaded by the
// engine's resources, spawned through the spawning sequence onto real 2D bodies. The project's layers
// (content/project.json) name "Parryable" 8, "Ground" 9, "Player" 10 and "Enemy" 11.
class ProjectileFixture : public EngineFixture {
protected:
    static constexpr int32_t kParryable = 8;
    static constexpr int32_t kGround = 9;
    static constexpr int32_t kPlayer = 10;
    static constexpr int32_t kEnemy = 11;

    ProjectileFixture() : EngineFixture(ContentSettings()) {}

    // A data asset at `path` with these records.
    ProjectileDataSO* Data(const std::string& path, Json records, Json extra = Json::object()) {
        Json asset = {{"type", "ProjectileDataSO"}, {"ComponentDataList", std::move(records)}};
        for (auto& [k, v] : extra.items())
            asset[k] = v;
        engine.Resources().RegisterSource(path, asset);
        return Resources::Load<ProjectileDataSO>(path);
    }

    // A projectile template at `path`: a body without gravity, a Projectile, the given components after
    // them and a child "Sprite" with a sprite renderer.
    SceneNode* Template(const std::string& path, Json components = Json::array(),
                        Json projectile = Json::object(),
                        Json body = {{"type", "Rigidbody2D"}, {"gravityScale", 0}}) {
        Json list = Json::array({body});
        Json core = {{"type", "Projectile"}};
        for (auto& [k, v] : projectile.items())
            core[k] = v;
        list.push_back(core);
        for (auto& c : components)
            list.push_back(c);
        Json node = {
            {"name", "Arrow"},
            {"components", list},
            {"children", Json::array({{{"name", "Sprite"},
                                       {"components", Json::array({{{"type", "SpriteRenderer"}}})}}})}};
        engine.Resources().RegisterSource(path, Json{{"node", node}});
        return Resources::Load<SceneNode>(path);
    }

    Projectile* Spawn(SceneNode* projectileTemplate, ProjectileDataSO* data, Vector3 at, float angle,
                      Entity* shooter) {
        return ProjectileSpawner::Spawn(*projectileTemplate, data, at, angle, nullptr, shooter, shooter);
    }

    // The projectile was removed: back in the pool (inactive) or destroyed.
    template <typename T>
    static bool Gone(const Ref<T>& target) {
        T* live = target.get();
        if constexpr (std::is_same_v<T, SceneNode>) {
            return !live || !live->ActiveInHierarchy();
        } else {
            return !live || !live->Node().ActiveInHierarchy();
        }
    }

    // A fighter with stats, damage, death and a trigger hurt box on its Core node (layer `layer`).
    EntityRig Fighter(const std::string& name, TeamId team, Vector2 at, int32_t layer) {
        return MakeEntity({.name = name, .team = team, .position = at, .body = false, .layer = layer},
                          [](EntityRig& r) {
                              r.coreNode->AddComponent<EntityStats>();
                              r.coreNode->AddComponent<DamageComponent>();
                              auto* hurtBox = r.coreNode->AddComponent<BoxCollider2D>();
                              hurtBox->size = Vector2(1, 2);
                              hurtBox->isTrigger = true;
                              r.coreNode->AddComponent<Death>();
                              r.coreNode->AddComponent<ParticleComponent>();
                          });
    }
    // A box record centred on (cx, cy).
    static Json Box(float cx, float cy, float w, float h) {
        return {{"x", cx - w / 2}, {"y", cy - h / 2}, {"width", w}, {"height", h}};
    }
    static int32_t Health(const EntityRig& rig) { return rig.Get<EntityStats>()->currentHealth.TotalValue(); }

    // A static box of the level on `layer`.
    SceneNode* Wall(Vector2 at, Vector2 size, int32_t layer, const std::string& name = "Wall") {
        SceneNode* node = SceneNode::Create(name);
        node->SetPosition(Vector3(at, 0));
        node->SetLayer(layer);
        node->AddComponent<BoxCollider2D>()->size = size;
        return node;
    }
};

}  // namespace tumble::testing
