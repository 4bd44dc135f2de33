#pragma once

#include "weapons/block_struct.h"
#include "weapons/weapon_component_data_of.h"

namespace tumble {

// The block windows of a defensive weapon, per attack. Needs Block. Loading refuses angles outside
// -180 .. 180, absorptions outside 0 .. 1 and negative edge durations.
class BlockData : public WeaponComponentDataOf<BlockStruct> {
public:
    BlockData();

protected:
    std::optional<detail::ContentIssue> CheckEntry(const BlockStruct& entry) const override;
};

}  // namespace tumble
