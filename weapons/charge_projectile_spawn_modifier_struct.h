#pragma once

#include <string>

#include "weapons/nameable.h"

namespace tumble {

// One attack's fan of charged projectiles.
struct ChargeProjectileSpawnModifierStruct : INameable {
    std::string Name;
    float AngleVariation = 0;  // degrees: half the fan's width

    void SetName(std::string value) override { Name = std::move(value); }
};

}  // namespace tumble
