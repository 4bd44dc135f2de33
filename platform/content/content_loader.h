#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/type_info.h"

namespace tumble {

class Asset;
class Component;
class LoadContext;
class SceneNode;

// Builds objects from content JSON. Everything it makes is detached (no scene, no hooks run) until the
// caller adopts it, and nothing is returned when any part fails: the error is thrown as ContentError.
//
// Node:      { "name": "Player", "id": "player", "tag": "Player", "layer": 8 | "Parryable",
//              "active": true, "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//              "components": [ { "type": "Class", "id": "rb", "enabled": true, ...fields } ],
//              "children": [ node, ... ] }
//            or a copy of a template's tree, the given keys set on the copy's root:
//            { "template": "UI/Wnds/LoadingWnd", "name", "id", "tag", "layer", "active", "position",
//              "rotation", "scale" }. Its "id" names the copy's root in this file; the template's own ids
//              stay private to the copy.
// Scene:     { "nodes": [ node, ... ] }
// Template:  { "node": node }
// Asset:     { "type": "Class", ...fields }
class ContentLoader {
public:
    static std::vector<std::unique_ptr<SceneNode>> ReadScene(const Json& json, LoadContext& context);
    static std::unique_ptr<SceneNode> ReadTemplate(const Json& json, LoadContext& context);
    static std::unique_ptr<Asset> ReadAsset(const Json& json, LoadContext& context);

    // Reads the members of an object's class from `json` (all but the skipped keys); unknown members fail.
    static void ReadObjectFields(Object& object, const Json& json, LoadContext& context,
                                 std::initializer_list<std::string_view> skipKeys);

private:
    static std::unique_ptr<SceneNode> ReadNode(const Json& json, LoadContext& context);
    static std::unique_ptr<SceneNode> ReadTemplateInstance(const Json& json, LoadContext& context);
    // The members a node and a template instance share: name, id, tag, layer, active and the transform.
    static void ReadNodeHeader(const Json& json, SceneNode& node, LoadContext& context);
};

// Deep copies of node trees for Instantiate: fresh identities, the registered fields of every component
// copied, and references into the copied tree pointed at the copies.
class Cloner {
public:
    static std::unique_ptr<SceneNode> Clone(const SceneNode& original);
};

}  // namespace tumble
