#pragma once

#include <cstdint>

#include "platform/content/project_settings.h"
#include "platform/physics2d/raycast_hit2d.h"

namespace tumble {

class LayerMaskUtilities {
public:
    // Whether bit `layer` (modulo 32, a negative layer wrapping as a shift count does) is set in `mask`,
    // judged on the masked value as a signed 32-bit number > 0: layer 31 is never in a mask.
    static bool IsLayerInLayerMask(int32_t layer, LayerMask mask);
    // The same for the layer of the hit collider's node; false for a hit that names no (live) collider.
    static bool IsLayerInLayerMask(const RaycastHit2D& hit, LayerMask mask);
};

}  // namespace tumble
