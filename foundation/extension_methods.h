#pragma once

#include <vector>

#include "platform/scene/scene_node.h"

namespace tumble {

// Component lookups that report whether they found anything. Both look at the node itself and its
// descendants that are active in the hierarchy, depth-first, the node itself first.
class ExtensionMethods {
public:
    // `component` <- the first T (null if none); true when there is one.
    template <typename T>
    static bool TryGetComponentInChildren(SceneNode& sceneNode, T*& component) {
        component = sceneNode.GetComponentInChildren<T>();
        return component != nullptr;
    }

    // `components` <- every T, in hierarchy order; true when there is at least one.
    template <typename T>
    static bool TryGetComponentsInChildren(SceneNode& sceneNode, std::vector<T*>& components) {
        components = sceneNode.GetComponentsInChildren<T>();
        return !components.empty();
    }
};

}  // namespace tumble
