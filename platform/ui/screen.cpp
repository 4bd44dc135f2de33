#include "platform/ui/screen.h"

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace tumble {

namespace {

// The size belongs to the engine, so every engine (every test) starts from the default.
struct ScreenSize : EngineModule {
    int32_t width = Screen::kDefaultWidth;
    int32_t height = Screen::kDefaultHeight;
};

// Reading does not add the module: an engine whose size was never set reads the default.
const ScreenSize* Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindModule<ScreenSize>() : nullptr;
}

}  // namespace

int32_t Screen::Width() {
    const ScreenSize* size = Current();
    return size ? size->width : kDefaultWidth;
}

int32_t Screen::Height() {
    const ScreenSize* size = Current();
    return size ? size->height : kDefaultHeight;
}

void Screen::SetSize(int32_t width, int32_t height) {
    if (width < 1 || height < 1) {
        Log::Error(fmt::format("A screen of {}x{} pixels is not possible; it stays {}x{}", width, height,
                               Width(), Height()));
        return;
    }
    ScreenSize& size = Engine::Current().Module<ScreenSize>();
    size.width = width;
    size.height = height;
}

}  // namespace tumble
