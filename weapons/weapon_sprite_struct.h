#pragma once

#include <string>
#include <vector>

#include "weapons/attack_phase_sprites.h"
#include "weapons/nameable.h"

namespace tumble {

// One attack's weapon sprites, per phase.
struct WeaponSpriteStruct : INameable {
    std::string AttackName;
    std::vector<AttackPhaseSprites> AttackPhases;

    void SetName(std::string value) override { AttackName = std::move(value); }
};

}  // namespace tumble
