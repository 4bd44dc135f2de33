#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"

namespace tumble {

// Masks sprites with the shape of a sprite: where the mask sprite's alpha is above alphaCutoff. With a
// custom range it masks only renderers sorted between the back (exclusive) and front (inclusive) sorting
// layer and order. Nothing is drawn headless; the settings are what the game sets and reads.
class SpriteMask : public Component {
public:
    Ref<Sprite> sprite;
    float alphaCutoff = 0.5f;
    bool isCustomRangeActive = false;
    std::string frontSortingLayer = "Default";
    int32_t frontSortingOrder = 0;
    std::string backSortingLayer = "Default";
    int32_t backSortingOrder = 0;
    Ref<Material> material;
};

}  // namespace tumble
