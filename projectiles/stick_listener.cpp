/*
 * Subscribes a component's handler to the projectile's OnStick and takes it off again.
 */
#include "projectiles/stick_listener.h"

#include "projectiles/stick_in_environment.h"

namespace tumble {

void StickListener::Attach(Component& owner, Handler handler) {
    // Must come first: it unsubscribes through the old stick_ and handler_, which the lines below
    // replace.
    Detach(owner);
    stick_ = owner.GetComponent<StickInEnvironment>();
    found_ = static_cast<bool>(stick_);
    handler_ = std::move(handler);
    if (StickInEnvironment* stick = stick_.get()) {
        owner.Subscribe(stick->OnStick, handler_);
        attached_ = true;
    }
}

void StickListener::Detach(Component& owner) {
    if (!attached_) return;
    if (StickInEnvironment* stick = stick_.get()) owner.Unsubscribe(stick->OnStick, handler_);
    attached_ = false;
}

}  // namespace tumble
