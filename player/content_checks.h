#pragma once

#include <cmath>
#include <cstdint>

namespace tumble::player_checks {

// Ranges the player's content fields must keep; a value outside is a content error at the field.
inline bool NonNegative(const float& value) {
    return std::isfinite(value) && value >= 0;
}
inline bool Positive(const float& value) {
    return std::isfinite(value) && value > 0;
}
inline bool NonNegativeCount(const int32_t& value) {
    return value >= 0;
}

}  // namespace tumble::player_checks
