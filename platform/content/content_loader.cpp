/*
 * Turns parsed JSON into detached node trees and data assets, and deep-copies existing trees.
 * ReadScene, ReadTemplate and ReadAsset run inside the context's Guard, check the outer shape,
 * build the objects and then have the context resolve what it deferred. ReadNode recurses through
 * children, makes components through the type registry and passes their remaining keys to
 * ReadObjectFields; a node with "template" becomes a clone with the header keys applied on top.
 * LoadContext::Scope objects follow the position in the JSON, so an error is reported at the
 * member being read. Unfinished trees are held by unique_ptr, so a throw frees them.
 */
#include "platform/content/content_loader.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/content/asset.h"
#include "platform/content/field_codec.h"
#include "platform/content/load_context.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene_node.h"

namespace tumble {

namespace {

// The value starts zeroed or default-built and the codec for T fills it, so T needs a FieldCodec
// specialisation.
template <typename T>
T ReadValue(const Json& json, LoadContext& context) {
    T value{};
    FieldCodec<T>::Read(json, value, context);
    return value;
}

// Stops at the first key outside the list, inside a scope for that key, so a misspelt member such
// as "postion" is an error and not silently ignored.
void CheckMembers(const Json& json, LoadContext& context, std::initializer_list<std::string_view> allowed,
                  std::string_view what) {
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            LoadContext::Scope scope(context, it.key());
            context.Fail(fmt::format("unknown member of {}", what));
        }
    }
}

}  // namespace

// Goes by the keys in the JSON, not by the class's fields, so a field that the JSON leaves out
// keeps the value its constructor gave it.
void ContentLoader::ReadObjectFields(Object& object, const Json& json, LoadContext& context,
                                     std::initializer_list<std::string_view> skipKeys) {
    const TypeInfo& type = object.GetType();
    for (auto it = json.begin(); it != json.end(); ++it) {
        // Skipped keys belong to the caller; they would otherwise fail below as unknown fields.
        if (std::find(skipKeys.begin(), skipKeys.end(), it.key()) != skipKeys.end()) continue;
        // Opened before the lookup so that both an unknown key and a bad value are reported under
        // this key.
        LoadContext::Scope scope(context, it.key());
        const FieldInfo* field = type.FindField(it.key());
        if (!field) context.Fail(fmt::format("{} has no field '{}'", type.name, it.key()));
        field->read(FieldTarget{nullptr, &object}, it.value(), context);
    }
}

// A member that is absent leaves the node as it is. ReadTemplateInstance relies on this: a copy
// keeps the template's own tag, layer or transform unless the instance names a new one.
void ContentLoader::ReadNodeHeader(const Json& json, SceneNode& node, LoadContext& context) {
    Engine* engine = Engine::TryCurrent();
    if (json.contains("name")) {
        LoadContext::Scope s(context, "name");
        node.SetName(ReadValue<std::string>(json["name"], context));
    }
    if (json.contains("id")) {
        LoadContext::Scope s(context, "id");
        context.DeclareId(ReadValue<std::string>(json["id"], context), &node);
    }
    if (json.contains("tag")) {
        LoadContext::Scope s(context, "tag");
        std::string tag = ReadValue<std::string>(json["tag"], context);
        // The tag list comes from the running engine's project; with no current engine the tag is
        // accepted unchecked.
        if (engine && !engine->Project().IsTagDefined(tag))
            context.Fail(fmt::format("the tag '{}' is not defined in project.json", tag));
        node.tag_ = tag;
    }
    if (json.contains("layer")) {
        LoadContext::Scope s(context, "layer");
        const Json& layer = json["layer"];
        // Stays negative unless a layer is found. With no current engine a layer given by name
        // therefore fails, while one given by number still loads.
        int32_t value = -1;
        if (layer.is_string()) {
            value = engine ? engine->Project().NameToLayer(layer.get<std::string>()) : -1;
            if (value < 0) context.Fail(fmt::format("no layer is named '{}'", layer.get<std::string>()));
        } else {
            value = ReadValue<int32_t>(layer, context);
            // Layers are bits of a mask (see LayerMask), so the index must fit 32 bits: layer 8 is
            // bit 1 << 8, and 32 would have no bit.
            if (value < 0 || value > 31) context.Fail("a layer is 0 to 31");
        }
        node.layer_ = value;
    }
    if (json.contains("active")) {
        LoadContext::Scope s(context, "active");
        node.activeSelf_ = ReadValue<bool>(json["active"], context);
    }
    if (json.contains("position")) {
        LoadContext::Scope s(context, "position");
        node.localPosition_ = ReadValue<Vector3>(json["position"], context);
    }
    if (json.contains("rotation")) {
        LoadContext::Scope s(context, "rotation");
        node.localRotation_ = ReadValue<Quaternion>(json["rotation"], context);
    }
    if (json.contains("scale")) {
        LoadContext::Scope s(context, "scale");
        node.localScale_ = ReadValue<Vector3>(json["scale"], context);
    }
}

