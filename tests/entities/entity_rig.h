#pragma once

#include <functional>
#include <string>

#include "entities/boss_collision_senses.h"
#include "entities/collision_senses.h"
#include "entities/core.h"
#include "entities/core_color_component.h"
#include "entities/damage_component.h"
#include "entities/death.h"
#include "entities/entity.h"
#include "entities/entity_animation_event_handler.h"
#include "entities/entity_stats.h"
#include "entities/knockback_component.h"
#include "entities/movement.h"
#include "entities/particle_component.h"
#include "entities/poise_component.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/physics2d.h"
#include "platform/scene/scene_node.h"

namespace tumble::testing {

// An entity laid out as content lays it out: the root with its body and the Entity, a "Core" child with the
// Core and the core components, an "Animator" child. Built inactive and then activated, so the Entity's
// creation call sees the whole hierarchy.
struct EntityRig {
    SceneNode* root = nullptr;
    Entity* entity = nullptr;
    SceneNode* coreNode = nullptr;
    Core* core = nullptr;
    SceneNode* animNode = nullptr;
    Animator* animator = nullptr;
    Rigidbody2D* body = nullptr;
    BoxCollider2D* solid = nullptr;  // the body's own shape, on the root

    template <typename T>
    T* Get() const {
        return coreNode->GetComponentInChildren<T>(true);
    }
};

struct RigOptions {
    std::string name = "Enemy";
    TeamId team = TeamId::Team1;
    Vector2 position{0, 0};
    bool body = true;   // a dynamic Rigidbody2D and a 1 x 2 box on the root
    int32_t layer = 0;  // of the root and the Core node (the hurt box's layer)
    float gravityScale = 1;
};

// `fill` adds the core components to the (still inactive) Core node; `before` may touch the root first.
inline EntityRig MakeEntity(const RigOptions& options, const std::function<void(EntityRig&)>& fill,
                            const std::function<void(EntityRig&)>& before = nullptr) {
    EntityRig rig;
    rig.root = SceneNode::Create(options.name);
    rig.root->SetActive(false);
    rig.root->SetPosition(Vector3(options.position, 0));
    rig.root->SetLayer(options.layer);
    if (options.body) {
        rig.body = rig.root->AddComponent<Rigidbody2D>();
        rig.body->gravityScale = options.gravityScale;
        rig.body->freezeRotation = true;
        rig.solid = rig.root->AddComponent<BoxCollider2D>();
        rig.solid->size = Vector2(1, 2);
    }
    rig.entity = rig.root->AddComponent<Entity>();
    rig.entity->TeamID = options.team;
    rig.coreNode = SceneNode::Create("Core", rig.root);
    rig.coreNode->SetLayer(options.layer);
    rig.core = rig.coreNode->AddComponent<Core>();
    rig.animNode = SceneNode::Create("Animator", rig.root);
    rig.animator = rig.animNode->AddComponent<Animator>();
    rig.animNode->AddComponent<EntityAnimationEventHandler>();
    if (before) before(rig);
    if (fill) fill(rig);
    rig.root->SetActive(true);
    return rig;
}

// Every core component, with a trigger hurt box on the Core node and probes at the feet and the front.
inline void AddEveryCoreComponent(EntityRig& rig) {
    SceneNode& core = *rig.coreNode;
    core.AddComponent<Movement>();
    auto* senses = core.AddComponent<CollisionSenses>();
    core.AddComponent<EntityStats>();
    core.AddComponent<DamageComponent>();
    auto* hurtBox = core.AddComponent<BoxCollider2D>();
    hurtBox->size = Vector2(1, 2);
    hurtBox->isTrigger = true;
    core.AddComponent<KnockbackComponent>();
    core.AddComponent<PoiseComponent>();
    core.AddComponent<Death>();
    core.AddComponent<ParticleComponent>();
    core.AddComponent<CoreColorComponent>();
    auto probe = [&](const char* name, Vector2 at) {
        SceneNode* node = SceneNode::Create(name, &core);
        node->SetLocalPosition(Vector3(at, 0));
        return node;
    };
    senses->groundCheck = probe("GroundCheck", {0, -1});
    senses->edgeCheck = probe("EdgeCheck", {0.6f, -1});
    senses->wallCheck = probe("WallCheck", {0.5f, 0});
    senses->ledgeCheckHorizontal = probe("LedgeCheckHorizontal", {0.5f, 0.9f});
    senses->ledgeCheckVertical = probe("LedgeCheckVertical", {0.9f, 0.9f});
    senses->ceilingCheck = probe("CeilingCheck", {0, 1});
    senses->playerCheck = probe("PlayerCheck", {0.5f, 0});
}

}  // namespace tumble::testing
