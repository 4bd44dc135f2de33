/*
 * Fills the hit records. Each SetData overwrites every field of its record, so a reused one keeps
 * nothing from the last hit; values are stored as given, without range checks.
 */
#include "entities/combat_records.h"

#include "entities/entity.h"

namespace tumble {

void DamageData::SetData(Entity* _source, float _damageAmount, DamageType _damageType) {
    Source = _source;
    DamageAmount = _damageAmount;
    damageType = _damageType;
}

KnockbackData::KnockbackData(Vector2 _angle, float _strength, int32_t _direction, Entity* _source)
    : Angle(_angle), Strength(_strength), Direction(_direction), Source(_source) {}

void PoiseData::SetData(Entity* source, float poiseDamageAmount) {
    Source = source;
    PoiseDamageAmount = poiseDamageAmount;
}

}  // namespace tumble
