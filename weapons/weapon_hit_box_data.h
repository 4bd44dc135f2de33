#pragma once

#include "platform/content/project_settings.h"
#include "weapons/weapon_component_data_of.h"
#include "weapons/weapon_hit_box_struct.h"

namespace tumble {

// The hit boxes of a melee weapon, per attack, and the layers they hit. Needs WeaponActionHitbox. Loading
// refuses a box of negative size.
class WeaponHitBoxData : public WeaponComponentDataOf<WeaponHitBoxStruct> {
public:
    WeaponHitBoxData();

    LayerMask DamageableLayers;

protected:
    std::optional<detail::ContentIssue> CheckEntry(const WeaponHitBoxStruct& entry) const override {
        return CheckBoxSize("/Hitbox", entry.Hitbox.width, entry.Hitbox.height);
    }
};

}  // namespace tumble