// Builds a copy of a template and then lays the instance's header over it. "components" and
// "children" are refused here, so an instance can change its root's header but not the content of
// the tree.
std::unique_ptr<SceneNode> ContentLoader::ReadTemplateInstance(const Json& json, LoadContext& context) {
    CheckMembers(json, context,
                 {"template", "name", "id", "tag", "layer", "active", "position", "rotation", "scale"},
                 "a template instance");
    std::unique_ptr<SceneNode> node;
    {
        LoadContext::Scope s(context, "template");
        // Cloned before anything is set, so the header writes below reach this copy and not the
        // loaded template that other instances are copied from.
        node = Cloner::Clone(context.LoadTemplate(ReadValue<std::string>(json["template"], context)));
    }
    ReadNodeHeader(json, *node, context);
    return node;
}

// Builds one node with its components and then its children, depth first. The caller links the
// result to a parent, so a returned node still has no parent_ of its own.
std::unique_ptr<SceneNode> ContentLoader::ReadNode(const Json& json, LoadContext& context) {
    if (!json.is_object()) context.Fail("expected a node object, found " + detail::JsonKind(json));
    if (json.contains("template")) return ReadTemplateInstance(json, context);
    CheckMembers(
        json, context,
        {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"},
        "a node");
    // This name stays when the JSON gives none.
    std::unique_ptr<SceneNode> node(new SceneNode("New Node"));
    ReadNodeHeader(json, *node, context);
    if (json.contains("components")) {
        LoadContext::Scope s(context, "components");
        const Json& list = json["components"];
        if (!list.is_array()) context.Fail("expected an array of components");
        for (size_t i = 0; i < list.size(); ++i) {
            LoadContext::Scope e(context, i);
            const Json& c = list[i];
            // The type must be known to be a string before it is read as one; the tests run left
            // to right, so c["type"] is not touched on a non-object or when the key is absent.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                context.Fail("expected a component {\"type\": \"Class\", ...}");
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type) {
                LoadContext::Scope t(context, "type");
                context.Fail(fmt::format("unknown class '{}'", typeName));
            }
            // A registered class may have no factory; it can then be described but not created
            // from JSON.
            if (!type->createObject) {
                LoadContext::Scope t(context, "type");
                context.Fail(fmt::format("class '{}' cannot be made from content", typeName));
            }
            // Owns the new object while its class is checked, so that the failure below deletes
            // it.
            std::unique_ptr<Object> made(type->createObject());
            auto* component = dynamic_cast<Component*>(made.get());
            if (!component) {
                LoadContext::Scope t(context, "type");
                context.Fail(fmt::format("class '{}' is not a component", typeName));
            }
            // Ownership passes from the Object pointer to the Component pointer. Nothing between
            // the two lines can throw, so the object is not left without an owner.
            made.release();
            std::unique_ptr<Component> owned(component);
            // The component joins its node before its id and fields are read, so it already has
            // its owner when the context or a field codec sees it.
            component->node_ = node.get();
            node->components_.push_back(std::move(owned));
            if (c.contains("id")) {
                LoadContext::Scope t(context, "id");
                context.DeclareId(ReadValue<std::string>(c["id"], context), component);
            }
            if (c.contains("enabled")) {
                LoadContext::Scope t(context, "enabled");
                component->enabled_ = ReadValue<bool>(c["enabled"], context);
            }
            // The three keys handled above are not registered fields, so they have to be skipped.
            ReadObjectFields(*component, c, context, {"type", "id", "enabled"});
        }
    }
    if (json.contains("children")) {
        LoadContext::Scope s(context, "children");
        const Json& list = json["children"];
        if (!list.is_array()) context.Fail("expected an array of nodes");
        for (size_t i = 0; i < list.size(); ++i) {
            LoadContext::Scope e(context, i);
            std::unique_ptr<SceneNode> child = ReadNode(list[i], context);
            // The parent owns the child through children_; parent_ is a plain back link. The
            // parent's address is stable because the node lives on the heap, even when the
            // unique_ptr holding it moves.
            child->parent_ = node.get();
            node->children_.push_back(std::move(child));
        }
    }
    return node;
}

// Reads the root nodes in file order. An empty "nodes" array is valid and gives an empty scene.
std::vector<std::unique_ptr<SceneNode>> ContentLoader::ReadScene(const Json& json, LoadContext& context) {
    return context.Guard([&] {
        if (!json.is_object() || !json.contains("nodes") || !json["nodes"].is_array())
            context.Fail("expected a scene {\"nodes\": [...]}");
        CheckMembers(json, context, {"nodes"}, "a scene");
        std::vector<std::unique_ptr<SceneNode>> roots;
        {
            LoadContext::Scope s(context, "nodes");
            const Json& nodes = json["nodes"];
            for (size_t i = 0; i < nodes.size(); ++i) {
                LoadContext::Scope e(context, i);
                roots.push_back(ReadNode(nodes[i], context));
            }
        }
        // Runs after the last root is read, so that a reference may name an id declared further
        // down, in this root or a later one.
        context.ResolveDeferred();
        return roots;
    });
}

