#pragma once

#include <string>

#include "platform/animation/animation_curve.h"
#include "weapons/nameable.h"

namespace tumble {

// One attack's draw: how long the button must be held for a full draw, and the curve that turns the share
// of it (0 .. 1) into the draw value.
struct DrawStruct : INameable {
    std::string Name;
    AnimationCurve curve;
    float drawTime = 0;

    void SetName(std::string value) override { Name = std::move(value); }
};

}  // namespace tumble
