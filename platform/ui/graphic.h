#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class Canvas;
class UIRect;

// A visible UI element drawn in its node's UIRect: the base of Image and Text. Only graphics can be hit by
// pointers, and only while raycastTarget is set (see EventSystem). It is laid out by the UIRect on its node
// (content gives it one); without one it is never hit.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    UIRect* GetRect() const;          // the node's UIRect, if any
    Canvas* EnclosingCanvas() const;  // the nearest enclosing canvas

    // Whether a pointer at this screen point hits this graphic: a raycast target, active and enabled, on a
    // shown canvas, not let through by an AlphaGroup, and the point inside its rectangle.
    bool IsHitBy(Vector2 screenPoint) const;
};

}  // namespace tumble
