#pragma once

#include <cstdint>

namespace tumble {

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0);
    void Seed(uint32_t seed);
    float Value();
    float Range(float minInclusive, float maxInclusive);
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    void ForceInt(int32_t value);
    void ForceFloat(float value);
    void ClearForced();
};

}  // namespace tumble
