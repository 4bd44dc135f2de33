#pragma once

#include "weapons/draw_struct.h"
#include "weapons/weapon_component_data_of.h"

namespace tumble {

// The drawing of a weapon, per attack. Needs WeaponDraw, WeaponInputHold and WeaponModifiers. Loading
// refuses a negative draw time; a draw time of 0 is a full draw at once.
class WeaponDrawData : public WeaponComponentDataOf<DrawStruct> {
public:
    WeaponDrawData();

protected:
    std::optional<detail::ContentIssue> CheckEntry(const DrawStruct& entry) const override;
};

}  // namespace tumble
