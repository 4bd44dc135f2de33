#pragma once

#include <mutex>
#include <string>

#include "foundation/game_log.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_node.h"

namespace tumble {

namespace detail {

// The shared body of SingletonMono and SingletonMonoDontDestory: found in the loaded scenes or made on a
// new node, OnInit on every registration. `survive` marks the instance to survive scene loads.
template <typename T, bool survive>
class SingletonMonoBase : public Component {
public:
    static inline std::recursive_mutex instanceLock;
    static inline Ref<T> instance;

    static T* Instance() {
        if (T* current = instance.get()) return current;
        std::lock_guard<std::recursive_mutex> lock(instanceLock);
        detail::RegisterStaticResetOnce<&ResetInstance>();
        if (auto found = FindObjectsOfType<T>(); !found.empty()) {
            instance = found.front();
        } else {
            GameLog::Log("Singleton===临时创建的单例===");
            SceneNode* node = SceneNode::Create(TypeRegistry::Of<T>().fullName);
            instance = node->AddComponent<T>();
        }
        if (T* current = instance.get()) {
            current->OnInit();
            if constexpr (survive) DontDestroyOnLoad(&current->Node());
        }
        return instance.get();
    }

    static void ResetInstance() { instance = {}; }  // forgets it (the static-state reset)

    virtual void OnInit() {}

protected:
    void OnCreate() override {
        Component::OnCreate();
        T* current = Instance();
        T* self = static_cast<T*>(this);
        if (current && current != self) {
            Destroy(&this->Node());
            return;
        }
        instance = self;
        self->OnInit();
    }
};

}  // namespace detail

// A manager component that lives and dies with its scene; the next read after a scene change finds the new
// scene's copy or makes one.
template <typename T>
class SingletonMono : public detail::SingletonMonoBase<T, false> {};

// As SingletonMono, but the instance survives scene loads.
template <typename T>
class SingletonMonoDontDestory : public detail::SingletonMonoBase<T, true> {};

}  // namespace tumble
