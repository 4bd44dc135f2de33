#pragma once

#include "weapons/attack_movement_struct.h"
#include "weapons/weapon_component_data_of.h"

namespace tumble {

// How far each attack pushes its entity. Needs AttackMovement.
class AttackMovementData : public WeaponComponentDataOf<AttackMovementStruct> {
public:
    AttackMovementData();
};

}  // namespace tumble
