// Any bytes as the first scene of the build list, loaded over frames as game code loads scenes.
#include "fuzz/fuzz_target.h"
#include "platform/content/json_text.h"
#include "platform/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tumble;
    Engine engine(fuzz::Settings());
    Json scene;
    try {
        scene = ParseJsonText(fuzz::Text(data, size), "Scenes/Default.json");
    } catch (const ContentError&) {
        return 0;
    }
    engine.Resources().RegisterSource(engine.Project().scenes.at(0), std::move(scene));
    auto operation = engine.LoadSceneAsync(0);
    engine.RunFrames(2, 1.0f / 60.0f);
    if (!operation->IsDone()) fuzz::Broken("a scene load did not end within two frames");
    if (operation->Failed() && engine.ActiveScene().RootCount() != 0)
        fuzz::Broken("a failed scene load replaced the scene");
    return 0;
}
