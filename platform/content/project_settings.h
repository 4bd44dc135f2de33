#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/type_info.h"
#include "platform/math/math.h"

namespace tumble {

// The content's project-wide tables: layer names, tags, the build list of scenes and the 3D physics
// settings. Read from "project.json" at the content root:
//   { "layers": { "0": "Default", "8": "Parryable" }, "tags": ["Player"], "scenes": ["Scenes/Default"],
//     "physics": { "gravity": [0, -9.81, 0], "ignoreCollisions": [["Player", "Interactable"]] } }
// A pair in "ignoreCollisions" names two layers (by name or number) whose colliders pass through each other.
struct ProjectSettings {
    std::array<std::string, 32> layerNames{};
    std::vector<std::string> tags;                      // besides "Untagged"; empty: any tag is accepted
    std::vector<std::string> scenes;                    // build index -> scene resource path
    Vector3 gravity{0, -9.81f, 0};                      // of the 3D world
    std::array<uint32_t, 32> ignoredLayerCollisions{};  // bit j of entry i: layers i and j do not collide

    ProjectSettings();  // the built-in layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
                        // 5 "UI"

    // Throws ContentError naming the file and the place.
    static ProjectSettings FromJson(const Json& json, const std::string& file);
    static ProjectSettings Load(const std::filesystem::path& file);

    int32_t NameToLayer(std::string_view name) const;     // -1 when no layer has the name
    const std::string& LayerToName(int32_t layer) const;  // empty for unnamed or out-of-range layers
    bool IsTagDefined(std::string_view tag) const;
    int32_t BuildIndexOf(std::string_view scenePath) const;  // -1 when not in the build list
};

// A 32-bit set of layers, as the physics queries take it.
struct LayerMask {
    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t bits) : value(bits) {}    // NOLINT(google-explicit-constructor)
    constexpr operator int32_t() const { return value; }  // NOLINT(google-explicit-constructor)

    static constexpr LayerMask Everything() { return LayerMask(-1); }
    // The mask of the named layers of the current engine's project; unknown names are left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);
    static int32_t NameToLayer(std::string_view name);
    static std::string LayerToName(int32_t layer);
};

}  // namespace tumble
