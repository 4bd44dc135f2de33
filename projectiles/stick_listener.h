#pragma once

#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace tumble {

class Component;
class StickInEnvironment;

// A projectile component's link to the projectile's StickInEnvironment: found at OnInit, listened to
// with one handler until the component is disabled. Without one the listener does nothing.
class StickListener {
public:
    using Handler = Delegate<void()>;

    // Finds the StickInEnvironment on the owner's node and listens with `handler` (once).
    void Attach(Component& owner, Handler handler);
    void Detach(Component& owner);
    bool Found() const { return found_; }

private:
    Ref<StickInEnvironment> stick_;
    Handler handler_;
    bool found_ = false;
    bool attached_ = false;
};

}  // namespace tumble
