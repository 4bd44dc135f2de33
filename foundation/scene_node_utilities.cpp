/*
 * Brings a node's components of one base class in line with a list of wanted classes: exact
 * matches are reused, missing ones added and those left over destroyed. The existing components
 * are collected before anything is added, so a newly added one cannot end up among the leftovers.
 */
#include "foundation/scene_node_utilities.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace tumble {

std::vector<Component*> SceneNodeUtilities::AddDependencies(SceneNode& sceneNode,
                                                            const std::vector<const TypeInfo*>& dependencies,
                                                            const TypeInfo& base) {
    std::vector<Component*> existing;
    for (size_t i = 0; i < sceneNode.ComponentCount(); ++i) {
        Component* c = sceneNode.ComponentAt(i);
        if (!c->IsBeingDestroyed() && base.isInstance && base.isInstance(c)) existing.push_back(c);
    }

    std::vector<Component*> result;
    for (const TypeInfo* dependency : dependencies) {
        if (!dependency) {
            Log::Error(fmt::format("AddDependenciesToGO: a dependency of {} is null", sceneNode.Name()),
                       &sceneNode);
            continue;
        }
        auto isExactly = [dependency](const Component* c) { return &c->GetType() == dependency; };
        // The result holds one component per class, so a dependency listed again is skipped.
        if (std::any_of(result.begin(), result.end(), isExactly)) continue;
        if (!dependency->IsSubclassOf(base)) {
            Log::Error(fmt::format("AddDependenciesToGO: {} is not a {} (on {})", dependency->name, base.name,
                                   sceneNode.Name()),
                       &sceneNode);
            continue;
        }
        Component* component = nullptr;
        if (auto it = std::find_if(existing.begin(), existing.end(), isExactly); it != existing.end()) {
            component = *it;
            // Taking the reused component out leaves just the surplus behind: with two components
            // of class A and A wanted, the first is kept and the second destroyed below.
            existing.erase(it);
        } else {
            component = sceneNode.AddComponent(*dependency);  // logs when the class cannot be made
        }
        if (component) result.push_back(component);
    }

    for (Component* surplus : existing)
        Destroy(surplus);
    return result;
}

}  // namespace tumble
