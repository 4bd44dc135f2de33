/*
 * Finds a graphic's rectangle and canvas through its node and settles whether a pointer hits it,
 * testing flags, canvas and alpha groups before the geometry.
 */
#include "platform/ui/graphic.h"

#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace tumble {

UIRect* Graphic::GetRect() const {
    return GetComponent<UIRect>();
}

Canvas* Graphic::EnclosingCanvas() const {
    return Canvas::Of(Node());
}

bool Graphic::IsHitBy(Vector2 screenPoint) const {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    Canvas* canvas = EnclosingCanvas();
    if (!canvas || !canvas->IsShown()) return false;
    if (!AlphaGroup::AllowsRaycasts(Node())) return false;
    UIRect* rect = GetRect();
    // The canvas's event camera decides how the point is projected; this call also refreshes the
    // rectangle's placement first.
    return rect && UIRect::RectangleContainsScreenPoint(*rect, screenPoint, canvas->EventCamera());
}

TUMBLE_REGISTER(Graphic) {
    t.Base<Component>().Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace tumble
