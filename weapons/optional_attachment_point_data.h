#pragma once

#include "weapons/optional_attachment_point_struct.h"
#include "weapons/weapon_component_data_of.h"

namespace tumble {

// The optional sprites of a weapon, per attack. Needs OptionalAttachmentPoint.
class OptionalAttachmentPointData : public WeaponComponentDataOf<OptionalAttachmentPointStruct> {
public:
    OptionalAttachmentPointData();
};

}  // namespace tumble
