#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ref.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace tumble {

// Masks sprites with the shape of a sprite: where the mask sprite's alpha is above alphaCutoff. With a
// custom range it masks only renderers sorted between the back (exclusive) and front (inclusive) sorting
// layer and order. It draws with its material like any Renderer (the stencil settings live there); nothing
// is drawn headless, the settings are what the game sets and reads.
class SpriteMask : public Renderer {
public:
    Ref<Sprite> sprite;
    float alphaCutoff = 0.5f;
    bool isCustomRangeActive = false;
    std::string frontSortingLayer = "Default";
    int32_t frontSortingOrder = 0;
    std::string backSortingLayer = "Default";
    int32_t backSortingOrder = 0;
};

}  // namespace tumble
