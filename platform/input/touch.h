#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"
#include "platform/math/math.h"

namespace tumble {

// Began: went down this frame. Moved / Stationary: held, moved or not this frame. Ended: lifted this frame.
// Canceled: taken away by the system this frame. A touch that goes down and up within one frame reads Ended.
enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
TUMBLE_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

// One finger on the touchscreen, as of the current frame. Positions in screen pixels, origin bottom left.
struct Touch {
    int32_t fingerId = 0;  // the finger as the event source numbers it (0..); reused by later contacts
    int32_t touchId = 0;   // unique per contact for the engine's life (1..): the handle to track a touch by
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};  // movement this frame (in the frame it began: since it went down)
    Vector2 startPosition{0, 0};
    double startTime = 0;  // unscaled time of the input step it began in
};

}  // namespace tumble
