/*
 * Forwards each call to the current Engine and keeps no state of its own; the scene count comes
 * from the project's list, not from what is loaded.
 */
#include "platform/scene/scene_manager.h"

#include "platform/engine/engine.h"

namespace tumble {

Scene& SceneManager::GetActiveScene() {
    return Engine::Current().ActiveScene();
}
int32_t SceneManager::ActiveBuildIndex() {
    return Engine::Current().ActiveScene().BuildIndex();
}
int32_t SceneManager::SceneCountInBuild() {
    return static_cast<int32_t>(Engine::Current().Project().scenes.size());
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int32_t buildIndex) {
    return Engine::Current().LoadSceneAsync(buildIndex);
}

}  // namespace tumble
