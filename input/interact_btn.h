#pragma once

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace tumble {

class Button;

// The interact button: raises its class-level event once per touch, however long it is held, and keeps a
// class-level held flag.
class InteractBtn : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ref<Button> interactButton;  // the widget whose interactable state SetVisible switches

    static inline Event<> OnInteractBtnPressed;  // raised when the button goes down

    static bool IsPressed() { return isPressed; }
    static void SetIsPressed(bool value) { isPressed = value; }

    // Sets the widget's interactable state (it hides nothing); nothing without a widget.
    void SetVisible(bool visible);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

private:
    static inline bool isPressed = false;
};

}  // namespace tumble
