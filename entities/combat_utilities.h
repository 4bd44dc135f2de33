#pragma once

#include <cstdint>

#include "entities/combat_interfaces.h"

namespace tumble {

class Collider2D;
class SceneNode;
struct RaycastHit2D;

// Delivers a hit record to whatever a hit touched. Every function returns whether it delivered and hands out
// the receiver it found (or null). The collider and hit forms use the collider's node. A hit is refused
// when the receiver's team equals its source's; a record without a source is never refused for its team.
class CombatUtilities {
public:
    // The receiver: the first IDamageable on the node or its active descendants.
    static bool CheckIfDamageable(SceneNode* obj, const DamageData& data, IDamageable*& damageable);
    static bool CheckIfDamageable(const RaycastHit2D& hit, const DamageData& data, IDamageable*& damageable);

    // The receiver: the first IKnockbackable on the node or its active descendants.
    static bool CheckIfKnockbackable(SceneNode* obj, const KnockbackData& data,
                                     IKnockbackable*& knockbackable);
    static bool CheckIfKnockbackable(Collider2D* collider, const KnockbackData& data,
                                     IKnockbackable*& knockbackable);
    static bool CheckIfKnockbackable(const RaycastHit2D& hit, const KnockbackData& data,
                                     IKnockbackable*& knockbackable);

    // The receiver: an IPoiseable on the node itself.
    static bool CheckIfPoiseDamageable(SceneNode* obj, const PoiseData& data, IPoiseable*& poiseDamageable);
    static bool CheckIfPoiseDamageable(Collider2D* collider, const PoiseData& data,
                                       IPoiseable*& poiseDamageable);
    static bool CheckIfPoiseDamageable(const RaycastHit2D& hit, const PoiseData& data,
                                       IPoiseable*& poiseDamageable);

    // The receiver: an IParryable on the node itself; no team test.
    static bool CheckIfParryable(SceneNode* obj, const ParryData& data, IParryable*& parryable);
    static bool CheckIfParryable(Collider2D* collider, const ParryData& data, IParryable*& parryable);
    static bool CheckIfParryable(const RaycastHit2D& hit, const ParryData& data, IParryable*& parryable);

    // The signed angle in degrees from the facing (direction, 0) to the source as seen from the receiver,
    // times direction: 0 ahead, +90 above, -90 below for either facing; straight behind gives +180 facing +1
    // and -180 facing -1. 0 when the two points coincide.
    static float AngleFromFacingDirection(const SceneNode& receiver, const SceneNode& source,
                                          int32_t direction);
};

}  // namespace tumble
