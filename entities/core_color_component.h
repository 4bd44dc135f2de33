#pragma once

#include <vector>

#include "entities/core_component.h"
#include "platform/math/math.h"

namespace tumble {

// Carries the entity's palette for effects (content data that nothing reads yet).
class CoreColorComponent : public CoreComponent {
public:
    std::vector<Color> ColorArr;

    void GetDataColorsFromSprite() {}  // does nothing
};

}  // namespace tumble
