// Any bytes as a data asset, loaded through the resources.
#include "fuzz/fuzz_target.h"
#include "platform/content/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tumble;
    Engine engine(fuzz::Settings());
    try {
        engine.Resources().RegisterSource("Data/Fuzz",
                                          ParseJsonText(fuzz::Text(data, size), "Data/Fuzz.json"));
        engine.Resources().LoadOrThrow("Data/Fuzz");
    } catch (const ContentError&) {
    }
    return 0;
}
