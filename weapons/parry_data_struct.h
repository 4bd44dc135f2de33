#pragma once

#include <string>

#include "platform/ui/rect.h"
#include "weapons/nameable.h"

namespace tumble {

// One attack's parry window, in seconds after the attack starts, and the box it searches (centre offset
// for facing +1, and size). DamageAbsorption is carried for content; nothing reads it.
struct ParryDataStruct : INameable {
    std::string attackName;
    float DamageAbsorption = 0;
    float ParryWindowStart = 0;
    float ParryWindowEnd = 0;
    Rect ParryHitbox;

    void SetName(std::string value) override { attackName = std::move(value); }
};

}  // namespace tumble
