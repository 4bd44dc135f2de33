#include "foundation/layer_mask_utilities.h"

#include "platform/physics2d/collider2d.h"
#include "platform/scene/scene_node.h"

namespace tumble {

bool LayerMaskUtilities::IsLayerInLayerMask(int32_t layer, LayerMask mask) {
    // A shift count keeps its low five bits, so -1 names bit 31 and 33 bit 1; in uint32_t to stay defined.
    const uint32_t bit = 1u << (static_cast<uint32_t>(layer) & 31u);
    const auto masked = static_cast<int32_t>(static_cast<uint32_t>(mask.value) & bit);
    return masked > 0;
}

bool LayerMaskUtilities::IsLayerInLayerMask(const RaycastHit2D& hit, LayerMask mask) {
    const Collider2D* collider = hit.collider.get();
    return collider && IsLayerInLayerMask(collider->Node().Layer(), mask);
}

}  // namespace tumble
