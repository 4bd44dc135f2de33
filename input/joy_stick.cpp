/*
 * Turns a touch into a stick value and places the ring and knob to match. OnStart finds the canvas
 * and normalises pivots and anchors, which the later placing by anchored position relies on. A
 * press runs a full drag step at once, so the value is right before the finger moves; lifting the
 * finger zeroes it.
 */
#include "input/joy_stick.h"

#include "platform/content/registration.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace tumble {

TUMBLE_REGISTER(JoyStick) {
    t.Base<Component>()
        .Field("joystickType", &JoyStick::joystickType)
        .Field("background", &JoyStick::background)
        .Field("handle", &JoyStick::handle)
        .Field("_camera", &JoyStick::_camera)
        .Field("MoveThreshold", &JoyStick::MoveThreshold)
        .Field("deadZone", &JoyStick::deadZone)
        .Field("center", &JoyStick::center);
}

namespace {
void Show(const Ref<UIRect>& rect, bool shown) {
    if (UIRect* r = rect.get()) r->Node().SetActive(shown);
}
}  // namespace

void JoyStick::OnStart() {
    Component::OnStart();
    baseRect = GetComponent<UIRect>();
    canvas = baseRect ? baseRect->EnclosingCanvas() : nullptr;
    // The pivot is set before the position is read, so fixedPosition belongs to the pivot in use
    // from here on.
    if (UIRect* ring = background.get()) {
        ring->SetPivot(center);
        fixedPosition = ring->AnchoredPosition();
    }
    if (UIRect* knob = handle.get()) {
        knob->SetAnchorMin(center);
        knob->SetAnchorMax(center);
        knob->SetPivot(center);
        knob->SetAnchoredPosition({0, 0});
    }
    if (joystickType == JoystickType::Fixed) {
        if (UIRect* ring = background.get()) ring->SetAnchoredPosition(fixedPosition);
        Show(background, true);
    } else {
        Show(background, false);
    }
}

void JoyStick::OnPointerDown(const PointerEventData& eventData) {
    if (joystickType != JoystickType::Fixed) {
        Vector2 local{0, 0};
        UIRect* base = baseRect.get();
        UIRect* ring = background.get();
        // If the screen point cannot be converted, the ring is still shown, at its last position.
        if (base && ring &&
            UIRect::ScreenPointToLocalPointInRectangle(*base, eventData.position, _camera.get(), local)) {
            ring->SetAnchoredPosition(local);
        }
        Show(background, true);
    }
    OnDrag(eventData);
}

void JoyStick::OnDrag(const PointerEventData& eventData) {
    UIRect* ring = background.get();
    if (!ring) return;
    Vector2 radius = ring->Rect().Size() * 0.5f;
    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // The ring's screen point through the same camera the pointer went through on the way in.
    Vector2 ringCenter = UIRect::WorldToScreenPoint(_camera.get(), ring->Position());
    // Rect sizes are in canvas units and pointer positions in pixels. With a ring 200 units wide
    // and scale 2, radius is 100 and span 200, so a pointer 100 pixels to the right gives input
    // (0.5, 0) and puts the knob at 50 units.
    Vector2 span = radius * scale;
    if (span.x == 0 || span.y == 0) return;
    input = (eventData.position - ringCenter) / span;
    float magnitude = math::Magnitude(input);
    Vector2 normalised = math::Normalized(input);
    // Moves the ring by the excess only: at magnitude 1.5, threshold 1 and radius 100 it shifts 50
    // units towards the finger. The input keeps the value measured from the old centre.
    if (joystickType == JoystickType::Dynamic && magnitude > MoveThreshold)
        ring->SetAnchoredPosition(ring->AnchoredPosition() +
                                  normalised * (magnitude - MoveThreshold) * radius);
    // The test is inclusive, so a deadZone of 0 still catches a pointer exactly on the centre.
    // Beyond the zone the value is not rescaled and starts at about deadZone, not 0.
    if (magnitude <= deadZone) {
        input = {0, 0};
    } else if (magnitude > 1) {
        input = normalised;
    }
    if (UIRect* knob = handle.get()) knob->SetAnchoredPosition(input * radius);
}

void JoyStick::OnPointerUp(const PointerEventData&) {
    if (joystickType != JoystickType::Fixed) Show(background, false);
    input = {0, 0};
    if (UIRect* knob = handle.get()) knob->SetAnchoredPosition({0, 0});
}

}  // namespace tumble
