#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "entities/combat_records.h"
#include "platform/core/errors.h"
#include "platform/core/lifetime.h"

namespace tumble {

// The common base of everything that changes an incoming hit before it takes effect.
class Modifier {
public:
    virtual ~Modifier() = default;
};

// Changes a hit record of type T: returns the changed value, or the same one when it does not apply. It
// must leave its container alone while it runs. (C++ cannot overload a class name on its template
// parameters, so the typed base is ModifierOf<T>.)
template <typename T>
class ModifierOf : public Modifier {
public:
    virtual T ModifyValue(T value) = 0;
};

class DamageModifier : public ModifierOf<DamageData> {};
class KnockbackModifier : public ModifierOf<KnockbackData> {};
class PoiseModifier : public ModifierOf<PoiseData> {};

// An ordered list of modifiers that a receiving component folds every hit through, in the order they were
// added. Modifiers are shared with whoever installed them (a block window) and compared by identity.
template <typename T1, typename T2>
class ModifierContainer {
public:
    std::vector<std::shared_ptr<T1>> Modifiers;

    // No duplicate check: a modifier added twice is applied twice.
    void AddModifier(std::shared_ptr<T1> modifier) {
        Modifiers.push_back(std::move(modifier));
        ++version_;
    }
    // Removes the first occurrence; nothing if it is not there.
    void RemoveModifier(const std::shared_ptr<T1>& modifier) { RemoveModifier(modifier.get()); }
    void RemoveModifier(const T1* modifier) {
        for (auto it = Modifiers.begin(); it != Modifiers.end(); ++it) {
            if (it->get() == modifier) {
                Modifiers.erase(it);
                ++version_;
                return;
            }
        }
    }

    // Careful: a modifier that adds or removes modifiers of this container while the fold runs ends the fold
    // with an InvalidOperationError, and the hit is not applied. A modifier may destroy the container with
    // its owner at once: the fold then stops and returns the value as that modifier left it, which the
    // owner, holding a Ref to itself across the call, does not apply.
    T2 ApplyModifiers(T2 initialValue) {
        T2 current = initialValue;
        if (Modifiers.empty()) return current;
        const Lifetime::Watch alive = lifetime_.Watched();
        const uint64_t version = version_;
        for (size_t i = 0; i < Modifiers.size(); ++i) {
            std::shared_ptr<T1> modifier = Modifiers[i];  // held: the modifier may be removed meanwhile
            current = modifier->ModifyValue(current);
            if (!alive) return current;
            if (version_ != version)
                throw InvalidOperationError("modifiers changed while a hit was folded through them");
        }
        return current;
    }

private:
    uint64_t version_ = 0;
    Lifetime lifetime_;
};

}  // namespace tumble
