#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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
#include "platform/log/log.h"
#include "platform/physics2d/physics2d.h"

namespace tumble {
namespace {

constexpr int32_t kGroundLayer = 9;

// An entity as the demo content lays it out, every core component on its Core child, standing on the floor.
Entity* MakeEntity(int index) {
    SceneNode* root = SceneNode::Create("Enemy" + std::to_string(index));
    root->SetActive(false);
    root->SetPosition(Vector3(static_cast<float>(index) * 2.0f, 1.0f, 0));
    auto* body = root->AddComponent<Rigidbody2D>();
    body->freezeRotation = true;
    root->AddComponent<BoxCollider2D>()->size = Vector2(1, 2);
    auto* entity = root->AddComponent<Entity>();
    entity->TeamID = TeamId::Team5;
    SceneNode* core = SceneNode::Create("Core", root);
    core->AddComponent<Core>();
    core->AddComponent<Movement>();
    auto* senses = core->AddComponent<CollisionSenses>();
    core->AddComponent<EntityStats>();
    core->AddComponent<DamageComponent>();
    auto* hurtBox = core->AddComponent<BoxCollider2D>();
    hurtBox->size = Vector2(1, 2);
    hurtBox->isTrigger = true;
    core->AddComponent<KnockbackComponent>();
    core->AddComponent<PoiseComponent>();
    core->AddComponent<Death>();
    core->AddComponent<ParticleComponent>();
    core->AddComponent<CoreColorComponent>();
    auto probe = [&](const char* name, Vector2 at) {
        SceneNode* node = SceneNode::Create(name, core);
        node->SetLocalPosition(Vector3(at, 0));
        return node;
    };
    senses->groundCheck = probe("GroundCheck", {0, -0.9f});
    senses->wallCheck = probe("WallCheck", {0, 0});
    senses->playerCheck = probe("PlayerCheck", {0, 0});
    senses->whatIsGround = LayerMask(1 << kGroundLayer);
    SceneNode* anim = SceneNode::Create("Animator", root);
    anim->AddComponent<Animator>();
    anim->AddComponent<EntityAnimationEventHandler>();
    root->SetActive(true);
    return entity;
}

struct Arena {
    Engine engine;
    std::vector<Entity*> entities;

    explicit Arena(int count) {
        Log::SetConsoleEnabled(false);
        SceneNode* floor = SceneNode::Create("Floor");
        floor->SetLayer(kGroundLayer);
        floor->SetPosition(Vector3(static_cast<float>(count), -0.5f, 0));
        floor->AddComponent<BoxCollider2D>()->size = Vector2(static_cast<float>(count) * 2 + 10, 1);
        for (int i = 0; i < count; ++i)
            entities.push_back(MakeEntity(i));
        for (int i = 0; i < 30; ++i)
            engine.Frame(0.02f);  // settle on the floor
    }
};

void ReportPerEntity(benchmark::State& state, int count) {
    // Seconds per entity and frame (shown inverted: the time of one entity's share of a frame).
    state.counters["per_entity"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One engine frame (one physics step, the entities' core updates) of `count` resting entities.
void BM_EntityFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Arena arena(count);
    for (auto _ : state)
        arena.engine.Frame(0.02f);
    ReportPerEntity(state, count);
}
BENCHMARK(BM_EntityFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The entities' own share of a frame: every Core updating its core components, without the engine's passes
// and the physics step.
void BM_CoreUpdates(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Arena arena(count);
    std::vector<Core*> cores;
    for (Entity* e : arena.entities)
        cores.push_back(e->Core());
    for (auto _ : state)
        for (Core* core : cores)
            core->OnUpdate();
    ReportPerEntity(state, count);
}
BENCHMARK(BM_CoreUpdates)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same frame with what a behaviour typically asks of each entity: the senses it steers by, a velocity
// write and a read of its health.
void BM_EntityFrameWithBehaviour(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Arena arena(count);
    std::vector<CollisionSenses*> senses;
    std::vector<Movement*> movement;
    std::vector<EntityStats*> stats;
    for (Entity* e : arena.entities) {
        senses.push_back(e->Core()->GetCoreComponent<CollisionSenses>());
        movement.push_back(e->Core()->GetCoreComponent<Movement>());
        stats.push_back(e->Core()->GetCoreComponent<EntityStats>());
    }
    int32_t grounded = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < senses.size(); ++i) {
            grounded += senses[i]->Ground() ? 1 : 0;
            grounded += senses[i]->WallFront() ? 1 : 0;
            movement[i]->SetVelocityX(0);
            grounded += stats[i]->currentHealth.TotalValue() > 0 ? 1 : 0;
        }
        arena.engine.Frame(0.02f);
    }
    benchmark::DoNotOptimize(grounded);
    ReportPerEntity(state, count);
}
BENCHMARK(BM_EntityFrameWithBehaviour)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tumble
