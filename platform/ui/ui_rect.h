#pragma once

#include <array>
#include <cstdint>

#include "platform/content/registration_fwd.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace tumble {

class Camera;
class Canvas;
class SceneNode;

// The rectangle of a UI element, laid out inside the rectangle of its parent node's UIRect.
//
// Units: anchored positions and sizes are canvas units, the node's local units. On a screen-overlay canvas
// the root is scaled by the canvas's scale factor and centred on the screen, so world positions of UI
// elements are screen pixels, and canvas units are screen pixels divided by the scale factor.
//
// Layout: the anchors are fractions (0..1) of the parent's rectangle. The rectangle's size is the distance
// between its anchor points plus sizeDelta; its pivot (a fraction of its own size) sits at the anchor point
// interpolated by the pivot, moved by anchoredPosition. The rectangle of a node whose parent has no UIRect
// is laid out in an empty parent rectangle at the parent's origin. A root canvas in screen space sets the
// rectangle of its own node (the setters then leave it alone and log a warning).
//
// Placement: the UIRect keeps the node's local x and y equal to anchoredPosition plus the anchor point. It
// brings the node up to date when it is read or changed through the UIRect, and the event system does so
// for every UIRect at the start of each frame. A change the node got from elsewhere (SetPosition on the
// node, a re-parent, Instantiate at a position) is taken over: the anchored position becomes what puts
// the node where it now is. Careful: after a parent's size or the screen changed, read placement through
// the UIRect (Position(), LocalPosition()); the node's own placement may lag until then.
class UIRect : public Component {
public:
    Vector2 AnchorMin() const;
    void SetAnchorMin(Vector2 anchor);  // these setters keep the anchored position
    Vector2 AnchorMax() const;
    void SetAnchorMax(Vector2 anchor);
    Vector2 Pivot() const;
    void SetPivot(Vector2 pivot);
    Vector2 SizeDelta() const;
    void SetSizeDelta(Vector2 sizeDelta);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // The rectangle in the node's local space: its pivot at the origin.
    tumble::Rect Rect() const;
    // Sets sizeDelta so that the rectangle has this size with the current anchors.
    void SetSize(Vector2 size);

    // World position (screen pixels on a screen-overlay canvas) and local placement, through the node.
    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 localPosition);
    Vector3 LocalScale() const;
    void SetLocalScale(Vector3 scale);
    // The corners in the world: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const;

    // The UIRect of the parent node, if it has one.
    UIRect* ParentRect() const;
    // The nearest enclosing canvas: on this node or its nearest ancestor that has one (enabled or not).
    Canvas* EnclosingCanvas() const;
    // Whether a root canvas in screen space sets this rectangle.
    bool IsDrivenByCanvas() const;

    // The point of the rectangle's plane under a screen point, in the rectangle's local space. The camera is
    // the one the rectangle's canvas is seen through; null for a screen-overlay canvas, whose world positions
    // are screen pixels. False when the view ray misses the plane (parallel to it, or the plane behind the
    // camera).
    static bool ScreenPointToLocalPointInRectangle(const UIRect& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    // The same point in world space.
    static bool ScreenPointToWorldPointInRectangle(const UIRect& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const UIRect& rect, Vector2 screenPoint, const Camera* camera);
    // The screen point of a world position: through the camera, or x and y as they are without one.
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);

    // Brings the node placement of this rectangle and of the UIRects above it up to date.
    void Refresh() const;
    // The same within one layout pass over many rectangles (a number new for each pass): one already brought
    // up to date in this pass, and so every one above it, is not done again.
    void Refresh(uint64_t pass) const;

protected:
    void OnCreate() override;

private:
    TUMBLE_REGISTERED(UIRect);

    // How the next update reconciles the node's local position with the anchored position.
    enum class Placement : uint8_t {
        FromNode,    // made in code: the node's position stands, the anchored position follows it
        FromFields,  // read from content: the anchored position stands, the node follows it
        Tracked,     // in step: a node position other than `applied_` was set from elsewhere
    };

    struct ParentArea {
        Vector2 size{0, 0};
        Vector2 pivot{0.5f, 0.5f};
    };
    ParentArea Parent() const;
    Vector2 AnchorPoint() const;  // where the pivot sits, in the parent's local space, at anchored (0, 0)
    Vector2 OwnSize() const;
    void UpdateDriven() const;  // a root screen-space canvas sets the fields and places the node
    void UpdateSelf() const;    // reconciles this node's local x, y
    bool RefuseDrivenChange(const char* what) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{0, 0};
    mutable Placement placement_ = Placement::FromNode;
    mutable Vector2 applied_{0, 0};         // the node's local x, y as last written or taken over
    mutable Ref<SceneNode> appliedParent_;  // the parent those were relative to
    mutable bool parentKnown_ = false;
    mutable uint64_t refreshedPass_ = 0;
};

}  // namespace tumble
