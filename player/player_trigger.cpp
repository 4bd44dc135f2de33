/*
 * Filters trigger contacts by tag and passes the player's on as wired events.
 */
#include "player/player_trigger.h"

#include "platform/content/registration.h"
#include "platform/physics3d/collider.h"

namespace tumble {

TUMBLE_REGISTER(PlayerTrigger) {
    t.Base<Component>()
        .Field("onPlayerEnter", &PlayerTrigger::onPlayerEnter)
        .Field("onPlayerExit", &PlayerTrigger::onPlayerExit);
}

void PlayerTrigger::OnTriggerEnter(Collider& other) {
    Component::OnTriggerEnter(other);
    // The tag is read from the collider's own node, and each tagged collider that enters raises
    // the event again.
    if (other.Node().CompareTag("Player")) onPlayerEnter.Invoke();
}

void PlayerTrigger::OnTriggerExit(Collider& other) {
    Component::OnTriggerExit(other);
    if (other.Node().CompareTag("Player")) onPlayerExit.Invoke();
}

}  // namespace tumble
