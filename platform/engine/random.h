#pragma once

#include <cstdint>

namespace tumble {

// Static view of the current engine's random generator: one seeded sequence for the whole run, so a run
// repeats exactly and a test can force a draw (Engine::Random().ForceInt / ForceFloat).
class Random {
public:
    static void InitState(uint32_t seed);
    static float Value();                                        // [0, 1]
    static float Range(float minInclusive, float maxInclusive);  // both ends included
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
};

}  // namespace tumble
