#pragma once

#include <vector>

#include "entities/combat_records.h"
#include "entities/team_id.h"
#include "platform/core/event.h"

namespace tumble {

class Entity;
struct RaycastHit2D;

// Receivers of hit records; the receiving core components implement them. The team is the receiver's own
// copy, taken from its entity at initialisation.

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual TeamId teamID() const = 0;
    virtual void SetTeamID(TeamId team) = 0;
    virtual void Damage(DamageData data) = 0;
};

class IKnockbackable {
public:
    virtual ~IKnockbackable() = default;
    virtual TeamId teamID() const = 0;
    virtual void SetTeamID(TeamId team) = 0;
    virtual void Knockback(KnockbackData data) = 0;
};

class IPoiseable {
public:
    virtual ~IPoiseable() = default;
    virtual TeamId teamID() const = 0;
    virtual void SetTeamID(TeamId team) = 0;
    virtual void PoiseDamage(PoiseData data) = 0;
};

class IParryable {
public:
    virtual ~IParryable() = default;
    virtual void Parry(ParryData data) = 0;
    virtual Entity* GetParent() = 0;  // the owning entity
};

// A hit source that reports what it touched.
class IHitbox {
public:
    virtual ~IHitbox() = default;
    Event<const std::vector<RaycastHit2D>&> OnDetected;
};

}  // namespace tumble
