#pragma once

namespace tumble {

// Something a weapon component measured during an attack (a charge count, a draw strength, the targets
// found) and published for the ranged attack and the projectiles it fires. Modifiers are shared: the
// producer keeps its one object for its whole life and re-adds it each attack, and the lists that carry it
// (AttackModifierList) hold it too, so a projectile outliving its weapon never reads a freed modifier.
class AttackModifier {
public:
    virtual ~AttackModifier() = default;
};

// A modifier carrying one value. (C++ cannot overload a class name on its template parameters, so the
// typed base is AttackModifierOf<T>.)
template <typename T>
class AttackModifierOf : public AttackModifier {
public:
    T ModifierValue{};
};

}  // namespace tumble
