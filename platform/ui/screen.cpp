#include "platform/ui/screen.h"

#include <fmt/format.h>

#include "platform/log/log.h"

namespace tumble {

namespace {
// Careful: class-level state. Tests run one process per case, and a program has one screen.
int32_t screenWidth = 1280;
int32_t screenHeight = 720;
}  // namespace

int32_t Screen::Width() { return screenWidth; }
int32_t Screen::Height() { return screenHeight; }

void Screen::SetSize(int32_t width, int32_t height) {
    if (width < 1 || height < 1) {
        Log::Error(fmt::format("A screen of {}x{} pixels is not possible; it stays {}x{}", width, height,
                               screenWidth, screenHeight));
        return;
    }
    screenWidth = width;
    screenHeight = height;
}

}  // namespace tumble
