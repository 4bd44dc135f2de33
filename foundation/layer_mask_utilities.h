#pragma once

#include <cstdint>

#include "platform/content/project_settings.h"

namespace tumble {

class LayerMaskUtilities {
public:
    // Whether bit `layer` (modulo 32, a negative layer wrapping as a shift count does) is set in `mask`,
    // judged on the masked value as a signed 32-bit number > 0: layer 31 is never in a mask.
    static bool IsLayerInLayerMask(int32_t layer, LayerMask mask);
};

}  // namespace tumble
