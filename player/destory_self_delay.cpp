/*
 * Schedules the node's destruction once at start, so no countdown is kept or updated here.
 */
#include "player/destory_self_delay.h"

#include "platform/content/registration.h"
#include "platform/engine/engine.h"

namespace tumble {

TUMBLE_REGISTER(DestorySelfDelay) {
    t.Base<Component>().Field("delay", &DestorySelfDelay::delay);
}

void DestorySelfDelay::OnStart() {
    Component::OnStart();
    Destroy(&Node(), delay);
}

}  // namespace tumble
