#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

enum class CanvasScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
TUMBLE_ENUM(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize)

enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
TUMBLE_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

// Sets the scale factor of the root canvas on its node, from the screen size, whenever the factor is read
// (so a screen change applies at once). While it is disabled the canvas uses its own factor.
//   ConstantPixelSize:   scaleFactor.
//   ScaleWithScreenSize: the screen measured against referenceResolution:
//     MatchWidthOrHeight: 2^lerp(log2(width ratio), log2(height ratio), matchWidthOrHeight), so 0 follows
//                         the width, 1 the height, 0.5 the geometric mean;
//     Expand:             the smaller ratio (the whole reference area stays on screen);
//     Shrink:             the larger ratio (the reference area covers the screen).
// A reference side of zero or less counts as a ratio of 1; a factor that comes out zero, negative or not
// finite counts as 1, so canvas units always stay finite.
class CanvasScaler : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // clamped to 0..1

    // The canvas scale factor for the current screen.
    float ComputeScaleFactor() const;
};

}  // namespace tumble
