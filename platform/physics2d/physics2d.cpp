/*
 * Turns the public static query and settings calls into calls on the current engine's Box2D
 * wrapper. A query goes through World(), which first takes in newly registered components. Its
 * arguments are then converted to Box2D vectors, radians, half extents and unsigned mask bits, and
 * the answers are converted back. Forms with many answers gather them in one shared scratch
 * vector, while single-answer forms use a QueryHit on the stack. The settings and SyncTransforms
 * reach the world directly, without that preparation.
 */
#include "platform/physics2d/physics2d.h"

#include <cmath>

#include "platform/physics2d/detail/world2d.h"
#include "platform/physics2d/physics2d_world.h"

namespace tumble {

namespace {

// Queries must come through here: PrepareQuery brings in colliders and bodies registered since the
// last sync, which a query would otherwise miss. Moved nodes alone do not trigger that sync.
detail::World2D& World() {
    detail::World2D& world = Physics2DWorld::Current().Internal();
    world.PrepareQuery();
    return world;
}

b2Vec2 ToNative(Vector2 v) {
    return b2Vec2(v.x, v.y);
}
Vector2 FromNative(b2Vec2 v) {
    return Vector2(v.x, v.y);
}
// The cast keeps the bit pattern, so a mask of -1 becomes 0xFFFFFFFF and ~(1 << 2), which is -5,
// becomes 0xFFFFFFFB.
uint32_t Bits(LayerMask mask) {
    return static_cast<uint32_t>(mask.value);
}

// A cast's length: infinite and huge ones stop at kMaxDistance, negative and NaN ones cast nothing.
float Length(float distance) {
    // Written as a negated comparison because NaN compares false with everything; `distance <= 0`
    // would let it through.
    if (!(distance > 0)) return 0;
    return std::min(distance, Physics2D::kMaxDistance);
}

RaycastHit2D ToHit(const detail::QueryHit& hit) {
    RaycastHit2D out;
    out.collider = Ref<Collider2D>(hit.collider);
    out.point = FromNative(hit.point);
    out.normal = FromNative(hit.normal);
    out.distance = hit.distance;
    return out;
}

// Keeps the order of `hits`, which the world has already sorted by distance and then serial, so
// the serial can be dropped here.
void ToHits(const std::vector<detail::QueryHit>& hits, std::vector<RaycastHit2D>& results) {
    results.clear();
    results.reserve(hits.size());
    for (const detail::QueryHit& hit : hits)
        results.push_back(ToHit(hit));
}

void ToColliders(const std::vector<detail::QueryHit>& hits, std::vector<Collider2D*>& results) {
    results.clear();
    results.reserve(hits.size());
    for (const detail::QueryHit& hit : hits)
        results.push_back(hit.collider);
}

// Answers are gathered here before they are converted, so repeated queries do not allocate.
std::vector<detail::QueryHit>& Scratch() {
    // One vector serves every caller, so the returned reference holds a query's answers only until
    // the next call to Scratch. Convert them before starting another query. Clearing keeps the
    // capacity.
    static std::vector<detail::QueryHit> hits;
    hits.clear();
    return hits;
}

}  // namespace

Vector2 Physics2D::Gravity() {
    return FromNative(Physics2DWorld::Current().Internal().Native().GetGravity());
}

void Physics2D::SetGravity(Vector2 gravity) {
    Physics2DWorld::Current().Internal().Native().SetGravity(ToNative(gravity));
}

void Physics2D::IgnoreLayerCollision(int32_t layerA, int32_t layerB, bool ignore) {
    // Layers index a 32-entry table and are shift counts for a 32-bit word, so anything outside 0
    // to 31 is ignored.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    detail::World2D& world = Physics2DWorld::Current().Internal();
    auto& ignored = world.Filter().ignored;
    const auto a = static_cast<uint32_t>(layerA), b = static_cast<uint32_t>(layerB);
    if (ignore) {
        // The table is kept symmetric: ignoring layers 3 and 5 sets bit 5 (value 32) in ignored[3]
        // and bit 3 (value 8) in ignored[5]. For a layer paired with itself, both lines touch the
        // same bit.
        ignored[a] |= 1u << b;
        ignored[b] |= 1u << a;
    } else {
        ignored[a] &= ~(1u << b);
        ignored[b] &= ~(1u << a);
    }
    // Comes after both words are written, so that refiltering never sees a half-updated pair.
    world.RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int32_t layerA, int32_t layerB) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    const auto& ignored = Physics2DWorld::Current().Internal().Filter().ignored;
    // Reading one word is enough, since the setter writes both directions.
    return ((ignored[static_cast<uint32_t>(layerA)] >> static_cast<uint32_t>(layerB)) & 1u) != 0;
}

