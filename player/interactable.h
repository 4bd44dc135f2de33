#pragma once

#include "platform/content/wired_event.h"
#include "platform/core/event.h"
#include "player/highlightable.h"

namespace tumble {

// Something the player interacts with once by looking at it and pressing interact: it raises onInteract,
// plays its "Interact" state, pays 100 coins with the coin-collect effect from where it stands, plays the
// "Interact" sound and removes its node.
class Interactable : public Highlightable {
public:
    static constexpr int32_t kCoinReward = 100;

    WiredEvent<> onInteract;
    WiredEvent<> onInteractOff;  // not raised here; content may use it

    // Raised with each interactable as it is interacted with, after its onInteract and before it pays and
    // goes: for observers of the whole game (the program's run report). Handlers keep no reference to it.
    static inline Event<const Interactable&> OnAnyInteracted;

    // Once: a second call before the node is gone (two presses in one frame) does nothing.
    virtual void Interact();
};

}  // namespace tumble
