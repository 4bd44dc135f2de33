#pragma once

#include "platform/content/wired_event.h"
#include "platform/scene/component.h"

namespace tumble {

// A trigger zone of the level that reacts to the player: a "Player"-tagged collider entering it raises
// onPlayerEnter (content wires a level's finish to the game state's FinishWin), leaving it onPlayerExit.
// Other colliders are ignored.
class PlayerTrigger : public Component {
public:
    WiredEvent<> onPlayerEnter;
    WiredEvent<> onPlayerExit;

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace tumble