void Physics2D::SyncTransforms() {
    Physics2DWorld::Current().Internal().SyncTransforms();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    detail::QueryHit hit{};
    // The world expects a unit or zero direction. Normalizing makes the distance count in world
    // units: direction (0, 5) with distance 2 reaches 2 units, not 10.
    if (!World().RayCastClosest(ToNative(origin), ToNative(math::Normalized(direction)), Length(distance),
                                Bits(mask), hit))
        return {};
    return ToHit(hit);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                LayerMask mask) {
    std::vector<RaycastHit2D> results;
    RaycastAll(origin, direction, distance, mask, results);
    return results;
}

void Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                           std::vector<RaycastHit2D>& results) {
    auto& hits = Scratch();
    World().RayCastAll(ToNative(origin), ToNative(math::Normalized(direction)), Length(distance), Bits(mask),
                       hits);
    ToHits(hits, results);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, LayerMask mask) {
    // The unnormalized difference is enough, as Raycast normalizes it. From (1, 1) to (4, 5) the
    // direction (3, 4) becomes (0.6, 0.8) and the length is 5. Lines longer than kMaxDistance are
    // cut there.
    return Raycast(start, end - start, math::Distance(start, end), mask);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, LayerMask mask) {
    std::vector<RaycastHit2D> results;
    LinecastAll(start, end, mask, results);
    return results;
}

void Physics2D::LinecastAll(Vector2 start, Vector2 end, LayerMask mask, std::vector<RaycastHit2D>& results) {
    RaycastAll(start, end - start, math::Distance(start, end), mask, results);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
    b2CircleShape circle;
    // A negative radius counts as its magnitude. The shape's own centre stays at zero, so the
    // transform alone places the circle.
    circle.m_radius = std::abs(radius);
    detail::QueryHit hit{};
    return World().OverlapFirst(circle, b2Transform(ToNative(center), b2Rot(0)), Bits(mask), hit)
               ? hit.collider
               : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, LayerMask mask) {
    b2CircleShape circle;
    circle.m_radius = std::abs(radius);
    auto& hits = Scratch();
    World().Overlap(circle, b2Transform(ToNative(center), b2Rot(0)), Bits(mask), hits);
    std::vector<Collider2D*> results;
    ToColliders(hits, results);
    return results;
}

// A box overlap is a box cast that does not move.
Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask) {
    detail::QueryHit hit{};
    // Box2D takes half extents and radians: size (2, -1) at 90 degrees becomes (1, 0.5) at about
    // 1.571. The zero direction and length keep the box where it stands.
    return World().BoxCastClosest(ToNative(center), ToNative(0.5f * glm::abs(size)), angle * math::kDeg2Rad,
                                  b2Vec2(0, 0), 0, Bits(mask), hit)
               ? hit.collider
               : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, LayerMask mask) {
    std::vector<Collider2D*> results;
    OverlapBoxAll(center, size, angle, mask, results);
    return results;
}

void Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, LayerMask mask,
                              std::vector<Collider2D*>& results) {
    auto& hits = Scratch();
    World().BoxCast(ToNative(center), ToNative(0.5f * glm::abs(size)), angle * math::kDeg2Rad, b2Vec2(0, 0),
                    0, Bits(mask), hits);
    // Only the collider pointers are kept, because an overlap's distance and normal carry no
    // answer for the caller.
    ToColliders(hits, results);
}

RaycastHit2D Physics2D::BoxCast(Vector2 center, Vector2 size, float angle, Vector2 direction, float distance,
                                LayerMask mask) {
    detail::QueryHit hit{};
    if (!World().BoxCastClosest(ToNative(center), ToNative(0.5f * glm::abs(size)), angle * math::kDeg2Rad,
                                ToNative(math::Normalized(direction)), Length(distance), Bits(mask), hit))
        return {};
    // Reached only when the cast found something; a miss has already returned a
    // default-constructed hit.
    return ToHit(hit);
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vector2 center, Vector2 size, float angle, Vector2 direction,
                                                float distance, LayerMask mask) {
    std::vector<RaycastHit2D> results;
    BoxCastAll(center, size, angle, direction, distance, mask, results);
    return results;
}

void Physics2D::BoxCastAll(Vector2 center, Vector2 size, float angle, Vector2 direction, float distance,
                           LayerMask mask, std::vector<RaycastHit2D>& results) {
    // The scratch vector is passed empty because the world appends to it; `results` is cleared
    // only later, in ToHits.
    auto& hits = Scratch();
    World().BoxCast(ToNative(center), ToNative(0.5f * glm::abs(size)), angle * math::kDeg2Rad,
                    ToNative(math::Normalized(direction)), Length(distance), Bits(mask), hits);
    ToHits(hits, results);
}

}  // namespace tumble
