#pragma once

#include <vector>

#include "entities/combat_interfaces.h"
#include "platform/core/ref.h"

namespace tumble {

class Component;

// A hit consumer's view of its projectile's detectors: the IHitbox components found on the node and the
// one handler it listens to them with. Attaching again first lets go of what it attached before, so a
// component that is initialised more than once listens once.
class DetectorSubscriptions {
public:
    using Handler = Delegate<void(const std::vector<RaycastHit2D>&)>;

    // hitboxes := every IHitbox on the owner's node.
    void Find(Component& owner);
    void Attach(Component& owner, Handler handler);
    void Detach(Component& owner);
    const std::vector<Ref<IHitbox>>& Hitboxes() const { return hitboxes_; }

private:
    std::vector<Ref<IHitbox>> hitboxes_;
    std::vector<Ref<IHitbox>> attached_;
    Handler handler_;
};

}  // namespace tumble
