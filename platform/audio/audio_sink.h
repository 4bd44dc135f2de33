#pragma once

#include <cstdint>
#include <span>

namespace tumble {

// Receives the mix, frame by frame: interleaved stereo floats at AudioFormat's rate (a file, a device).
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Write(std::span<const float> stereo) = 0;
};

}  // namespace tumble
