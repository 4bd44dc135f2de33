#include "platform/time/random.h"

#include <algorithm>
#include <utility>

namespace tumble {

RandomGenerator::RandomGenerator(uint32_t seed) {
    Seed(seed);
}

void RandomGenerator::Seed(uint32_t seed) {
    // Spreads the seed over the state with the Knuth multiplier; the "+ i" keeps the state non-zero even
    // for seed 0, which xorshift could never leave.
    state_[0] = seed;
    for (uint32_t i = 1; i < 4; ++i)
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
}

uint32_t RandomGenerator::Next() {
    uint32_t t = state_[0] ^ (state_[0] << 11);
    state_[0] = state_[1];
    state_[1] = state_[2];
    state_[2] = state_[3];
    state_[3] = state_[3] ^ (state_[3] >> 19) ^ t ^ (t >> 8);
    return state_[3];
}

float RandomGenerator::Value() {
    if (!forcedFloats_.empty()) {
        const float forced = forcedFloats_.front();
        forcedFloats_.pop_front();
        return forced;
    }
    // 23 high bits over 2^23 - 1 steps, so that 0 and 1 are both reachable.
    constexpr uint32_t kSteps = (1u << 23) - 1;
    return static_cast<float>(Next() >> 9) / static_cast<float>(kSteps);
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    if (!forcedFloats_.empty()) return Value();
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    const double t = Value();
    // In double so that a span wider than the float range does not overflow; clamped against rounding.
    const auto value =
        static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
    return std::clamp(value, minInclusive, maxInclusive);
}

int32_t RandomGenerator::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (!forcedInts_.empty()) {
        const int32_t forced = forcedInts_.front();
        forcedInts_.pop_front();
        return forced;
    }
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejects the few lowest draws that would make some results one draw more likely than others.
    const uint32_t threshold = (0u - span) % span;
    uint32_t draw = Next();
    while (draw < threshold)
        draw = Next();
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + draw % span);
}

void RandomGenerator::ForceInt(int32_t value) {
    forcedInts_.push_back(value);
}
void RandomGenerator::ForceFloat(float value) {
    forcedFloats_.push_back(value);
}

void RandomGenerator::ClearForced() {
    forcedInts_.clear();
    forcedFloats_.clear();
}

}  // namespace tumble
