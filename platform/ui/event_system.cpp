/*
 * Turns pointer samples into handler calls. Each frame the dispatch refreshes the layout, copies
 * the feed's samples and passes them to Process, which compares each with the stored state of its
 * pointer id and calls Press, Move or Release. Press raycasts once and stores the handlers found;
 * Move and Release use those stored handlers, and raycast again only for the node now under the
 * pointer. Deliver is the one way to a handler and checks it again at each call.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <tuple>

#include "platform/engine/engine.h"
#include "platform/engine/lifecycle.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_rect.h"

namespace tumble {

namespace {

// The first active and enabled component implementing I on the node or its nearest ancestor with one.
template <typename I>
Component* FindHandler(SceneNode* node) {
    // Nearest node first, then component order within a node. An inactive or disabled component
    // does not end the search, so a handler further up can take its place.
    for (SceneNode* n = node; n; n = n->Parent()) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c)) return c;
        }
    }
    return nullptr;
}

template <typename I>
void Deliver(const Ref<Component>& handler, void (I::*method)(const PointerEventData&),
             const PointerEventData& data, const char* name) {
    Component* c = handler.get();
    if (!c || !c->IsActiveAndEnabled()) return;
    // A cross-cast: Component and the handler interface are separate bases of a class such as
    // Button, so a static_cast cannot go from one to the other.
    auto* target = dynamic_cast<I*>(c);
    if (!target) return;
    detail::Lifecycle::Call(*c, name, [&] { (target->*method)(data); });
}

}  // namespace

EventSystem& EventSystem::Current() {
    return Engine::Current().Module<EventSystem>();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    struct Hit {
        RaycastResult result;
        std::tuple<bool, int32_t, size_t> order;  // overlay, sorting order, hierarchy position
    };
    std::vector<Hit> hits;
    std::vector<Graphic*> graphics = FindObjectsOfType<Graphic>();
    for (size_t i = 0; i < graphics.size(); ++i) {
        Graphic* graphic = graphics[i];
        if (!graphic->IsHitBy(screenPoint)) continue;
        // The canvas is used without a null check, so IsHitBy must accept only graphics that have
        // one.
        Canvas* canvas = graphic->EnclosingCanvas();
        hits.push_back(
            {{graphic, &graphic->Node(), canvas}, {canvas->IsOverlay(), canvas->EffectiveSortingOrder(), i}});
    }
    // Descending on the whole tuple: overlays first (true is greater than false), then the higher
    // sorting order, then the later position. Positions are unique, so there are no ties and the
    // unstable sort still gives one fixed order.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.order > b.order; });
    std::vector<RaycastResult> results;
    results.reserve(hits.size());
    for (Hit& hit : hits)
        results.push_back(std::move(hit.result));
    return results;
}

SceneNode* EventSystem::Raycast(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().node.get();
}

bool EventSystem::IsPointerOverUI(int32_t pointerId) const {
    auto it = pointers_.find(pointerId);
    // The stored position is tested against the scene as it is now, so the answer can change while
    // the pointer rests.
    return it != pointers_.end() && it->second.known && Raycast(it->second.position) != nullptr;
}

bool EventSystem::IsPointerPressed(int32_t pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pressed;
}

void EventSystem::DispatchPointerEvents() {
    // Layout first, so hits and handlers see every rectangle where it is this frame.
    Engine& engine = Engine::Current();
    engine.FindObjectsOfType(rects_);
    ++layoutPass_;  // a rectangle under many others is brought up to date once, not once for each of them
    for (UIRect* rect : rects_)
        rect->Refresh(layoutPass_);
    // Emptied before any handler runs, since a handler may destroy a rectangle and these are raw
    // pointers.
    rects_.clear();
    PointerFeed* feed = engine.FindModule<PointerFeed>();
    // Without a feed the frame still gets its layout refresh, only no events.
    if (!feed) return;
    // A copy: a handler may push samples meanwhile; only those read before the dispatch are dispatched.
    samples_ = feed->Samples();
    for (const PointerSample& sample : samples_)
        Process(sample);
    samples_.clear();
}

void EventSystem::Process(const PointerSample& sample) {
    // Creates the state of an id seen for the first time. A handler may call Process for another
    // id meanwhile; adding to a std::map does not move its elements, so this reference stays
    // valid.
    Pointer& pointer = pointers_[sample.pointerId];
    Vector2 previous = pointer.position;
    // The first sample of an id has no earlier position to differ from, so it is never a move.
    bool moved = pointer.known && previous != sample.position;
    pointer.position = sample.position;
    pointer.known = true;
    if (sample.pressed && !pointer.pressed) {
        Press(pointer, sample.pointerId);
    } else if (pointer.pressed) {
        // Movement comes before the release, so a single sample that both moves far and lifts can
        // still begin a drag, and Release then sees it as one.
        if (moved) Move(pointer, sample.pointerId);
        if (!sample.pressed) Release(pointer, sample.pointerId);
    }
}

PointerEventData EventSystem::EventData(const Pointer& pointer, int32_t pointerId, SceneNode* current) const {
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = pointer.position;
    // Measured from the last event, not the last sample, so movement below the drag threshold is
    // not lost.
    data.delta = pointer.position - pointer.lastEventPosition;
    data.pressPosition = pointer.pressPosition;
    data.pressTarget = pointer.pressTarget;
    data.currentTarget = current;
    data.pressEventCamera = pointer.pressCamera;
    data.dragging = pointer.dragging;
    return data;
}

void EventSystem::Press(Pointer& pointer, int32_t pointerId) {
    pointer.pressed = true;
    pointer.dragging = false;
    pointer.pressPosition = pointer.position;
    pointer.lastEventPosition = pointer.position;
    // The full hit list is needed here, not Raycast, because the camera is taken from the top
    // hit's canvas.
    std::vector<RaycastResult> hits = RaycastAll(pointer.position);
    SceneNode* hit = hits.empty() ? nullptr : hits.front().node.get();
    pointer.pressTarget = hit;
    pointer.pressCamera = hits.empty() ? nullptr : hits.front().canvas->EventCamera();
    // Each kind is searched for separately, so the handlers may sit on different nodes: for a
    // button inside a draggable list, click finds the button and drag finds the list.
    pointer.down = FindHandler<IPointerDownHandler>(hit);
    pointer.up = FindHandler<IPointerUpHandler>(hit);
    pointer.click = FindHandler<IPointerClickHandler>(hit);
    pointer.beginDrag = FindHandler<IBeginDragHandler>(hit);
    pointer.drag = FindHandler<IDragHandler>(hit);
    pointer.endDrag = FindHandler<IEndDragHandler>(hit);
    pointer.clickEligible = static_cast<bool>(pointer.click);
    Deliver(pointer.down, &IPointerDownHandler::OnPointerDown, EventData(pointer, pointerId, hit),
            "OnPointerDown");
}

void EventSystem::Move(Pointer& pointer, int32_t pointerId) {
    if (!pointer.dragging) {
        // Picks the component that decides whether a drag can start and whose node is compared
        // with the click handler's; a drag handler takes precedence over the other two.
        const Ref<Component>& dragger = pointer.drag        ? pointer.drag
                                        : pointer.beginDrag ? pointer.beginDrag
                                                            : pointer.endDrag;
        // With a threshold of 10 and a press at (100, 100), a move to (104, 103) is 5 away and
        // returns with lastEventPosition untouched. A move to (106, 108) is exactly 10 away and
        // starts the drag with delta (6, 8).
        if (!dragger || math::Distance(pointer.position, pointer.pressPosition) < dragThreshold) return;
        pointer.dragging = true;
        Component* click = pointer.click.get();
        // A component on the dragger's own node keeps its click even after a drag.
        if (click && &click->Node() != &dragger->Node()) pointer.clickEligible = false;
        Deliver(pointer.beginDrag, &IBeginDragHandler::OnBeginDrag,
                EventData(pointer, pointerId, Raycast(pointer.position)), "OnBeginDrag");
    }
    Deliver(pointer.drag, &IDragHandler::OnDrag, EventData(pointer, pointerId, Raycast(pointer.position)),
            "OnDrag");
    // Set after both deliveries, so begin drag and the first drag carry the same delta.
    pointer.lastEventPosition = pointer.position;
}

void EventSystem::Release(Pointer& pointer, int32_t pointerId) {
    pointer.pressed = false;
    SceneNode* current = Raycast(pointer.position);
    // Built before the resets below, so the handlers still see dragging as it was and a delta from
    // the previous event; after the resets these would be false and zero.
    PointerEventData data = EventData(pointer, pointerId, current);
    Component* clickUnder = FindHandler<IPointerClickHandler>(current);
    // The pointer's state is final before any handler runs: a handler may read it or start a new press.
    Ref<Component> up = pointer.up, click = pointer.click, endDrag = pointer.endDrag;
    // Compares components, not nodes: releasing over another child of the same button still
    // clicks, while releasing over a different button does not.
    bool clicks = pointer.clickEligible && click && click.get() == clickUnder;
    bool dragged = pointer.dragging;
    pointer.dragging = false;
    pointer.clickEligible = false;
    pointer.lastEventPosition = pointer.position;
    pointer.down = pointer.up = pointer.click = pointer.beginDrag = pointer.drag = pointer.endDrag = nullptr;

    Deliver(up, &IPointerUpHandler::OnPointerUp, data, "OnPointerUp");
    if (clicks) Deliver(click, &IPointerClickHandler::OnPointerClick, data, "OnPointerClick");
    if (dragged) Deliver(endDrag, &IEndDragHandler::OnEndDrag, data, "OnEndDrag");
}

}  // namespace tumble
