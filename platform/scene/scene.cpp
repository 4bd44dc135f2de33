/*
 * Stores a scene's name, path and build index, and hands out its root nodes as plain pointers.
 */
#include "platform/scene/scene.h"

#include "platform/scene/scene_node.h"

namespace tumble {

Scene::Scene(std::string name, std::string path, int32_t buildIndex)
    : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

// Defined here because freeing roots_ needs the complete SceneNode.
Scene::~Scene() = default;

std::vector<SceneNode*> Scene::Roots() const {
    std::vector<SceneNode*> roots;
    roots.reserve(roots_.size());
    for (const auto& r : roots_)
        roots.push_back(r.get());
    return roots;
}

}  // namespace tumble
