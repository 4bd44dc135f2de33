/*
 * Finds or makes pools of scene nodes by template name and supplies the steps that create,
 * activate, deactivate and destroy their nodes. Acquiring and releasing here just switch a node's
 * active state, while DestroyHandle destroys the nodes in use along with the waiting ones.
 */
#include "foundation/scene_node_pool.h"

#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/text/text_form.h"

namespace tumble {

// The pools only refer to their objects, which belong to the scenes.
TUMBLE_STATIC_RESET {
    SceneNodePool::allPool.clear();
    SceneNodePool::poolCount = 0;
}

SceneNodePool* SceneNodePool::CreatePool(SceneNode* _template, int32_t _capacity) {
    std::string name =
        _template ? std::string(_template->Name()) : FormatComposite("SceneNode - {0}", {poolCount});
    std::unique_ptr<SceneNodePool>& slot = allPool[name];
    if (!slot) slot = std::make_unique<SceneNodePool>(_capacity);
    // A pool already stored under this name is kept and given the new settings, so pointers
    // returned by earlier calls stay valid and see the change.
    slot->template_ = _template;
    slot->Capacity = _capacity;
    return slot.get();
}

SceneNode* SceneNodePool::CreateHandle(SceneNode* parent) {
    if (SceneNode* source = template_.get()) return Instantiate(*source, parent);
    GameLog::Log("当前预制体为空 - 生成临时物体");
    return SceneNode::Create("New Node", parent);
}

SceneNode* SceneNodePool::AcquireHandle(SceneNode* obj) {
    if (obj) obj->SetActive(true);
    return obj;
}

void SceneNodePool::ReleaseHandle(SceneNode* obj) {
    if (obj) obj->SetActive(false);
}

void SceneNodePool::DestroyHandle() {
    for (const Ref<SceneNode>& entry : waitAcquireQueue)
        Destroy(entry.get());
    for (const Ref<SceneNode>& entry : acquiredQueue)
        Destroy(entry.get());
    waitAcquireQueue.clear();
    acquiredQueue.clear();
}

}  // namespace tumble
