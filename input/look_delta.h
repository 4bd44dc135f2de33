#pragma once

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/input/gamepad.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace tumble {

class UIRect;

// A screen area that turns a finger dragged on it into look movement: each pointer event's movement,
// scaled down, is published in the class-level CurDelta and through OnLookDeltaChanged. The camera reads
// CurDelta every frame in touch mode and consumes it (sets it back to zero).
class LookDelta : public Component,
                  public IPointerDownHandler,
                  public IDragHandler,
                  public IPointerUpHandler {
public:
    // Screen pixels of pointer movement to look units.
    static constexpr float kDeltaScale = 0.1f;

    Ref<UIRect> background;     // hidden when the finger lifts
    Vector2 touchOrigin{0, 0};  // not written by the component
    static inline Vector2 CurDelta{0, 0};
    bool isDragging = false;
    Vector2 startPos{0, 0};     // not written by the component
    GamepadState gamepadState;  // cleared before the first frame
    static inline Event<Vector2> OnLookDeltaChanged;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    // Also sends the current gamepad, if any, a neutral state, so a look stick held meanwhile lets go.
    void OnPointerUp(const PointerEventData& eventData) override;

protected:
    void OnStart() override;

private:
    void Publish(const PointerEventData& eventData);
};

}  // namespace tumble
