/*
 * Publishes scaled pointer movement while a finger is down on the area. A press publishes its own
 * delta and then opens the drag; moves are ignored until that has happened, and lifting the finger
 * closes it and zeroes CurDelta without raising the event.
 */
#include "input/look_delta.h"

#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/ui_rect.h"

namespace tumble {

TUMBLE_STATIC_RESET {
    LookDelta::CurDelta = {0, 0};
    LookDelta::OnLookDeltaChanged.Clear();
}

TUMBLE_REGISTER(LookDelta) {
    t.Base<Component>()
        .Field("background", &LookDelta::background)
        .Field("touchOrigin", &LookDelta::touchOrigin)
        .Field("startPos", &LookDelta::startPos);
}

void LookDelta::OnStart() {
    Component::OnStart();
    gamepadState = GamepadState{};
}

void LookDelta::Publish(const PointerEventData& eventData) {
    // A movement of (30, -20) pixels becomes (3, -2). Listeners run before CurDelta is written, so
    // one that reads CurDelta still sees the earlier value. The new value replaces the old one and
    // is not added to it.
    Vector2 d = eventData.delta * kDeltaScale;
    if (!OnLookDeltaChanged.Empty()) OnLookDeltaChanged.Invoke(d);
    CurDelta = d;
}

// A listener may destroy the look area at once; it then records no drag.
void LookDelta::OnPointerDown(const PointerEventData& eventData) {
    const Ref<LookDelta> self(this);
    Publish(eventData);
    if (self) isDragging = true;
}

void LookDelta::OnDrag(const PointerEventData& eventData) {
    if (!isDragging) return;
    Publish(eventData);
}

void LookDelta::OnPointerUp(const PointerEventData&) {
    isDragging = false;
    CurDelta = {0, 0};
    if (UIRect* area = background.get()) area->Node().SetActive(false);
    if (Gamepad* gamepad = Gamepad::current()) gamepad->QueueStateEvent(GamepadState{});
}

}  // namespace tumble
