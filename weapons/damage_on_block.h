#pragma once

#include "weapons/block.h"
#include "weapons/counter_action.h"
#include "weapons/damage_on_block_data.h"
#include "weapons/weapon_damage.h"
#include "weapons/weapon_damage_struct.h"

namespace tumble {

// Hurts the attacker a block stopped, inside the attacker's own hit, with the current attack's entry.
class DamageOnBlock
    : public CounterAction<WeaponDamage<DamageOnBlockData>, WeaponDamageStruct, Block, &Block::OnBlock> {
public:
    void HandleBlock(SceneNode* blockedObj) { CheckDamage(blockedObj, currentAttackData); }

protected:
    void Deliver(SceneNode* target) override { HandleBlock(target); }
};

}  // namespace tumble
