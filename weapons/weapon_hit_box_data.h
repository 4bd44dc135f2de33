#pragma once

#include "platform/content/project_settings.h"
#include "weapons/weapon_component_data_of.h"
#include "weapons/weapon_hit_box_struct.h"

namespace tumble {

// The hit boxes of a melee weapon, per attack, and the layers they hit. Needs WeaponActionHitbox.
class WeaponHitBoxData : public WeaponComponentDataOf<WeaponHitBoxStruct> {
public:
    WeaponHitBoxData();

    LayerMask DamageableLayers;
};

}  // namespace tumble
