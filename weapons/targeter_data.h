#pragma once

#include "weapons/targeter_shape.h"
#include "weapons/weapon_component_data_of.h"

namespace tumble {

// The target searches of a weapon, per attack. Needs Targeter and WeaponModifiers. Loading refuses a box of
// negative size.
class TargeterData : public WeaponComponentDataOf<TargeterShape> {
public:
    TargeterData();

protected:
    std::optional<detail::ContentIssue> CheckEntry(const TargeterShape& entry) const override {
        return CheckBoxSize("/Size", entry.Size.x, entry.Size.y);
    }
};

}  // namespace tumble
