#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/math/math.h"

namespace tumble {

// One sample of a pointer (the mouse, or a finger) in screen pixels, origin at the bottom left.
struct PointerSample {
    int32_t pointerId = 0;  // -1 the mouse, 0.. fingers in the order they touched
    Vector2 position{0, 0};
    bool pressed = false;  // held down at this sample
};

// The pointer samples of the current frame, in the order they happened (a tap may press and release within
// one frame). The input driver fills it when it reads input; the UI event system turns it into pointer
// events right after, before any frame hook runs. A finger gives a pressed sample when it touches and for
// each move, and an unpressed one when it lifts or is cancelled; the mouse (-1) does the same with its left
// button (moves without the button give no sample).
class PointerFeed : public EngineModule {
public:
    void Push(const PointerSample& sample) { samples_.push_back(sample); }
    const std::vector<PointerSample>& Samples() const { return samples_; }

    void EndFrame() override { samples_.clear(); }

private:
    std::vector<PointerSample> samples_;
};

}  // namespace tumble