// A template has exactly one root, under "node"; any other member beside it is refused.
std::unique_ptr<SceneNode> ContentLoader::ReadTemplate(const Json& json, LoadContext& context) {
    return context.Guard([&] {
        if (!json.is_object() || !json.contains("node"))
            context.Fail("expected a template {\"node\": {...}}");
        CheckMembers(json, context, {"node"}, "a template");
        std::unique_ptr<SceneNode> root;
        {
            LoadContext::Scope s(context, "node");
            root = ReadNode(json["node"], context);
        }
        // Runs before the root is returned, so clones are taken from a tree whose references are
        // already resolved.
        context.ResolveDeferred();
        return root;
    });
}

// Makes the object named by "type" and fills it from the remaining keys. OnLoaded is not called
// here; it has to follow once this returns.
std::unique_ptr<Asset> ContentLoader::ReadAsset(const Json& json, LoadContext& context) {
    return context.Guard([&] {
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
            context.Fail("expected an asset {\"type\": \"Class\", ...}");
        std::string typeName = json["type"].get<std::string>();
        std::unique_ptr<Asset> asset;
        {
            LoadContext::Scope s(context, "type");
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type) context.Fail(fmt::format("unknown class '{}'", typeName));
            if (!type->createObject)
                context.Fail(fmt::format("class '{}' cannot be made from content", typeName));
            std::unique_ptr<Object> made(type->createObject());
            // Checked while `made` still owns the object, so a wrong class is deleted on failure.
            // The static_cast after it relies on this test.
            if (!dynamic_cast<Asset*>(made.get()))
                context.Fail(fmt::format("class '{}' is not a data asset", typeName));
            asset.reset(static_cast<Asset*>(made.release()));
        }
        // Outside the "type" scope, so that a bad field is reported at its own key.
        ReadObjectFields(*asset, json, context, {"type"});
        context.ResolveDeferred();
        return asset;
    });
}

namespace {

// Remembers which component was copied to which, for the field pass that follows the tree pass.
struct ClonePair {
    const Component* original;
    Component* copy;
};

}  // namespace

// Works in two passes: copyTree creates the nodes and empty components and records them in the
// context, then the fields are copied. For example, a component on the root may refer to a
// collider on a child, whose copy does not exist until the recursion has reached that child.
std::unique_ptr<SceneNode> Cloner::Clone(const SceneNode& original) {
    CloneContext context;
    std::vector<ClonePair> pairs;
    // A lambda cannot name itself, so it receives itself as `self` to recurse.
    auto copyTree = [&](auto& self, const SceneNode& from) -> std::unique_ptr<SceneNode> {
        std::unique_ptr<SceneNode> to(new SceneNode(std::string(from.Name())));
        context.Map(&from, to.get());
        to->tag_ = from.tag_;
        to->layer_ = from.layer_;
        to->activeSelf_ = from.activeSelf_;
        to->localPosition_ = from.localPosition_;
        to->localRotation_ = from.localRotation_;
        to->localScale_ = from.localScale_;
        for (const auto& c : from.components_) {
            // A component already being destroyed is left out of the copy and is not recorded in
            // the context.
            if (c->destroying_) continue;
            const TypeInfo& type = c->GetType();
            // A component that cannot be created is logged and left out; the rest of the tree is
            // still copied.
            if (!type.createObject) {
                Log::Error(fmt::format("Instantiate: {} cannot be copied (its class cannot be made empty)",
                                       c->ToString()),
                           c.get());
                continue;
            }
            std::unique_ptr<Object> made(type.createObject());
            // The factory belongs to the original component's own class, so the cast needs no
            // check.
            auto* component = static_cast<Component*>(made.release());
            component->node_ = to.get();
            component->enabled_ = c->enabled_;
            to->components_.emplace_back(component);
            context.Map(c.get(), component);
            pairs.push_back({c.get(), component});
        }
        for (const auto& child : from.children_) {
            std::unique_ptr<SceneNode> copy = self(self, *child);
            copy->parent_ = to.get();
            to->children_.push_back(std::move(copy));
        }
        return to;
    };
    std::unique_ptr<SceneNode> root = copyTree(copyTree, original);
    // Fields are copied once every copy exists, so references anywhere in the tree can be remapped.
    for (const ClonePair& pair : pairs) {
        // Source first, destination second. The const_cast is there because FieldTarget is also
        // used for writing.
        pair.original->GetType().ForEachField([&](const TypeInfo&, const FieldInfo& field) {
            field.copy(FieldTarget{nullptr, const_cast<Component*>(pair.original)},
                       FieldTarget{nullptr, pair.copy}, context);
        });
    }
    return root;
}

}  // namespace tumble
