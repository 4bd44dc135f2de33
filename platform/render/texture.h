#pragma once

#include <cstdint>
#include <vector>

#include "platform/content/asset.h"
#include "platform/math/math.h"

namespace tumble {

// A picture with readable pixels, row by row from the bottom left. Content gives its size and pixels:
//   { "type": "Texture", "width": 2, "height": 1, "pixels": ["#FF0000", "#00FF00"] }
class Texture : public Asset {
public:
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Color> pixels;  // width * height entries

    // The pixel at (x, y), clamped to the edges; transparent black for an empty texture.
    Color GetPixel(int32_t x, int32_t y) const;
    void OnLoaded() override;  // checks that the pixel count matches the size
};

}  // namespace tumble
