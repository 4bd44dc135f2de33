#pragma once

#include "weapons/weapon_component_data_of.h"
#include "weapons/weapon_sprite_struct.h"

namespace tumble {

// The weapon's own sprites, per attack and phase. Needs WeaponSprite.
class WeaponSpriteData : public WeaponComponentDataOf<WeaponSpriteStruct> {
public:
    WeaponSpriteData();

    void OnValidate() override;  // names every phase entry after its phase
};

}  // namespace tumble
