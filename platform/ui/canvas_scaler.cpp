/*
 * Computes a canvas scale factor from the current settings and screen size, keeping no result
 * between calls. The fixed factor is the starting value, the screen modes replace it, and a last
 * check covers both paths.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registration.h"
#include "platform/ui/screen.h"

namespace tumble {

float CanvasScaler::ComputeScaleFactor() const {
    float factor = scaleFactor;
    if (uiScaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        float widthRatio =
            referenceResolution.x > 0 ? static_cast<float>(Screen::Width()) / referenceResolution.x : 1;
        float heightRatio =
            referenceResolution.y > 0 ? static_cast<float>(Screen::Height()) / referenceResolution.y : 1;
        switch (screenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                float match = math::Clamp01(matchWidthOrHeight);
                // Blending logarithms makes doubling and halving cancel out. A 1600x600 screen
                // against 800x600 has ratios 2 and 1, so match 0.5 gives 2^0.5, about 1.41, where
                // a plain average would give 1.5.
                factor = std::exp2(std::log2(widthRatio) * (1 - match) + std::log2(heightRatio) * match);
                break;
            }
            case ScreenMatchMode::Expand:
                factor = std::min(widthRatio, heightRatio);
                break;
            case ScreenMatchMode::Shrink:
                factor = std::max(widthRatio, heightRatio);
                break;
        }
    }
    // A screen side of 0 makes the logarithm minus infinity, and the result can then be 0 or NaN;
    // both become 1 here.
    return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

TUMBLE_REGISTER(CanvasScaler) {
    t.Base<Component>()
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

}  // namespace tumble
