// Any bytes as the content's project.json.
#include "fuzz/fuzz_target.h"
#include "platform/content/json_text.h"
#include "platform/content/project_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tumble;
    try {
        ProjectSettings settings =
            ProjectSettings::FromJson(ParseJsonText(fuzz::Text(data, size), "project.json"), "project.json");
        // Names are compared, not indices: when two layers share a name, whichever index the
        // look-up returns still passes. Empty names are skipped. A mismatch aborts, so the catch
        // below cannot swallow it.
        for (const std::string& name : settings.layerNames)
            if (!name.empty() && settings.LayerToName(settings.NameToLayer(name)) != name)
                fuzz::Broken("a layer's name does not lead back to it");
    } catch (const ContentError&) {
    }
    return 0;
}
