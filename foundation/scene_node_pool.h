#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "foundation/object_pool.h"
#include "platform/scene/scene_node.h"

namespace tumble {

// A pool of whole scene objects made from an object template (or empty nodes without one). Pools made by
// CreatePool are shared by template name for the process; a released object is deactivated, an acquired
// one activated.
class SceneNodePool : public BaseObjectPool<SceneNode> {
public:
    Ref<SceneNode> template_;  // may be none: the pool then makes empty nodes

    // Every pool made by CreatePool, by name; owned here.
    static inline std::map<std::string, std::unique_ptr<SceneNodePool>> allPool;
    static inline int32_t poolCount = 0;

    explicit SceneNodePool(int32_t _capacity = 10) : BaseObjectPool<SceneNode>(_capacity) {}

    // The pool named after the template ("SceneNode - 0" without one). An existing pool of that name takes
    // this template and capacity; otherwise a new one is made and kept in allPool.
    static SceneNodePool* CreatePool(SceneNode* _template, int32_t _capacity = 20);

protected:
    SceneNode* CreateHandle() override { return CreateHandle(nullptr); }
    SceneNode* CreateHandle(SceneNode* parent) override;
    SceneNode* AcquireHandle(SceneNode* obj) override;
    void ReleaseHandle(SceneNode* obj) override;
    void DestroyHandle() override;  // at the end of the frame, as Destroy does
};

}  // namespace tumble
