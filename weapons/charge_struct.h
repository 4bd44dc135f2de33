#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/scene_node.h"
#include "weapons/nameable.h"

namespace tumble {

// One attack's charging: a charge every ChargeTime seconds while the button is held, up to NumOfCharges
// (starting from 1 with StartWithOne), with an effect per charge and a stronger one at full charge, placed at
// the entity plus Offset (x mirrored by facing).
struct ChargeStruct : INameable {
    std::string Name;
    bool StartWithOne = false;
    float ChargeTime = 0;
    int32_t NumOfCharges = 0;
    Ref<SceneNode> ChargeParticlesTemplate;
    Ref<SceneNode> MaxChargeParticlesTemplate;
    Vector2 Offset{0, 0};

    void SetName(std::string value) override { Name = std::move(value); }
};

}  // namespace tumble
