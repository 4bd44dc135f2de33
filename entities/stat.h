#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/content/registration_fwd.h"
#include "platform/core/enum_traits.h"
#include "platform/core/event.h"
#include "platform/core/lifetime.h"

namespace tumble {

// Selects a stat of EntityStats (GetStat).
enum class StatType : int32_t {
    Strength = 0,
    Agility = 1,
    Intelegence = 2,
    Vitality = 3,
    PhysicalDamage = 4,
    CritChance = 5,
    CritPower = 6,
    Health = 7,
    Armor = 8,
    Evasion = 9,
    MagicRes = 10,
};
TUMBLE_ENUM(StatType, Strength, Agility, Intelegence, Vitality, PhysicalDamage, CritChance, CritPower, Health,
            Armor, Evasion, MagicRes)

// The kind of a hit (DamageData); decides which stat mitigates it and whether it can be evaded.
enum class DamageType : int32_t { Default = 0, Physical = 1, Magic = 2 };
TUMBLE_ENUM(DamageType, Default, Physical, Magic)

enum class MagicAttackType : int32_t { Default = 0, Fire = 1, Ice = 2, Lighting = 3 };
TUMBLE_ENUM(MagicAttackType, Default, Fire, Ice, Lighting)

// A number of an entity: a base plus additive modifiers, with a cached total. A value record: copies carry
// the numbers, the lists and the handlers present at the copy.
//
// Careful: evaluation is level-triggered. Every evaluation whose total is at or below zero raises
// TotalValueLess_thanOrEqualZeroEvent, a plain read through TotalValue() included; this is what makes a
// dead entity die again when its health is read.
class Stat {
public:
    Stat() = default;
    Stat(int32_t _baseValue, int32_t _modifierValue);  // then one evaluation

    int32_t BaseValue() const { return baseValue; }
    void SetBaseValue(int32_t value) { baseValue = value; }  // does not evaluate
    int32_t ModifierValue() const { return modifierValue; }
    void SetModifierValue(int32_t value);  // evaluates

    // Evaluation: the total, after the at-or-below-zero handlers (and, at exactly zero, the zero handlers)
    // had their say; they may change the stat.
    int32_t GetTotalValue();
    int32_t TotalValue() { return GetTotalValue(); }
    int32_t CachedTotalValue() const { return totalValue; }  // the last evaluation's total; raises nothing

    // Flat modifiers; 0 is ignored. Remove takes out the first equal entry and subtracts the value even when
    // no entry matched.
    void AddModifierValue(int32_t _modifier);
    void RemoveModifierValue(int32_t _modifier);
    // Percentage modifiers as fractions (0.1 is 10 %), worth round(base * percent) at the time of the call,
    // rounded half to even in single precision. Add ignores 0; a base changed in between leaves a remainder.
    void AddModifierPecent(float _modifierPercent);
    void RemoveModifierPecent(float _modifierPercent);
    // Drops the flat modifiers; the percentage list stays and ValueChange is not raised.
    void RemoveAllModifierValue();

    const std::vector<float>& ModifierPercentList() const { return modifierPercentList; }

    // Stat sums stop at the int32_t limits: wrapping round would turn a dead entity's health positive.
    static int32_t Saturated(int64_t value);
    const std::vector<int32_t>& ModifierList() const { return modifierList; }

    int32_t baseValue = 0;

    Event<> TotalValueLess_thanOrEqualZeroEvent;
    Event<> TotalValueZeroEvent;
    Event<> TotalValueGreater_thanZeroEvent;  // declared for content; nothing raises it
    Event<> ValueChange;

private:
    TUMBLE_REGISTERED(Stat);
    friend class StatRef;

    // Written only through the operations above, so the cached total follows every change of the modifier.
    int32_t modifierValue = 0;
    int32_t totalValue = 0;

    bool Raise(const Event<>& event);  // false when a handler destroyed this stat
    void Changed();

    std::vector<float> modifierPercentList;
    std::vector<int32_t> modifierList;
    Lifetime lifetime_;
};

// Names a stat without owning it, for a timer or callback that outlives the call: a stat is a value inside
// its owner and dies with it (or when erased from a table). Reads as null once the stat is destroyed.
class StatRef {
public:
    StatRef() = default;
    explicit StatRef(Stat& stat);

    Stat* get() const { return life_ ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    Stat* target_ = nullptr;
    Lifetime::Watch life_;
};

}  // namespace tumble
