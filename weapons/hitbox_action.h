#pragma once

#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/physics2d/collider2d.h"
#include "weapons/weapon_action_hitbox.h"

namespace tumble {

class SceneNode;

// What the three hit actions share: each listens to the weapon's WeaponActionHitbox while enabled and
// delivers its one effect (Deliver, with the current attack's entry) to every collider's node the box found.
// Base is the delivery base over the action's record (WeaponDamage<R>, WeaponKnockback<R>, ...).
template <typename Base, typename Entry>
class HitboxAction : public Base {
public:
    void OnInit() override {
        Base::OnInit();
        hitbox = this->template GetComponent<WeaponActionHitbox>();
    }
    void SetCurrentAttackData() override {
        Base::SetCurrentAttackData();
        this->CopyAttackData(currentAttackData);
    }
    void HandleDetected(const std::vector<Ref<Collider2D>>& colliders) {
        WeaponActionHitbox::ForEachDetected(*this, hitbox, colliders,
                                            [this](Collider2D& collider) { Deliver(&collider.Node()); });
    }

    const Entry& CurrentAttackData() const { return currentAttackData; }

protected:
    virtual void Deliver(SceneNode* target) = 0;

    void OnEnable() override {
        Base::OnEnable();
        if (WeaponActionHitbox* h = hitbox.get(); h && this->Initialised())
            this->Subscribe(h->OnDetected, DetectedHandler());
    }
    void OnDisable() override {
        Base::OnDisable();
        if (WeaponActionHitbox* h = hitbox.get()) this->Unsubscribe(h->OnDetected, DetectedHandler());
    }

    Ref<WeaponActionHitbox> hitbox;  // none without a WeaponHitBoxData record: the action then hears nothing
    Entry currentAttackData;

private:
    Delegate<void(const std::vector<Ref<Collider2D>>&)> DetectedHandler() {
        return Delegate<void(
            const std::vector<Ref<Collider2D>>&)>::template Bind<&HitboxAction::HandleDetected>(this);
    }
};

}  // namespace tumble
