/*
 * Converts a finger's position into a movement vector of length 0 to 1, shared class-wide as input
 * and inputNormal and announced through OnMoveInputChanged. OnStart measures the ring and knob and
 * applies the mode; press and drag both end in DragStep, which may move the ring, then sets the
 * value, places the knob and raises the event. Lifting the finger resets the value and raises the
 * event once more with (0, 0).
 */
#include "input/move_stick.h"

#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_node.h"
#include "platform/text/text_form.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace tumble {

// Both vectors and the listeners are class-level, so they would otherwise carry over from an
// earlier run.
TUMBLE_STATIC_RESET {
    MoveStick::input = MoveStick::inputNormal = {0, 0};
    MoveStick::OnMoveInputChanged.Clear();
}

TUMBLE_REGISTER(MoveStick) {
    t.Base<Component>()
        .Field("stickMode", &MoveStick::stickMode)
        .Field("background", &MoveStick::background)
        .Field("handle", &MoveStick::handle)
        .Field("moveThreshold", &MoveStick::moveThreshold)
        .Field("deadZone", &MoveStick::deadZone)
        .Field("center", &MoveStick::center);
}

namespace {

void Show(const Ref<UIRect>& rect, bool shown) {
    if (UIRect* r = rect.get()) r->Node().SetActive(shown);
}

Vector2 ScreenPosition(const UIRect& rect) {
    return Vector2(rect.Position());
}

void PlaceAt(UIRect& rect, Vector2 screenPosition) {
    rect.SetPosition(Vector3(screenPosition, 0));
}

}  // namespace

void MoveStick::OnStart() {
    Component::OnStart();
    baseRect = GetComponent<UIRect>();
    canvas = baseRect ? baseRect->EnclosingCanvas() : nullptr;
    // Stays null without a canvas or a world camera.
    uiCamera = canvas ? canvas->worldCamera.get() : nullptr;
    UIRect* ring = background.get();
    UIRect* knob = handle.get();
    if (ring) ring->SetPivot(center);
    if (knob) {
        knob->SetAnchorMin(center);
        knob->SetAnchorMax(center);
        knob->SetPivot(center);
        knob->SetAnchoredPosition({0, 0});
    }
    float ringWidth = ring ? ring->Rect().width : 0;
    float knobWidth = knob ? knob->Rect().width : 0;
    maxRadius = ringWidth - knobWidth * 0.5f;
    // Read after the pivot change and before SetMode, which puts a Fixed ring back at this
    // position.
    startPosition = ring ? ring->AnchoredPosition() : Vector2(0, 0);
    SetMode(stickMode);
}

void MoveStick::SetMode(StickMode mode) {
    switch (mode) {
        case StickMode::Fixed:
            if (UIRect* ring = background.get()) ring->SetAnchoredPosition(startPosition);
            Show(background, true);
            break;
        case StickMode::Floating:
        case StickMode::Dynamic:
            // The other two modes keep the ring hidden until a press, which shows it under the
            // finger.
            Show(background, false);
            break;
    }
}

// Gives the point in baseRect's local space. A missing rect and a failed conversion both yield (0,
// 0), which a caller cannot tell from a real hit on the origin.
Vector2 MoveStick::ScreenPointToAnchoredPosition(Vector2 screenPosition) const {
    Vector2 local{0, 0};
    const UIRect* rect = baseRect.get();
    if (!rect || !UIRect::ScreenPointToLocalPointInRectangle(*rect, screenPosition, uiCamera.get(), local))
        return {0, 0};
    return local;
}

void MoveStick::OnPointerDown(const PointerEventData& eventData) {
    isDragging = true;
    if (stickMode != StickMode::Fixed) {
        Show(background, true);
        // Ring and knob both start under the finger, so the DragStep below measures no offset and
        // the value begins at zero.
        if (UIRect* ring = background.get()) PlaceAt(*ring, eventData.position);
        if (UIRect* knob = handle.get()) PlaceAt(*knob, eventData.position);
    }
    DragStep(eventData.position);
}

void MoveStick::OnDrag(const PointerEventData& eventData) {
    // A drag counts only between a press on this stick and its release.
    if (!isDragging) return;
    DragStep(eventData.position);
}

void MoveStick::DragStep(Vector2 pointer) {
    UIRect* ring = background.get();
    if (!ring) return;
    Vector2 ringCenter = ScreenPosition(*ring);
    Vector2 delta = pointer - ringCenter;
    float dist = math::Magnitude(delta);

    float reach = moveThreshold * maxRadius;
    // Only the excess moves the ring. With reach 100, distance 150 and scale 2, the 50 extra
    // pixels become 25 anchored units, as anchored positions are in canvas units.
    if (stickMode == StickMode::Dynamic && dist > reach) {
        float scale = canvas ? canvas->ScaleFactor() : 1.0f;
        ring->SetAnchoredPosition(ring->AnchoredPosition() +
                                  math::Normalized(delta) * ((dist - reach) / scale));
        // The ring has moved, so centre, offset and distance are measured again; otherwise the
        // value and knob would refer to its old place.
        ringCenter = ScreenPosition(*ring);
        delta = pointer - ringCenter;
        dist = math::Magnitude(delta);
    }

    Vector2 knobPosition;
    // With a maxRadius of 0, a centred pointer ends here and any other falls to the last branch,
    // so the division by maxRadius is not reached.
    if (dist <= deadZone * maxRadius) {
        input = {0, 0};
        knobPosition = ringCenter;
    } else if (dist <= maxRadius) {
        input = delta / maxRadius;
        knobPosition = pointer;
    } else {
        input = math::Normalized(delta);
        knobPosition = ringCenter + input * maxRadius;
    }
    if (UIRect* knob = handle.get()) PlaceAt(*knob, knobPosition);

    float length = math::Magnitude(input);
    // Direction without strength: input (0.3, 0.4) has length 0.5 and gives (0.6, 0.8). Tiny
    // lengths give zero instead of a division by nearly nothing.
    inputNormal = length > math::kNormalizeEpsilon ? input / length : Vector2(0, 0);
    Log::Info("inputNormal: " + TextForm(inputNormal));
    if (!OnMoveInputChanged.Empty()) OnMoveInputChanged.Invoke(input);
}

void MoveStick::OnPointerUp(const PointerEventData&) {
    isDragging = false;
    // The value is cleared before the event, so listeners that read the class-level fields also
    // see the stick at rest.
    input = {0, 0};
    inputNormal = {0, 0};
    if (stickMode != StickMode::Fixed) Show(background, false);
    if (UIRect* knob = handle.get()) knob->SetAnchoredPosition({0, 0});
    // A listener may destroy the stick at once; its ring then needs no placing.
    const Ref<MoveStick> self(this);
    if (!OnMoveInputChanged.Empty()) OnMoveInputChanged.Invoke(input);
    // The flags and vectors above are already settled, so leaving early skips only the placing of
    // the ring.
    if (!self) return;
    if (stickMode == StickMode::Fixed) {
        if (UIRect* ring = background.get()) ring->SetAnchoredPosition(startPosition);
    }
}

}  // namespace tumble
