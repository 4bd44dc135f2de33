#pragma once

#include <cstdint>

#include "entities/stat.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace tumble {

class Entity;

// The hit records that weapons and projectiles hand to CombatUtilities. Values: every modifier gets its own
// copy and returns a new one.

struct DamageData {
    float DamageAmount = 0;
    Ref<Entity> Source;  // the attacker; a hit without one is never refused for its team
    DamageType damageType = DamageType::Default;

    void SetData(Entity* _source, float _damageAmount, DamageType _damageType);
};

struct KnockbackData {
    Vector2 Angle{0, 0};    // launch direction before facing; its length does not matter
    float Strength = 0;     // speed, world units per second
    int32_t Direction = 1;  // +1 or -1, multiplies the x component
    Ref<Entity> Source;

    KnockbackData() = default;
    KnockbackData(Vector2 _angle, float _strength, int32_t _direction, Entity* _source);
};

struct PoiseData {
    float PoiseDamageAmount = 0;
    Ref<Entity> Source;

    void SetData(Entity* source, float poiseDamageAmount);
};

struct ParryData {
    Ref<Entity> source;
};

}  // namespace tumble
