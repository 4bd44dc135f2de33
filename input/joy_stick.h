#pragma once

#include "input/stick_mode.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace tumble {

class Camera;
class Canvas;
class UIRect;

// A stick with the three modes whose value nobody else reads: it only moves its own ring and knob. Its value
// is measured in ring radii (so it does not depend on the canvas's scale factor).
class JoyStick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    JoystickType joystickType = JoystickType::Fixed;
    Ref<UIRect> background;   // the ring
    Ref<UIRect> handle;       // the knob
    Ref<UIRect> baseRect;     // found before the first frame
    Ref<Canvas> canvas;       // found before the first frame
    Ref<Camera> _camera;      // set by the scene: the camera the canvas is seen through (none for an overlay)
    float MoveThreshold = 1;  // Dynamic: radii the finger may go before the ring follows
    float deadZone = 0;
    Vector2 input{0, 0};
    Vector2 center{0.5f, 0.5f};
    Vector2 fixedPosition{0, 0};

    float DeadZone() const { return deadZone; }
    void SetDeadZone(float value) { deadZone = value; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

protected:
    void OnStart() override;
};

}  // namespace tumble
