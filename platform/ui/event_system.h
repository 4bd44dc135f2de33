#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/engine/engine_module.h"
#include "platform/input/pointer_feed.h"
#include "platform/math/math.h"
#include "platform/ui/pointer_events.h"

namespace tumble {

class Camera;
class Canvas;
class Component;
class Graphic;
class SceneNode;
class UIRect;

// One raycast target under a screen point.
struct RaycastResult {
    Ref<Graphic> graphic;
    Ref<SceneNode> node;
    Ref<Canvas> canvas;  // the graphic's nearest canvas
};

// Turns the frame's pointer samples (PointerFeed) into pointer events, in step 1 of the frame, before any
// OnStart, OnPhysicsStep or OnFrame of the frame. A canvas makes the engine create it; reach it with
// EventSystem::Current() (Engine::Current().Module<EventSystem>()).
//
// Hits: raycast targets are the Graphics with raycastTarget that are active and enabled, under a shown
// canvas (see Canvas), with no AlphaGroup above them that lets raycasts through, whose rectangle contains
// the point (see Rect::Contains). The topmost is the one drawn last (see Canvas for the order).
//
// Samples are handled one at a time in feed order, each pointer id with its own state:
//   a press:   the hit node at its position is the press target; the handlers of all six events are chosen
//              from it now (see pointer_events.h); down is delivered;
//   a move of a held pointer: once the pointer is dragThreshold px or more from the press position and a
//              begin-drag, drag or end-drag handler was chosen, begin drag, then drag; every later move
//              delivers drag;
//   a release: its movement first (as a move), then up, click and end drag, in that order.
// A tap (press and release in one frame) delivers down, up and click in that frame.
//
// Decisions:
//   - Up goes to the up handler chosen at the press (the component that got the down, when it handles
//     both), wherever the pointer is released.
//   - Click goes to the click handler chosen at the press, only if the click handler under the release
//     point is the same component, and only if no drag began whose drag handler sits on another node (a
//     button inside a dragged list is not clicked).
//   - Every event is delivered only if its handler still exists and is active and enabled at that moment.
//     So a handler disabled, deactivated or destroyed while held gets no up, click or end drag; one enabled
//     again before the release gets them.
//   - delta is the movement since the previous event of the pointer: 0 for down; the first drag's delta
//     runs from the press position, so the drag deltas of a press add up to its whole movement.
//   - A pointer that is not held gets no events (no hover).
//   - A handler that throws is logged (like a failing hook) and the dispatch goes on.
class EventSystem : public EngineModule {
public:
    static EventSystem& Current();

    float dragThreshold = 10;  // screen pixels from the press position

    // The raycast targets under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // The topmost raycast target's node under a screen point, or null.
    SceneNode* Raycast(Vector2 screenPoint) const;
    // Whether the pointer's last known position is over a raycast target (false for an unknown pointer).
    bool IsPointerOverUI(int32_t pointerId) const;
    // Whether the pointer is held (pressed and not yet released).
    bool IsPointerPressed(int32_t pointerId) const;

    void DispatchPointerEvents() override;

    // Handles one sample now, as the frame's dispatch does; for drivers that feed samples themselves.
    void Process(const PointerSample& sample);

private:
    struct Pointer {
        Vector2 position{0, 0};
        bool known = false;
        bool pressed = false;
        bool dragging = false;
        bool clickEligible = false;
        Vector2 pressPosition{0, 0};
        Vector2 lastEventPosition{0, 0};
        Ref<SceneNode> pressTarget;
        Ref<Camera> pressCamera;
        Ref<Component> down, up, click, beginDrag, drag, endDrag;
    };

    PointerEventData EventData(const Pointer& pointer, int32_t pointerId, SceneNode* current) const;
    void Press(Pointer& pointer, int32_t pointerId);
    void Move(Pointer& pointer, int32_t pointerId);
    void Release(Pointer& pointer, int32_t pointerId);

    std::map<int32_t, Pointer> pointers_;
    // Kept from frame to frame so that a steady frame's dispatch allocates nothing; empty between dispatches.
    std::vector<UIRect*> rects_;
    std::vector<PointerSample> samples_;
    uint64_t layoutPass_ = 0;
};

}  // namespace tumble
