#pragma once

#include "platform/content/asset.h"
#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace tumble {

// A rectangle of a texture drawn as one picture: its pixel rectangle, its pivot (0..1 within the rectangle)
// and its pixels per world unit. Without a texture it is a plain placeholder of the given size.
class Sprite : public Asset {
public:
    Ref<Texture> texture;
    Vector4 rect{0, 0, 1, 1};  // x, y, width, height in texture pixels
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    float Width() const { return rect.z; }
    float Height() const { return rect.w; }
    Vector2 WorldSize() const { return Vector2(rect.z, rect.w) / pixelsPerUnit; }
};

}  // namespace tumble
