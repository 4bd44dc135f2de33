/*
 * Runs three kinds of query (closest ray, box overlap, box cast) once through Physics2D and once
 * through handwritten Box2D callbacks. Each benchmark builds its own World, whose generator
 * restarts from a fixed seed, so both sides of a pair meet the same colliders and the same 64
 * queries in the same order. The Box2D side turns the shared constants into end points, half
 * extents and radians, and gathers its hits in a callback object.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_distance.h>

#include "platform/engine/engine.h"
#include "platform/physics2d/detail/world2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/scene/scene_node.h"

// The 2D query wrapper against direct Box2D calls on the same b2World: the wrapper's layer filtering, exact
// shapes and sorted answers should cost little over what Box2D does by itself.

namespace tumble {
namespace {

constexpr int kColliders = 400;
constexpr int kQueries = 64;

// A 40 m square scattered with boxes and circles on two layers, and the starts of the queries.
class World {
public:
    // The engine is a member, so it is already constructed when this body starts creating nodes.
    World() {
        uint32_t seed = 12345;
        // Unsigned overflow wraps, which the generator relies on. The shift leaves 24 bits, and
        // dividing by 2^24 gives a float from 0 up to but not including 1.
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < kColliders; ++i) {
            SceneNode* node = SceneNode::Create("c");
            node->SetPosition(Vector3(next() * 40 - 20, next() * 40 - 20, 0));
            node->SetEulerAngles(Vector3(0, 0, next() * 90));
            node->SetLayer(i % 2 == 0 ? 8 : 9);
            // Every fourth collider is a circle, 100 of the 400. Their indices are odd, so layer 8
            // holds 200 boxes and layer 9 holds 100 boxes and 100 circles.
            if (i % 4 == 3) {
                node->AddComponent<CircleCollider2D>()->radius = 0.2f + next() * 0.5f;
            } else {
                node->AddComponent<BoxCollider2D>()->size = Vector2(0.3f + next(), 0.3f + next());
            }
        }
        // No engine frame runs here and the Box2D benchmarks query the b2World directly, so the
        // poses set above must reach the bodies before the first query.
        Physics2D::SyncTransforms();
        for (int i = 0; i < kQueries; ++i) {
            origins.push_back(Vector2(next() * 40 - 20, next() * 40 - 20));
            // An angle within one full turn gives a unit direction, so multiplying it by a length
            // yields a distance in metres.
            const float a = next() * 6.2831853f;
            directions.push_back(Vector2(std::cos(a), std::sin(a)));
        }
    }

    b2World& Native() { return Physics2DWorld::Current().Internal().Native(); }

    Engine engine;
    std::vector<Vector2> origins, directions;
};

constexpr float kRayLength = 15;
// The overlap pair uses these as half extents, a box of 3 by 1; the cast pair uses them as the
// full size, 1.5 by 0.5.
const Vector2 kBoxSize{1.5f, 0.5f};
constexpr float kBoxAngle = 30;
constexpr float kCastDistance = 6;

// ----- ray, closest hit -----

void BM_Physics2D_RaycastWrapper(benchmark::State& state) {
    World world;
    size_t i = 0;
    for (auto _ : state) {
        const RaycastHit2D hit = Physics2D::Raycast(
            world.origins[i % kQueries], world.directions[i % kQueries], kRayLength, LayerMask::Everything());
        benchmark::DoNotOptimize(hit.distance);
        ++i;
    }
}
BENCHMARK(BM_Physics2D_RaycastWrapper);

class ClosestRay : public b2RayCastCallback {
public:
    // Box2D reports fixtures in no particular order. Returning the fraction clips the ray to this
    // hit: after one at 0.6, a fixture at 0.8 is no longer reported but one at 0.4 still replaces
    // it. The last report is therefore the closest.
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float fraction) override {
        fixture = f;
        point = p;
        return fraction;
    }
    // Stays null when the ray hits nothing.
    b2Fixture* fixture = nullptr;
    b2Vec2 point;
};

void BM_Physics2D_RaycastBox2D(benchmark::State& state) {
    World world;
    b2World& native = world.Native();
    size_t i = 0;
    for (auto _ : state) {
        const Vector2 o = world.origins[i % kQueries], d = world.directions[i % kQueries];
        // A fresh callback for each ray, so a miss cannot show the previous ray's fixture.
        ClosestRay callback;
        native.RayCast(&callback, b2Vec2(o.x, o.y), b2Vec2(o.x + d.x * kRayLength, o.y + d.y * kRayLength));
        benchmark::DoNotOptimize(callback.fixture);
        ++i;
    }
}
BENCHMARK(BM_Physics2D_RaycastBox2D);

// ----- box overlap, all -----

void BM_Physics2D_OverlapBoxAllWrapper(benchmark::State& state) {
    World world;
    std::vector<Collider2D*> results;
    size_t i = 0;
    for (auto _ : state) {
        // Doubled to the full size of 3 by 1, which matches the half extents given to SetAsBox in
        // the Box2D version.
        Physics2D::OverlapBoxAll(world.origins[i % kQueries], kBoxSize * 2.0f, kBoxAngle,
                                 LayerMask::Everything(), results);
        benchmark::DoNotOptimize(results.data());
        ++i;
    }
}
BENCHMARK(BM_Physics2D_OverlapBoxAllWrapper);

class Overlapping : public b2QueryCallback {
public:
    // QueryAABB only finds fixtures whose bounding boxes in the tree overlap, so each candidate
    // needs the exact shape test. Returning true keeps the query going to the next one.
    bool ReportFixture(b2Fixture* fixture) override {
        // Both child indices are 0 because circles and polygons have a single child.
        if (b2TestOverlap(fixture->GetShape(), 0, query, 0, fixture->GetBody()->GetTransform(), where))
            found->push_back(fixture);
        return true;
    }
    const b2Shape* query = nullptr;
    b2Transform where;
    std::vector<b2Fixture*>* found = nullptr;
};

void BM_Physics2D_OverlapBoxAllBox2D(benchmark::State& state) {
    World world;
    b2World& native = world.Native();
    std::vector<b2Fixture*> found;
    b2PolygonShape box;
    box.SetAsBox(kBoxSize.x, kBoxSize.y);
    size_t i = 0;
    for (auto _ : state) {
        const Vector2 o = world.origins[i % kQueries];
        // Clearing keeps the capacity, so later queries seldom need to allocate.
        found.clear();
        Overlapping callback;
        callback.query = &box;
        callback.where = b2Transform(b2Vec2(o.x, o.y), b2Rot(kBoxAngle * math::kDeg2Rad));
        callback.found = &found;
        b2AABB aabb;
        // The bounds are those of the box turned by 30 degrees, which are larger than its own 3 by
        // 1.
        box.ComputeAABB(&aabb, callback.where, 0);
        native.QueryAABB(&callback, aabb);
        benchmark::DoNotOptimize(found.data());
        ++i;
    }
}
BENCHMARK(BM_Physics2D_OverlapBoxAllBox2D);

// ----- box cast, all -----

void BM_Physics2D_BoxCastAllWrapper(benchmark::State& state) {
    World world;
    std::vector<RaycastHit2D> results;
    size_t i = 0;
    for (auto _ : state) {
        Physics2D::BoxCastAll(world.origins[i % kQueries], kBoxSize, kBoxAngle,
                              world.directions[i % kQueries], kCastDistance, LayerMask::Everything(),
                              results);
        benchmark::DoNotOptimize(results.data());
        ++i;
    }
}
BENCHMARK(BM_Physics2D_BoxCastAllWrapper);

struct NativeHit {
    b2Fixture* fixture;
    // Fraction of the translation at which the box touches: 0.5 of a 6 m cast means 3 m.
    float lambda;
    b2Vec2 point;
};

class SweptBox : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override {
        b2ShapeCastInput input;
        // The fixture is the fixed shape A and the box the moving shape B, so the translation
        // applies to the box alone.
        input.proxyA.Set(fixture->GetShape(), 0);
        input.proxyB.Set(query, 0);
        input.transformA = fixture->GetBody()->GetTransform();
        input.transformB = start;
        input.translationB = translation;
        b2ShapeCastOutput output;
        if (b2ShapeCast(&output, &input)) found->push_back({fixture, output.lambda, output.point});
        return true;
    }
    const b2Shape* query = nullptr;
    b2Transform start;
    b2Vec2 translation;
    std::vector<NativeHit>* found = nullptr;
};

void BM_Physics2D_BoxCastAllBox2D(benchmark::State& state) {
    World world;
    b2World& native = world.Native();
    std::vector<NativeHit> found;
    b2PolygonShape box;
    // SetAsBox takes half extents, while the wrapper is passed the full size.
    box.SetAsBox(kBoxSize.x * 0.5f, kBoxSize.y * 0.5f);
    size_t i = 0;
    for (auto _ : state) {
        const Vector2 o = world.origins[i % kQueries], d = world.directions[i % kQueries];
        found.clear();
        SweptBox callback;
        callback.query = &box;
        callback.start = b2Transform(b2Vec2(o.x, o.y), b2Rot(kBoxAngle * math::kDeg2Rad));
        callback.translation = b2Vec2(d.x * kCastDistance, d.y * kCastDistance);
        callback.found = &found;
        b2AABB aabb, end;
        box.ComputeAABB(&aabb, callback.start, 0);
        box.ComputeAABB(&end, b2Transform(callback.start.p + callback.translation, callback.start.q), 0);
        // The box moves without turning, so the union of its start and end bounds covers the whole
        // sweep. A diagonal cast also picks up fixtures off the path, which b2ShapeCast then
        // rejects.
        aabb.Combine(end);
        native.QueryAABB(&callback, aabb);
        // The tree query returns candidates in no order of distance, so sorting by fraction puts
        // the nearest hit first and charges this side for ordered answers too.
        std::sort(found.begin(), found.end(),
                  [](const NativeHit& a, const NativeHit& b) { return a.lambda < b.lambda; });
        benchmark::DoNotOptimize(found.data());
        ++i;
    }
}
BENCHMARK(BM_Physics2D_BoxCastAllBox2D);

}  // namespace
}  // namespace tumble
