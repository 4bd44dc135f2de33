#pragma once

#include <cstdint>

namespace tumble {

// The size of the screen the game draws to, in pixels. Headless runs have no window: each engine starts at
// 1280x720 until the program or a test sets another. Canvases and cameras read it whenever they need it, so
// a change takes effect at once.
class Screen {
public:
    static constexpr int32_t kDefaultWidth = 1280;
    static constexpr int32_t kDefaultHeight = 720;

    static int32_t Width();  // of the current engine's screen; the default size without an engine
    static int32_t Height();
    // Both sides must be at least one pixel; otherwise the error is logged and the size stays.
    static void SetSize(int32_t width, int32_t height);
};

}  // namespace tumble
