// Any bytes as a script of timed input events, fed to the input driver for a second of frames.
#include "fuzz/fuzz_target.h"
#include "platform/input/input_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tumble;
    Engine engine(fuzz::Settings());
    try {
        engine.Module<InputDriver>().LoadScript(fuzz::Text(data, size), "input.json");
    } catch (const ContentError&) {
        if (engine.Module<InputDriver>().PendingEventCount() != 0)
            fuzz::Broken("a refused script queued events");
        return 0;
    }
    engine.RunFrames(8, 0.125f);
    return 0;
}
