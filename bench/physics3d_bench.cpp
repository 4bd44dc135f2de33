/*
 * Measures ray and sphere casts made through Physics and made directly on Bullet, so that the gap
 * between paired results is what the wrapper adds. Each query benchmark builds its own World
 * before the timed loop, and a fixed seed gives them all the same colliders and queries. The level
 * benchmark instead drives a whole Engine: it places static boxes, crates and a player, runs
 * warm-up frames, then times further frames of the same motion and counts their allocations.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "bench/allocation_counter.h"
#include "platform/character/third_person_character.h"
#include "platform/character/user_control.h"
#include "platform/engine/engine.h"
#include "platform/physics3d/detail/world3d.h"
#include "platform/physics3d/physics.h"
#include "platform/physics3d/physics_world.h"
#include "platform/scene/scene_node.h"

// The 3D query wrappers against the same Bullet calls on the same world: layer filtering, the exact check of
// casts that start inside a collider and the answer's Ref should cost little over what Bullet does itself.
// Then a steady physics step of a small level, which must allocate nothing once warmed up.

namespace tumble {
namespace {

constexpr int kColliders = 400;
// The loops index with i % kQueries, so World has to store at least this many origins and
// directions.
constexpr int kQueries = 64;
constexpr float kRayLength = 15;
constexpr float kSphereRadius = 0.4f;

// A 40 m cube scattered with boxes, balls and capsules on two layers, and the starts of the queries.
class World {
public:
    World() {
        // The constant seed makes every World identical. An extra draw anywhere shifts all later
        // values, and with them the geometry and the queries.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly, so the result lies in [0, 1) and never
            // reaches 1. The first draw is 342300 / 16777216, about 0.0204, which * 40 - 20 turns
            // into about -19.2.
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < kColliders; ++i) {
            SceneNode* node = SceneNode::Create("c");
            node->SetPosition(Vector3(next() * 40 - 20, next() * 40 - 20, next() * 40 - 20));
            node->SetEulerAngles(Vector3(next() * 90, next() * 90, 0));
            // Layers alternate while shapes repeat every three colliders, so each shape occurs on
            // both layers.
            node->SetLayer(i % 2 == 0 ? 8 : 9);
            if (i % 3 == 0) {
                node->AddComponent<SphereCollider>()->radius = 0.2f + next() * 0.6f;
            } else if (i % 3 == 1) {
                auto* capsule = node->AddComponent<CapsuleCollider>();
                capsule->radius = 0.2f + next() * 0.3f;
                capsule->height = 1 + next() * 2;
            } else {
                node->AddComponent<BoxCollider>()->size =
                    Vector3(0.3f + next(), 0.3f + next(), 0.3f + next());
            }
        }
        // No frame runs in the query benchmarks, so the node poses are synced by hand before the
        // first cast.
        Physics::SyncTransforms();
        for (int i = 0; i < kQueries; ++i) {
            origins.push_back(Vector3(next() * 40 - 20, next() * 40 - 20, next() * 40 - 20));
            // Subtracting 0.5 lets directions point to either side of each axis. Unit length
            // matters because the Bullet benchmarks multiply the direction by kRayLength to find
            // the end point.
            directions.push_back(math::Normalized(Vector3(next() - 0.5f, next() - 0.5f, next() - 0.5f)));
        }
    }

    btDiscreteDynamicsWorld& Native() { return PhysicsWorld::Current().Internal().Native(); }

    // As a member, the engine exists before the constructor body creates its first node.
    Engine engine;
    std::vector<Vector3> origins, directions;
};

btVector3 Bt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}

void BM_Physics3D_RaycastWrapper(benchmark::State& state) {
    World world;
    size_t i = 0;
    for (auto _ : state) {
        // The mask admits both collider layers, matching the Bullet benchmark, which sets no
        // filter of its own.
        const RaycastHit hit = Physics::Raycast(world.origins[i % kQueries], world.directions[i % kQueries],
                                                kRayLength, LayerMask::Everything());
        // Using the result keeps the compiler from discarding the query as dead code.
        benchmark::DoNotOptimize(hit.distance);
        ++i;
    }
}
BENCHMARK(BM_Physics3D_RaycastWrapper);

void BM_Physics3D_RaycastBullet(benchmark::State& state) {
    World world;
    btDiscreteDynamicsWorld& native = world.Native();
    size_t i = 0;
    for (auto _ : state) {
        const btVector3 from = Bt(world.origins[i % kQueries]);
        // Bullet takes two end points instead of a direction and a length. The conversion stays
        // inside the timed loop as part of making the call.
        const btVector3 to = from + Bt(world.directions[i % kQueries]) * kRayLength;
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as the wrapper asks
        native.rayTest(from, to, callback);
        benchmark::DoNotOptimize(callback.m_hitPointWorld);
        ++i;
    }
}
BENCHMARK(BM_Physics3D_RaycastBullet);

void BM_Physics3D_SphereCastWrapper(benchmark::State& state) {
    World world;
    size_t i = 0;
    for (auto _ : state) {
        const RaycastHit hit =
            Physics::SphereCast(world.origins[i % kQueries], kSphereRadius, world.directions[i % kQueries],
                                kRayLength, LayerMask::Everything());
        benchmark::DoNotOptimize(hit.distance);
        ++i;
    }
}
BENCHMARK(BM_Physics3D_SphereCastWrapper);

void BM_Physics3D_SphereCastBullet(benchmark::State& state) {
    World world;
    btDiscreteDynamicsWorld& native = world.Native();
    // One shape serves all sweeps, so its construction is not timed.
    btSphereShape sphere(kSphereRadius);
    size_t i = 0;
    for (auto _ : state) {
        const btVector3 from = Bt(world.origins[i % kQueries]);
        const btVector3 to = from + Bt(world.directions[i % kQueries]) * kRayLength;
        btCollisionWorld::ClosestConvexResultCallback callback(from, to);
        native.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), callback);
        benchmark::DoNotOptimize(callback.m_hitPointWorld);
        ++i;
    }
}
BENCHMARK(BM_Physics3D_SphereCastBullet);

// A small level: a floor, platforms and walls, a stack of crates, a character walking a circle through
// them, a trigger it passes. One iteration is one frame of 1/60 s (the physics steps it owes).
void BM_Physics3D_LevelFrame(benchmark::State& state) {
    Engine engine;
    // Makes a collider without a Rigidbody; the crates get theirs afterwards through the returned
    // node.
    auto box = [](const char* name, Vector3 at, Vector3 size, int32_t layer) {
        SceneNode* node = SceneNode::Create(name);
        node->SetPosition(at);
        node->SetLayer(layer);
        node->AddComponent<BoxCollider>()->size = size;
        return node;
    };
    // Centred at -0.5 with a height of 1, the floor has its top at y = 0, the level the other
    // heights are based on.
    box("Floor", {0, -0.5f, 0}, {60, 1, 60}, 9);
    for (int i = 0; i < 12; ++i) {
        // 0.5236 radians is about 30 degrees, so twelve steps close the circle.
        const float a = static_cast<float>(i) * 0.5236f;
        box("Platform", {12 * std::cos(a), 0.15f, 12 * std::sin(a)}, {2, 0.3f, 2}, 9);
        box("Wall", {18 * std::cos(a), 1, 18 * std::sin(a)}, {1, 2, 4}, 9);
    }
    for (int i = 0; i < 8; ++i) {
        // Unit crates one unit apart in y start face to face, each shifted 0.1 in x, which leaves
        // the top one 0.7 off the bottom one.
        SceneNode* crate = box(
            "Crate", {3.0f + 0.1f * static_cast<float>(i), 0.5f + static_cast<float>(i), 6}, {1, 1, 1}, 0);
        crate->AddComponent<Rigidbody>()->SetMass(5);
    }
    SceneNode* zone = box("Zone", {0, 1, 8}, {3, 2, 3}, 0);
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    SceneNode* player = SceneNode::Create("Player");
    player->SetTag("Player");
    player->SetLayer(10);
    player->SetPosition({8, 0, 0});
    player->AddComponent<Rigidbody>()->SetMass(60);
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    // Half the height of 1.8, so the capsule's lower end sits at the node's origin, on the floor.
    capsule->center = Vector3(0, 0.9f, 0);
    auto* control = player->AddComponent<UserControl>();
    player->AddComponent<ThirdPersonCharacter>();
    int64_t frame = 0;
    auto step = [&] {
        // At 0.01 radians a frame the heading turns full circle in about 628 frames. The counter
        // runs on from warm-up into the timed loop, so the motion has no jump between them.
        const float a = static_cast<float>(frame) * 0.01f;
        control->state.move = Vector3(-std::sin(a), 0, std::cos(a));
        control->state.lookPos = player->Position() + control->state.move * 10.0f;
        // Jump is held for the first 10 of every 90 frames.
        control->state.jump = frame % 90 < 10;
        engine.Frame(1.0f / 60.0f);
        ++frame;
    };
    // 600 frames are ten simulated seconds, nearly one full turn of the heading.
    for (int i = 0; i < 600; ++i)
        step();
    // Read after the warm-up so that setup and first-use growth are not counted.
    const size_t before = bench::Allocations();
    for (auto _ : state)
        step();
    // kAvgIterations divides the total by the iteration count, so the counter shows allocations
    // per frame.
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(bench::Allocations() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Physics3D_LevelFrame);

}  // namespace
}  // namespace tumble
