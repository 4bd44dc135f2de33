#pragma once

#include "platform/math/math.h"

namespace tumble {

// An axis-aligned rectangle: its bottom-left corner and its size. A point on the left or bottom edge is
// inside, one on the right or top edge is not, so rectangles that share an edge never both contain a point
// of it and an empty rectangle contains nothing.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Size() const { return {width, height}; }
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tumble
