#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tumble {

// a + b held at the int32 range: the game's counts stop at the bounds instead of wrapping.
inline int32_t SaturatingAdd(int64_t a, int64_t b) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace tumble
