#pragma once

#include <type_traits>
#include <vector>

#include "platform/core/type_info.h"
#include "platform/scene/scene_node.h"

namespace tumble {

class SceneNodeUtilities {
public:
    // Brings the T components on `sceneNode` itself in line with `dependencies` (component classes): one
    // component per distinct class, in order of first appearance, reusing an existing component of exactly
    // that class and adding one otherwise; every other T on the node is destroyed (end of frame).
    // Components being destroyed do not count, so a second call with the same list, even in the same
    // frame, keeps the same instances. Components that are not Ts are never touched; a class that is not
    // a T, or that cannot be made, is logged as an error and left out.
    template <typename T>
    static std::vector<T*> AddDependenciesToGO(SceneNode* sceneNode,
                                               const std::vector<const TypeInfo*>& dependencies);

private:
    // The untyped body: `base` is T's description.
    static std::vector<Component*> AddDependencies(SceneNode& sceneNode,
                                                   const std::vector<const TypeInfo*>& dependencies,
                                                   const TypeInfo& base);
};

template <typename T>
std::vector<T*> SceneNodeUtilities::AddDependenciesToGO(SceneNode* sceneNode,
                                                        const std::vector<const TypeInfo*>& dependencies) {
    static_assert(std::is_base_of_v<Component, T>, "AddDependenciesToGO lines up components");
    std::vector<T*> result;
    if (!sceneNode) return result;
    for (Component* c : AddDependencies(*sceneNode, dependencies, TypeRegistry::Of<T>()))
        result.push_back(dynamic_cast<T*>(c));
    return result;
}

}  // namespace tumble
