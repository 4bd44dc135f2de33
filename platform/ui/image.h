#pragma once

#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace tumble {

// A UI picture: a sprite drawn over its rectangle, tinted by the colour. Without a sprite it is a plain
// rectangle of the colour (and still a raycast target).
class Image : public Graphic {
public:
    Ref<Sprite> sprite;
    bool preserveAspect = false;

    // Sizes the rectangle to the sprite's pixel size (one canvas unit a pixel); nothing without a sprite.
    void SetNativeSize();
};

}  // namespace tumble
