#pragma once

#include <cstdint>

#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace tumble {

class Camera;
class SceneNode;

// What a pointer handler is told about one pointer event. Positions are screen pixels from the bottom left.
struct PointerEventData {
    int32_t pointerId = 0;  // -1 the mouse, 0.. fingers
    Vector2 position{0, 0};
    Vector2 delta{0, 0};           // the pointer's movement since the previous event of this pointer
    Vector2 pressPosition{0, 0};   // where the current press began
    Ref<SceneNode> pressTarget;    // the raycast target hit by the press (empty: pressed over no UI)
    Ref<SceneNode> currentTarget;  // the raycast target under the pointer at this event
    Ref<Camera> pressEventCamera;  // the event camera of the canvas hit by the press (null: overlay)
    bool dragging = false;         // a drag has begun in this press
};

// Pointer handler interfaces, for components on UI nodes. A handler is the first active and enabled
// component implementing the interface on the hit node or, failing that, on its nearest ancestor that has
// one. The event system (see event_system.h) states which handler gets which event.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace tumble
