#pragma once

#include <string>

#include "platform/content/project_settings.h"
#include "platform/math/math.h"
#include "weapons/nameable.h"

namespace tumble {

// One attack's target search: a box (centre offset for facing +1, and size) on the layers of possible
// targets, and the layers that block the line of sight.
struct TargeterShape : INameable {
    std::string Name;
    bool debug = false;  // editor drawing only
    Vector2 Offset{0, 0};
    Vector2 Size{0, 0};
    LayerMask damageableLayer;
    LayerMask groundLayer;

    void SetName(std::string value) override { Name = std::move(value); }
};

}  // namespace tumble
