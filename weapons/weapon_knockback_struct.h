#pragma once

#include <string>

#include "platform/math/math.h"
#include "weapons/nameable.h"

namespace tumble {

// One attack's knockback: the direction for an attacker facing +1 and the launch speed.
struct WeaponKnockbackStruct : INameable {
    std::string attackName;
    Vector2 KnockbackAngle{0, 0};
    float KnockbackStrength = 0;

    void SetName(std::string value) override { attackName = std::move(value); }
};

}  // namespace tumble
