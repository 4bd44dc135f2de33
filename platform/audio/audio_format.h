#pragma once

#include <cstdint>

namespace tumble {

// The one sample format of the runtime's sound: clips are resampled to it when they load, and the mix is
// produced in it (interleaved stereo floats, nominally in [-1, 1]).
struct AudioFormat {
    static constexpr int32_t kSampleRate = 48000;
    static constexpr int32_t kChannels = 2;
};

}  // namespace tumble
