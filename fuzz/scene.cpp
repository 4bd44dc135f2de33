// Any bytes as a scene file of the demo content, loaded at once as the start-up scene is.
#include "fuzz/fuzz_target.h"
#include "platform/content/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tumble;
    Engine engine(fuzz::Settings());
    try {
        engine.Resources().RegisterSource("Scenes/Fuzz",
                                          ParseJsonText(fuzz::Text(data, size), "Scenes/Fuzz.json"));
        engine.LoadScene("Scenes/Fuzz");
    } catch (const ContentError&) {
        if (engine.ActiveScene().RootCount() != 0) fuzz::Broken("a refused scene left nodes behind");
    }
    return 0;
}
