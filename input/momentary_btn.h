#pragma once

#include "platform/core/event.h"
#include "platform/core/static_state.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace tumble {

// The shared design of the on-screen action buttons. Each button class B keeps its state in class-level
// flags, shared by all its instances, so any code can poll B::IsPressed / B::IsDown / B::IsUp without a
// reference to a button:
//   pointer down: IsPressed and IsDown set;   pointer up: IsPressed cleared, IsUp set;
//   every frame, while IsPressed: B's pressed event is raised (once per instance);
//   after every frame: IsDown and IsUp are cleared (by each instance).
// So IsDown / IsUp are seen by every frame hook of the frame whose pointer events set them (pointer events
// are delivered before the frame hooks), and are gone from the next frame. A button whose node is disabled
// while held gets no up and no after-frame step: its flags stay until it is active again.
//
// B names its event (B::PressedEvent() returns it) and derives from MomentaryBtn<B>.
template <typename B>
class MomentaryBtn : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static inline bool IsPressed = false;  // held
    static inline bool IsDown = false;     // went down in this frame
    static inline bool IsUp = false;       // went up in this frame

    MomentaryBtn() { detail::RegisterStaticResetOnce<&ResetClassState>(); }

    // The flags and the pressed event as a fresh process has them. The game's buttons register it from
    // their file; any other button class at its first construction.
    static void ResetClassState() {
        IsPressed = IsDown = IsUp = false;
        B::PressedEvent().Clear();
    }

    void OnPointerDown(const PointerEventData&) override {
        IsPressed = true;
        IsDown = true;
    }
    void OnPointerUp(const PointerEventData&) override {
        IsPressed = false;
        IsUp = true;
    }

protected:
    void OnFrame() override {
        Component::OnFrame();
        Event<>& pressed = B::PressedEvent();
        if (IsPressed && !pressed.Empty()) pressed.Invoke();
    }
    void OnAfterFrame() override {
        Component::OnAfterFrame();
        if (IsDown) IsDown = false;
        if (IsUp) IsUp = false;
    }
};

}  // namespace tumble
