#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "projectiles/attack_modifier.h"

namespace tumble {

// The ordered list of modifiers one attack published. A weapon keeps one list object for its whole life
// and hands that same object (not a copy) to every projectile it fires, so emptying it when the attack
// ends empties the projectiles' view too. Share it through std::shared_ptr.
class AttackModifierList {
public:
    // Appends `modifier` unless the list already holds one that is a T (or derives from it), even another
    // instance; reports whether it appended. A null modifier is never added.
    template <typename T>
    bool AddModifier(std::shared_ptr<T> modifier);

    // The first modifier that is a T or derives from it; out is null when there is none.
    template <typename T>
    bool TryGetModifier(T*& out) const;

    // The first modifier whose class is exactly T (a subclass does not match); out is null when none is.
    template <typename T>
    bool TryGetExactModifier(T*& out) const;

    // Empties the list; the list object stays (and keeps its storage, so a steady attack allocates nothing).
    void ResetModifiers() { modifiers_.clear(); }

    const std::vector<std::shared_ptr<AttackModifier>>& Modifiers() const { return modifiers_; }
    bool Empty() const { return modifiers_.empty(); }

private:
    std::vector<std::shared_ptr<AttackModifier>> modifiers_;
};

template <typename T>
bool AttackModifierList::AddModifier(std::shared_ptr<T> modifier) {
    static_assert(std::is_base_of_v<AttackModifier, T>, "the list holds attack modifiers");
    if (!modifier) return false;
    T* existing = nullptr;
    if (TryGetModifier<T>(existing)) return false;
    modifiers_.push_back(std::move(modifier));
    return true;
}

template <typename T>
bool AttackModifierList::TryGetModifier(T*& out) const {
    out = nullptr;
    for (const auto& m : modifiers_) {
        if (auto* typed = dynamic_cast<T*>(m.get())) {
            out = typed;
            return true;
        }
    }
    return false;
}

template <typename T>
bool AttackModifierList::TryGetExactModifier(T*& out) const {
    out = nullptr;
    for (const auto& m : modifiers_) {
        if (!m) continue;
        const AttackModifier& modifier = *m;  // typeid of a plain reference: clang warns on *m's call
        if (typeid(modifier) == typeid(T)) {
            out = static_cast<T*>(m.get());
            return true;
        }
    }
    return false;
}

}  // namespace tumble
