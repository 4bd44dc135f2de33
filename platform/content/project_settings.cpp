/*
 * Reads a project's layer names, tags, scene list and physics settings from JSON and answers
 * lookups on them. FromJson starts from the built-in layers, lets the file overwrite single slots,
 * and holds the physics member back until the end because its pairs may give layers by name.
 * Nested reads open a LoadContext scope, so a failure can name its place. LayerMask keeps no table
 * and asks the current engine's project.
 */
#include "platform/content/project_settings.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include <fmt/format.h>

#include "platform/content/content_error.h"
#include "platform/content/field_codec.h"
#include "platform/content/json_text.h"
#include "platform/content/load_context.h"
#include "platform/engine/engine.h"

namespace tumble {

// Slot 3 and the slots above 5 stay empty, which means unnamed. A built-in slot that the file does
// not mention keeps the name set here.
ProjectSettings::ProjectSettings() {
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
}

namespace {

// A layer named in the physics settings: a layer's name or its number.
int32_t LayerOf(const Json& value, const ProjectSettings& settings, LoadContext& context) {
    // ReadPhysics uses the result unchecked as an array index and shift count, so whatever is
    // returned must be 0 to 31. A string is taken as a name even when it holds digits: "8" means a
    // layer called that.
    if (value.is_string()) {
        const int32_t layer = settings.NameToLayer(value.get<std::string>());
        if (layer < 0) context.Fail(fmt::format("no layer is named '{}'", value.get<std::string>()));
        return layer;
    }
    if (value.is_number_integer()) {
        // Checked at 64 bits before narrowing: 4294967296 cut to 32 bits would pass as layer 0.
        const int64_t layer = value.get<int64_t>();
        if (layer < 0 || layer > 31) context.Fail("a layer number is 0 to 31");
        return static_cast<int32_t>(layer);
    }
    context.Fail("expected a layer name or number");
}

// Members left out keep their defaults: gravity of -9.81 along y and no ignored pairs.
void ReadPhysics(const Json& physics, ProjectSettings& settings, LoadContext& context) {
    if (!physics.is_object()) context.Fail("expected an object with \"gravity\" and \"ignoreCollisions\"");
    for (auto it = physics.begin(); it != physics.end(); ++it) {
        LoadContext::Scope member(context, it.key());
        const Json& value = it.value();
        if (it.key() == "gravity") {
            FieldCodec<Vector3>::Read(value, settings.gravity, context);
        } else if (it.key() == "ignoreCollisions") {
            if (!value.is_array()) context.Fail("expected an array of layer pairs");
            for (size_t i = 0; i < value.size(); ++i) {
                LoadContext::Scope element(context, i);
                if (!value[i].is_array() || value[i].size() != 2) context.Fail("expected a pair of layers");
                int32_t layers[2];
                for (size_t k = 0; k < 2; ++k) {
                    LoadContext::Scope side(context, k);
                    layers[k] = LayerOf(value[i][k], settings, context);
                }
                const auto a = static_cast<uint32_t>(layers[0]), b = static_cast<uint32_t>(layers[1]);
                // Both entries are set so the table reads the same from either side: the pair 3
                // and 8 adds 256 to entry 3 and 8 to entry 8. A repeated pair changes nothing.
                settings.ignoredLayerCollisions[a] |= 1u << b;
                settings.ignoredLayerCollisions[b] |= 1u << a;
            }
        } else {
            context.Fail("unknown member (expected \"gravity\" or \"ignoreCollisions\")");
        }
    }
}

}  // namespace

ProjectSettings ProjectSettings::FromJson(const Json& json, const std::string& file) {
    LoadContext context(file, nullptr);
    return context.Guard([&] {
        if (!json.is_object()) context.Fail("expected an object with \"layers\", \"tags\" and \"scenes\"");
        ProjectSettings settings;
        const Json* physics = nullptr;
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            const Json& value = it.value();
            LoadContext::Scope member(context, key);
            if (key == "layers") {
                if (!value.is_object()) context.Fail("expected an object from layer number to name");
                for (auto layer = value.begin(); layer != value.end(); ++layer) {
                    LoadContext::Scope entry(context, layer.key());
                    int32_t index = -1;
                    const std::string& number = layer.key();
                    // The whole key must be a number: "8x" stops before the end, and "-1" parses
                    // but is out of range. "08" parses as 8 and names the same slot as "8".
                    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
                    if (error != std::errc() || end != number.data() + number.size() || index < 0 ||
                        index > 31)
                        context.Fail("a layer number is 0 to 31");
                    if (!layer.value().is_string() || layer.value().get<std::string>().empty())
                        context.Fail("expected a layer name");
                    settings.layerNames[static_cast<size_t>(index)] = layer.value().get<std::string>();
                }
            } else if (key == "tags" || key == "scenes") {
                if (!value.is_array()) context.Fail("expected an array of strings");
                // Both lists keep the file's order, which for scenes is the build index: the first
                // entry is 0.
                auto& list = key == "tags" ? settings.tags : settings.scenes;
                for (size_t i = 0; i < value.size(); ++i) {
                    LoadContext::Scope element(context, i);
                    if (!value[i].is_string() || value[i].get<std::string>().empty())
                        context.Fail("expected a non-empty string");
                    list.push_back(value[i].get<std::string>());
                }
            } else if (key == "physics") {
                physics = &value;
            } else {
                context.Fail("unknown member (expected \"layers\", \"tags\", \"scenes\" or \"physics\")");
            }
        }
        // Layer names may come after the physics settings that use them.
        if (physics) {
            LoadContext::Scope member(context, "physics");
            ReadPhysics(*physics, settings, context);
        }
        return settings;
    });
}

ProjectSettings ProjectSettings::Load(const std::filesystem::path& file) {
    return FromJson(ReadJsonFile(file), file.string());
}

int32_t ProjectSettings::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so with only the built-in layers an empty name would
    // otherwise match slot 3.
    if (name.empty()) return -1;
    // Scans upward, so a name given to two layers yields the lower number.
    for (size_t i = 0; i < layerNames.size(); ++i)
        if (layerNames[i] == name) return static_cast<int32_t>(i);
    return -1;
}

const std::string& ProjectSettings::LayerToName(int32_t layer) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (layer < 0 || layer > 31) return none;
    return layerNames[static_cast<size_t>(layer)];
}

bool ProjectSettings::IsTagDefined(std::string_view tag) const {
    if (tag == "Untagged" || tags.empty()) return true;
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

int32_t ProjectSettings::BuildIndexOf(std::string_view scenePath) const {
    auto it = std::find(scenes.begin(), scenes.end(), scenePath);
    return it == scenes.end() ? -1 : static_cast<int32_t>(it - scenes.begin());
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int32_t bits = 0;
    for (std::string_view name : layerNames) {
        int32_t layer = NameToLayer(name);
        // The built-in "Water" and "UI" give 16 | 32 = 48. The shift is unsigned because layer 31
        // lands on the sign bit, which makes the mask negative.
        if (layer >= 0) bits |= static_cast<int32_t>(1u << layer);
    }
    return LayerMask(bits);
}

int32_t LayerMask::NameToLayer(std::string_view name) {
    return Engine::Current().Project().NameToLayer(name);
}

// Returns a copy, so the text stays valid after the project's own table changes.
std::string LayerMask::LayerToName(int32_t layer) {
    return Engine::Current().Project().LayerToName(layer);
}

}  // namespace tumble
