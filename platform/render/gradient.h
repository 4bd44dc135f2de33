#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/enum_traits.h"
#include "platform/math/math.h"

namespace tumble {

// Content: { "color": "#FF8000", "time": 0 }.
struct GradientColorKey {
    Color color{1, 1, 1, 1};
    float time = 0;  // 0..1
};

// Content: { "alpha": 0.5, "time": 1 }.
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;  // 0..1
};

// Blend: linear between neighbouring keys; Fixed: the value of the first key at or after t.
enum class GradientMode : int32_t { Blend = 0, Fixed = 1 };
TUMBLE_ENUM(GradientMode, Blend, Fixed)

// Colours along 0..1 from colour keys and, separately, alpha keys (the alpha of the colour keys is not
// used). Before the first key and after the last the end values hold; no colour keys give white, no alpha
// keys give 1. Content: { "colorKeys": [ ... ], "alphaKeys": [ ... ], "mode": "Blend" }.
class Gradient {
public:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    Color Evaluate(float t) const;  // t is clamped to 0..1
};

}  // namespace tumble
