#pragma once

#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "weapons/weapon_attack_phases.h"

namespace tumble {

// The weapon sprites shown one after another during one phase of an attack. Name labels the entry with the
// phase's name (WeaponSpriteData::OnValidate).
struct AttackPhaseSprites {
    std::string Name;
    WeaponAttackPhases Phase = WeaponAttackPhases::Anticipation;
    std::vector<Ref<Sprite>> Sprites;
};

}  // namespace tumble
