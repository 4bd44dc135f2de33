#pragma once

#include <string>

#include "platform/ui/rect.h"
#include "weapons/nameable.h"

namespace tumble {

// One attack's hit box: x and y offset the box centre from the weapon (x for an entity facing +1), width
// and height are its size in world units.
struct WeaponHitBoxStruct : INameable {
    std::string AttackName;
    bool debug = false;  // editor drawing only
    Rect Hitbox;

    void SetName(std::string value) override { AttackName = std::move(value); }
};

}  // namespace tumble
