/*
 * Turns a touched node, collider or raycast hit into a delivered hit record. The collider and hit
 * forms reduce their argument to a node with NodeOf and pass it to the node form, which finds the
 * receiver, applies the team test where there is one, and calls the receiver. A null node ends as
 * a null receiver and false. AngleFromFacingDirection stands apart and only measures where a
 * source lies.
 */
#include "entities/combat_utilities.h"

#include <cmath>

#include "entities/entity.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/raycast_hit2d.h"
#include "platform/scene/scene_node.h"

namespace tumble {

namespace {

// Whether a receiver of `team` must refuse a hit from `source`.
bool SameTeam(TeamId team, const Ref<Entity>& source) {
    // A source destroyed since the record was filled reads null here, so its hit is no longer
    // refused for its team.
    const Entity* entity = source.get();
    return entity && entity->TeamID == team;
}

SceneNode* NodeOf(Collider2D* collider) {
    return collider ? &collider->Node() : nullptr;
}
SceneNode* NodeOf(const RaycastHit2D& hit) {
    return NodeOf(hit.collider.get());
}

}  // namespace

bool CombatUtilities::CheckIfDamageable(SceneNode* obj, const DamageData& data, IDamageable*& damageable) {
    // The out parameter is set before the team test, so a refused hit still hands out its
    // receiver; only the return value tells whether the hit was delivered.
    damageable = obj ? obj->GetComponentInChildren<IDamageable>() : nullptr;
    if (!damageable || SameTeam(damageable->teamID(), data.Source)) return false;
    damageable->Damage(data);
    // True means the receiver was called, not that it lost health: DamageComponent drops a hit
    // whose modified amount is 0 or less.
    return true;
}

bool CombatUtilities::CheckIfDamageable(const RaycastHit2D& hit, const DamageData& data,
                                        IDamageable*& damageable) {
    return CheckIfDamageable(NodeOf(hit), data, damageable);
}

bool CombatUtilities::CheckIfKnockbackable(SceneNode* obj, const KnockbackData& data,
                                           IKnockbackable*& knockbackable) {
    knockbackable = obj ? obj->GetComponentInChildren<IKnockbackable>() : nullptr;
    if (!knockbackable || SameTeam(knockbackable->teamID(), data.Source)) return false;
    knockbackable->Knockback(data);
    return true;
}

bool CombatUtilities::CheckIfKnockbackable(Collider2D* collider, const KnockbackData& data,
                                           IKnockbackable*& knockbackable) {
    return CheckIfKnockbackable(NodeOf(collider), data, knockbackable);
}

bool CombatUtilities::CheckIfKnockbackable(const RaycastHit2D& hit, const KnockbackData& data,
                                           IKnockbackable*& knockbackable) {
    return CheckIfKnockbackable(NodeOf(hit), data, knockbackable);
}

bool CombatUtilities::CheckIfPoiseDamageable(SceneNode* obj, const PoiseData& data,
                                             IPoiseable*& poiseDamageable) {
    // Unlike damage and knockback, this search does not descend, so a receiver on a child node is
    // not found.
    poiseDamageable = obj ? obj->GetComponent<IPoiseable>() : nullptr;
    if (!poiseDamageable || SameTeam(poiseDamageable->teamID(), data.Source)) return false;
    poiseDamageable->PoiseDamage(data);
    return true;
}

bool CombatUtilities::CheckIfPoiseDamageable(Collider2D* collider, const PoiseData& data,
                                             IPoiseable*& poiseDamageable) {
    return CheckIfPoiseDamageable(NodeOf(collider), data, poiseDamageable);
}

bool CombatUtilities::CheckIfPoiseDamageable(const RaycastHit2D& hit, const PoiseData& data,
                                             IPoiseable*& poiseDamageable) {
    return CheckIfPoiseDamageable(NodeOf(hit), data, poiseDamageable);
}

bool CombatUtilities::CheckIfParryable(SceneNode* obj, const ParryData& data, IParryable*& parryable) {
    parryable = obj ? obj->GetComponent<IParryable>() : nullptr;
    if (!parryable) return false;
    parryable->Parry(data);
    return true;
}

bool CombatUtilities::CheckIfParryable(Collider2D* collider, const ParryData& data, IParryable*& parryable) {
    return CheckIfParryable(NodeOf(collider), data, parryable);
}

bool CombatUtilities::CheckIfParryable(const RaycastHit2D& hit, const ParryData& data,
                                       IParryable*& parryable) {
    return CheckIfParryable(NodeOf(hit), data, parryable);
}

float CombatUtilities::AngleFromFacingDirection(const SceneNode& receiver, const SceneNode& source,
                                                int32_t direction) {
    // Example: facing -1 with the source at (-1, 1) from the receiver gives a cosine of 0.707 and
    // 45 degrees. The cross product is -1, which makes it -45, and the final multiplication by
    // direction turns it back to +45, meaning above.
    const Vector2 facing(static_cast<float>(direction), 0.0f);
    const Vector3 from = receiver.Position();
    const Vector3 to = source.Position();
    const Vector2 toSource(to.x - from.x, to.y - from.y);
    const float lengths = std::sqrt(math::SqrMagnitude(facing) * math::SqrMagnitude(toSource));
    float angle = 0;
    // Coinciding points, or a direction of 0, give a zero product; skipping the division leaves
    // the angle at 0.
    if (!(lengths < 1e-15f)) {
        // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
        const float cosine = math::Clamp(math::Dot(facing, toSource) / lengths, -1.0f, 1.0f);
        angle = std::acos(cosine) * math::kRad2Deg;
        // acos gives only 0 to 180 degrees, so the side comes from the cross product's sign.
        if (math::Cross(facing, toSource) < 0) angle = -angle;
    }
    return angle * static_cast<float>(direction);
}

}  // namespace tumble
