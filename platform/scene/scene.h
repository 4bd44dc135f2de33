#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tumble {

class SceneNode;

// A loaded scene: it owns its root nodes in order. The engine keeps the active scene and the scene of
// nodes marked to survive scene loads.
class Scene {
public:
    Scene(std::string name, std::string path, int32_t buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    int32_t BuildIndex() const { return buildIndex_; }  // -1 for scenes outside the build list
    size_t RootCount() const { return roots_.size(); }
    SceneNode* Root(size_t index) const { return roots_[index].get(); }
    std::vector<SceneNode*> Roots() const;

private:
    friend class SceneNode;
    friend class Engine;

    std::string name_;
    std::string path_;
    int32_t buildIndex_;
    std::vector<std::unique_ptr<SceneNode>> roots_;
};

}  // namespace tumble
