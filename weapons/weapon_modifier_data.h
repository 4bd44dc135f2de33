#pragma once

#include "weapons/weapon_component_data.h"

namespace tumble {

// The record that gives a weapon its attack-modifier list (no entries). Needs WeaponModifiers.
class WeaponModifierData : public WeaponComponentData {
public:
    WeaponModifierData();
};

}  // namespace tumble
