#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "weapons/weapon_component_of.h"
#include "weapons/weapon_hit_box_data.h"
#include "weapons/weapon_hit_box_struct.h"

namespace tumble {

class Collider2D;

// A melee attack's box: at every attack action of the animation it asks the 2D physics for the colliders
// inside the current attack's box in front of the weapon (mirrored by facing in position, not in size) on
// the record's DamageableLayers, and announces a non-empty answer to the hit actions.
class WeaponActionHitbox : public WeaponComponentOf<WeaponHitBoxData> {
public:
    // The colliders of the last query, as Refs: a hit that destroys one leaves the others readable.
    Event<const std::vector<Ref<Collider2D>>&> OnDetected;

    void SetCurrentAttackData() override;
    void CheckHitbox();

    Vector2 Offset() const { return offset; }
    const WeaponHitBoxStruct& CurrentAttackData() const { return currentAttackData; }
    const std::vector<Ref<Collider2D>>& Detected() const { return detected; }

    // Calls `deliver` with each collider of `colliders` (a hitbox's OnDetected argument) in order, for as
    // long as `listener` and `hitbox` live: a delivery may destroy either, and with the hitbox goes the list.
    template <typename Deliver>
    static void ForEachDetected(const Component& listener, const Ref<WeaponActionHitbox>& hitbox,
                                const std::vector<Ref<Collider2D>>& colliders, Deliver&& deliver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 offset{0, 0};
    WeaponHitBoxStruct currentAttackData;
    std::vector<Ref<Collider2D>> detected;
    std::vector<Collider2D*> query_;  // reused by every query
};

template <typename Deliver>
void WeaponActionHitbox::ForEachDetected(const Component& listener, const Ref<WeaponActionHitbox>& hitbox,
                                         const std::vector<Ref<Collider2D>>& colliders, Deliver&& deliver) {
    const Ref<Component> self(const_cast<Component*>(&listener));
    for (size_t i = 0; self && hitbox && i < colliders.size(); ++i) {
        const Ref<Collider2D> collider = colliders[i];
        if (collider) deliver(*collider);
    }
}

}  // namespace tumble
