#pragma once

#include <string>

#include "weapons/nameable.h"

namespace tumble {

// One attack's poise damage.
struct WeaponPoiseStruct : INameable {
    std::string attackName;
    float PoiseDamageAmount = 0;

    void SetName(std::string value) override { attackName = std::move(value); }
};

}  // namespace tumble
