/*
 * Collects the IHitbox components of a node and connects one handler to the OnDetected event of
 * each. Attach walks the list that Find filled, so Find has to run first. Attach records what it
 * subscribed in a second list and Detach works from that one, so a later Find cannot make Detach
 * miss a subscription.
 */
#include "projectiles/detector_subscriptions.h"

#include "platform/physics2d/raycast_hit2d.h"
#include "platform/scene/component.h"

namespace tumble {

void DetectorSubscriptions::Find(Component& owner) {
    hitboxes_.clear();  // keeps its storage: a reused projectile finds its detectors without allocating
    SceneNode& node = owner.Node();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (c->IsBeingDestroyed()) continue;
        if (auto* hitbox = dynamic_cast<IHitbox*>(c)) hitboxes_.emplace_back(hitbox);
    }
}

void DetectorSubscriptions::Attach(Component& owner, Handler handler) {
    // Has to come before handler_ is overwritten, because Unsubscribe is given the stored handler.
    Detach(owner);
    handler_ = std::move(handler);
    for (const Ref<IHitbox>& hitbox : hitboxes_) {
        if (IHitbox* live = hitbox.get()) {
            owner.Subscribe(live->OnDetected, handler_);
            attached_.push_back(hitbox);
        }
    }
}

void DetectorSubscriptions::Detach(Component& owner) {
    for (const Ref<IHitbox>& hitbox : attached_)
        if (IHitbox* live = hitbox.get()) owner.Unsubscribe(live->OnDetected, handler_);
    attached_.clear();
}

}  // namespace tumble
