#pragma once

#include "platform/engine/lifecycle.h"
#include "platform/scene/component.h"

namespace tumble::detail {

// Calls a component's contact hooks for the physics worlds, as the life cycle calls the other hooks: a
// failure is logged and the delivery goes on.
class ContactHooks {
public:
    static void CollisionEnter(Component& c, const Collision& collision) {
        Lifecycle::Call(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(collision); });
    }
    static void CollisionExit(Component& c, const Collision& collision) {
        Lifecycle::Call(c, "OnCollisionExit", [&] { c.OnCollisionExit(collision); });
    }
    static void TriggerEnter(Component& c, Collider& other) {
        Lifecycle::Call(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
    }
    static void TriggerExit(Component& c, Collider& other) {
        Lifecycle::Call(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
    }
};

}  // namespace tumble::detail
