#pragma once

#include "weapons/charge_struct.h"
#include "weapons/weapon_component_data_of.h"

namespace tumble {

// The charging of a weapon, per attack. Needs WeaponModifiers, WeaponInputHold and WeaponCharge. Loading
// refuses a negative charge time.
class WeaponChargeData : public WeaponComponentDataOf<ChargeStruct> {
public:
    WeaponChargeData();

protected:
    std::optional<detail::ContentIssue> CheckEntry(const ChargeStruct& entry) const override;
};

}  // namespace tumble
