/*
 * Filters collision starts by tag and announces a player's through the event bus, leaving what
 * death means to the listeners.
 */
#include "player/death_line.h"

#include "foundation/event_mgr.h"
#include "platform/content/registration.h"
#include "platform/physics3d/collision.h"

namespace tumble {

TUMBLE_REGISTER(DeathLine) {
    t.Base<Component>();
}

void DeathLine::OnCollisionEnter(const Collision& collision) {
    Component::OnCollisionEnter(collision);
    if (collision.Node().CompareTag("Player")) EventMgr::CallEvent(EventId::PlayerDeath);
}

}  // namespace tumble
