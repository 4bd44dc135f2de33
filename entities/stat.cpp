/*
 * Keeps a stat's modifier sum and the total derived from it, and notifies listeners. The add and
 * remove operations adjust the sum and pass through Changed, which evaluates with GetTotalValue
 * before raising ValueChange. Handlers run in the middle of this and may destroy the stat, so a
 * StatRef taken beforehand decides whether its members may still be read.
 */
#include "entities/stat.h"

#include <algorithm>
#include <limits>

#include "platform/content/registration.h"
#include "platform/math/math.h"

namespace tumble {

TUMBLE_REGISTER(Stat) {
    t.Field("baseValue", &Stat::baseValue).Field("modifierValue", &Stat::modifierValue);
}

int32_t Stat::Saturated(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

StatRef::StatRef(Stat& stat) : target_(&stat), life_(stat.lifetime_.Watched()) {}

Stat::Stat(int32_t _baseValue, int32_t _modifierValue)
    : baseValue(_baseValue), modifierValue(_modifierValue) {
    // No handler can be attached yet, so this only fills the cached total.
    GetTotalValue();
}

void Stat::SetModifierValue(int32_t value) {
    modifierValue = value;
    GetTotalValue();
}

// Careful: a handler may destroy the stat's owner at once; Raise says whether the stat survived, and nothing
// after a false answer touches the stat.
bool Stat::Raise(const Event<>& event) {
    if (event.Empty()) return true;
    const StatRef self(*this);
    event.Invoke();
    return static_cast<bool>(self);
}

int32_t Stat::GetTotalValue() {
    // Widened to 64 bits before adding, because a 32-bit sum could overflow: 2147483647 plus 1
    // stays at 2147483647.
    totalValue = Saturated(int64_t{baseValue} + modifierValue);
    if (totalValue > 0) return totalValue;
    // Copied to a local because the member cannot be read once a handler has destroyed the stat.
    const int32_t before = totalValue;
    if (!Raise(TotalValueLess_thanOrEqualZeroEvent)) return before;
    // Reads the member again, since a handler may have caused a nested evaluation: a total of 0
    // raised to 5 by AddModifierValue returns 5 here and skips the zero event.
    if (totalValue != 0) return totalValue;
    if (!Raise(TotalValueZeroEvent)) return 0;
    return totalValue;
}

// Each change evaluates, then raises ValueChange unless the evaluation's handlers destroyed the stat.
void Stat::Changed() {
    if (TotalValueLess_thanOrEqualZeroEvent.Empty() && TotalValueZeroEvent.Empty() && ValueChange.Empty()) {
        GetTotalValue();  // nothing listens, so nothing can destroy the stat
        return;
    }
    // The watch must start before the evaluation, while the stat is certain to exist.
    const StatRef self(*this);
    GetTotalValue();
    if (self) ValueChange.Invoke();
}

void Stat::AddModifierValue(int32_t _modifier) {
    if (_modifier == 0) return;
    modifierList.push_back(_modifier);
    modifierValue = Saturated(int64_t{modifierValue} + _modifier);
    Changed();
}

void Stat::RemoveModifierValue(int32_t _modifier) {
    if (_modifier == 0) return;
    if (auto it = std::find(modifierList.begin(), modifierList.end(), _modifier); it != modifierList.end())
        modifierList.erase(it);
    modifierValue = Saturated(int64_t{modifierValue} - _modifier);
    Changed();
}

void Stat::AddModifierPecent(float _modifierPercent) {
    if (_modifierPercent == 0) return;
    modifierPercentList.push_back(_modifierPercent);
    // A base of 25 at 0.1 gives 2.5, which rounds to the even 2.
    const int32_t share = math::RoundToInt(static_cast<float>(baseValue) * _modifierPercent);
    modifierValue = Saturated(int64_t{modifierValue} + share);
    Changed();
}

void Stat::RemoveModifierPecent(float _modifierPercent) {
    if (auto it = std::find(modifierPercentList.begin(), modifierPercentList.end(), _modifierPercent);
        it != modifierPercentList.end())
        modifierPercentList.erase(it);
    // Worked out from the present base, not the one at the add: 0.1 added at base 100 gave 10, but
    // removed at base 200 takes 20 and leaves -10.
    const int32_t share = math::RoundToInt(static_cast<float>(baseValue) * _modifierPercent);
    modifierValue = Saturated(int64_t{modifierValue} - share);
    Changed();
}

void Stat::RemoveAllModifierValue() {
    modifierList.clear();
    modifierValue = 0;
    GetTotalValue();
}

}  // namespace tumble
