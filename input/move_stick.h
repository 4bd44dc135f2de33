#pragma once

#include "input/stick_mode.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace tumble {

class Camera;
class Canvas;
class UIRect;

// The movement stick. A finger pressed on the stick's area and dragged turns into a direction, published in
// the class-level `input` / `inputNormal` and through OnMoveInputChanged, so readers need no reference to
// the stick; every instance shares them. Release always publishes (0, 0) once.
//
// Units: pointer and ring positions are screen pixels (world positions on a screen-overlay canvas);
// anchored positions and sizes are canvas units (pixels / the canvas's scale factor). Careful: maxRadius is
// computed from sizes, in canvas units, and compared with distances in pixels, so the stick's reach in
// pixels is maxRadius whatever the scale factor.
class MoveStick : public Component,
                  public IPointerDownHandler,
                  public IDragHandler,
                  public IPointerUpHandler {
public:
    StickMode stickMode = StickMode::Floating;
    Ref<UIRect> background;   // the ring
    Ref<UIRect> handle;       // the knob
    float moveThreshold = 1;  // Dynamic: multiple of maxRadius the finger may go before the ring follows
    float deadZone = 0.1f;    // fraction of maxRadius below which the stick reads zero

    Ref<UIRect> baseRect;  // found before the first frame
    Ref<Canvas> canvas;
    Ref<Camera> uiCamera;

    static inline Vector2 input{0, 0};
    static inline Vector2 inputNormal{0, 0};  // input scaled to length 1, or (0, 0)
    // Raised with `input` after every drag step and with (0, 0) on release. Subscribers remove
    // themselves when they go away.
    static inline Event<Vector2> OnMoveInputChanged;

    Vector2 center{0.5f, 0.5f};  // pivot and anchor point of ring and knob
    bool isDragging = false;
    Vector2 startPosition{0, 0};  // the ring's anchored position at start: home of a Fixed ring
    float maxRadius = 0;          // how far the knob may travel from the ring's centre

    // Applies the visual rule of a mode without storing it: Fixed puts the ring home and shows it,
    // Floating and Dynamic hide it.
    void SetMode(StickMode mode);
    // A screen point as a local point of baseRect, seen through uiCamera; (0, 0) if that fails.
    Vector2 ScreenPointToAnchoredPosition(Vector2 screenPosition) const;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

protected:
    void OnStart() override;

private:
    void DragStep(Vector2 pointer);
};

}  // namespace tumble
