#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/ref.h"
#include "platform/physics2d/collider2d.h"
#include "projectiles/attack_modifier.h"

namespace tumble {

// The concrete modifiers. Target lists hold Refs: a target destroyed after it was found reads as empty.

// The charges gathered by a charging weapon.
class ChargeModifier : public AttackModifierOf<int32_t> {};

// The draw strength of a drawn weapon.
class DrawModifier : public AttackModifierOf<float> {};

// Every target in the targeter's box.
class AllTargetModifier : public AttackModifierOf<std::vector<Ref<Collider2D>>> {};

// The targets in the box with a clear line of sight from the weapon.
class AccessibleTargetModifier : public AttackModifierOf<std::vector<Ref<Collider2D>>> {};

// Declared for a facing published by a weapon; nothing makes one yet.
class FacingDirectionModifier : public AttackModifierOf<float> {};

}  // namespace tumble
