#pragma once

#include <string>

#include "weapons/nameable.h"

namespace tumble {

// One attack's push: world units per second, positive the way the entity faces.
struct AttackMovementStruct : INameable {
    std::string AttackName;
    float Velocity = 0;

    void SetName(std::string value) override { AttackName = std::move(value); }
};

}  // namespace tumble
