#pragma once

#include <string>

#include "platform/content/wired_event.h"
#include "platform/core/event.h"
#include "platform/tasks/task.h"
#include "player/highlightable.h"
#include "player/switch_mode.h"

namespace tumble {

// A lever or button in the level: off or on, with the animator states "SwitchOn" and "SwitchOff" and events
// for both directions, which content wires to the door or bridge it works. A toggle is refused while its
// animation still plays (at most kMaxAnimationWait seconds of frame time) and, for OneWay, after the first
// toggle until ResetSwitch. Content calls Toggle, ResetSwitch and Highlight; no game code does.
class Switch : public Highlightable {
public:
    static constexpr float kMaxAnimationWait = 3;

    SwitchMode switchMode = SwitchMode::OneWay;
    bool isOn = false;
    bool hasTriggered = false;
    bool isAnimating = false;
    WiredEvent<> onSwitchOn;
    WiredEvent<> onSwitchOff;
    WiredEvent<bool> onSwitchStateChanged;

    // Raised with each switch as its position changes, before its own events: for observers of the whole
    // game (the program's run report). Handlers keep no reference to it.
    static inline Event<const Switch&> OnAnyToggled;

    virtual void Toggle();
    // Off, never triggered, not animating; plays "SwitchOff"; raises nothing.
    void ResetSwitch();
    // Clears isAnimating once the animator leaves the state or after kMaxAnimationWait of frame time.
    Task WaitForAnimation(std::string stateName);

protected:
    // A switch placed on starts on: it raises onSwitchOn and plays "SwitchOn".
    void OnStart() override;
    // The animation wait ends with the node's activity, so a switch deactivated mid-animation is free again.
    void OnDisable() override;
};

}  // namespace tumble
