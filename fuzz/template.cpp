// Any bytes as an object template, loaded through the resources and copied into the scene.
#include "fuzz/fuzz_target.h"
#include "platform/content/json_text.h"
#include "platform/scene/scene_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tumble;
    Engine engine(fuzz::Settings());
    try {
        engine.Resources().RegisterSource("Templates/Fuzz",
                                          ParseJsonText(fuzz::Text(data, size), "Templates/Fuzz.json"));
        if (auto* original = dynamic_cast<SceneNode*>(engine.Resources().LoadOrThrow("Templates/Fuzz")))
            engine.Instantiate(*original);
    } catch (const ContentError&) {
    }
    return 0;
}
