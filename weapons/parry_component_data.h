#pragma once

#include "platform/content/project_settings.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/scene_node.h"
#include "weapons/parry_data_struct.h"
#include "weapons/weapon_component_data_of.h"

namespace tumble {

// The parry windows of a weapon, per attack, with the effect it plays, where (x mirrored by facing), and
// the layers its box searches. Needs Parry. Loading refuses a box of negative size.
class ParryComponentData : public WeaponComponentDataOf<ParryDataStruct> {
public:
    ParryComponentData();

    Ref<SceneNode> ParryParticlesTemplate;
    Vector2 ParryParticlesOffset{0, 0};
    LayerMask ParryableLayer;

protected:
    std::optional<detail::ContentIssue> CheckEntry(const ParryDataStruct& entry) const override;
};

}  // namespace tumble
