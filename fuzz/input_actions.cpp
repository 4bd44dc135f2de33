// Any bytes as an input-actions asset, then enabled and disposed as a player's input is.
#include "fuzz/fuzz_target.h"
#include "platform/input/input_action_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tumble;
    Engine engine(fuzz::Settings());
    try {
        InputActionAsset* asset = InputActionAsset::FromJson(fuzz::Text(data, size), "Input/Fuzz.json");
        asset->Enable();
        engine.Frame(1.0f / 60.0f);
        asset->Dispose();
    } catch (const ContentError&) {
    }
    return 0;
}
