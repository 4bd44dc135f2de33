#pragma once

#include <cstdint>
#include <vector>

namespace tumble {

// The stored record of the unlocked levels: {"unlockedLevels": [2, 3, 5]} (scenario values, any order).
struct UnlockedLevelsData {
    std::vector<int32_t> unlockedLevels;
};

}  // namespace tumble
