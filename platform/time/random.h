#pragma once

#include <array>
#include <cstdint>
#include <deque>

namespace tumble {

// The runtime's one uniform random generator. The sequence is xorshift128 with our own conversions, so a seed
// gives the same draws on every machine and compiler. Tests may force the next draws.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0);
    void Seed(uint32_t seed);  // restarts the sequence; forced values stay queued

    float Value();                                              // [0, 1], both ends included
    float Range(float minInclusive, float maxInclusive);        // both ends included; min > max swaps them
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);  // min when max <= min; no bias for any span

    // The next draws of the matching kind return these values in the order forced, as they are (no range is
    // applied), without advancing the sequence: once they are used up the sequence resumes where it was.
    // ForceInt serves int Range; ForceFloat serves Value and float Range.
    void ForceInt(int32_t value);
    void ForceFloat(float value);
    void ClearForced();

    // Where the sequence is, for a run's state hash: equal states draw equal sequences (forced values aside).
    std::array<uint32_t, 4> State() const { return {state_[0], state_[1], state_[2], state_[3]}; }

private:
    uint32_t Next();

    uint32_t state_[4] = {};
    std::deque<int32_t> forcedInts_;
    std::deque<float> forcedFloats_;
};

}  // namespace tumble
