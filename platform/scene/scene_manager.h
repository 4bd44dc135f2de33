#pragma once

#include <memory>

#include "platform/tasks/task.h"

namespace tumble {

class Scene;

// Static view of the current engine's scenes. Scenes are named by build index, the order of the content's
// build list ("scenes" in project.json).
class SceneManager {
public:
    static Scene& GetActiveScene();
    static int32_t ActiveBuildIndex();  // -1 before the first scene from the build list is loaded
    static int32_t SceneCountInBuild();
    // Replaces the active scene over the coming frames; nodes marked to survive scene loads stay.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int32_t buildIndex);
};

}  // namespace tumble
