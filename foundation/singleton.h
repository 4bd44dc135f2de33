#pragma once

#include <mutex>
#include <string>

#include "foundation/game_log.h"
#include "platform/content/resources.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_node.h"

namespace tumble {

// A manager that is a scene component, found in the loaded scenes, else made from the object template
// "Singleton/<full class name>", else made on a new node; it survives scene loads. Duplicates destroy their
// own node in their creation call. T derives from Singleton<T>.
template <typename T>
class Singleton : public Component {
public:
    // Re-entrant: creating the instance runs its creation call, which reads Instance again.
    static inline std::recursive_mutex instanceLock;
    static inline Ref<T> instance;

    static T* Instance();
    static void ResetInstance() { instance = {}; }  // forgets it (the static-state reset)

    // The subclass's initialisation; the base does nothing.
    virtual void OnInit() {}

protected:
    void OnCreate() override;
};

template <typename T>
T* Singleton<T>::Instance() {
    if (T* current = instance.get()) return current;
    std::lock_guard<std::recursive_mutex> lock(instanceLock);
    detail::RegisterStaticResetOnce<&ResetInstance>();
    const std::string& fullName = TypeRegistry::Of<T>().fullName;
    if (auto found = FindObjectsOfType<T>(); !found.empty()) {
        instance = found.front();
    } else if (SceneNode* source = Resources::Load<SceneNode>("Singleton/" + fullName)) {
        SceneNode* copy = Instantiate(*source);
        instance = copy->GetComponent<T>();
        if (T* made = instance.get()) {
            made->OnInit();
        } else {
            // A template without the component cannot serve; fall back to a fresh instance.
            GameLog::LogError("Singleton/" + fullName + " has no " + TypeRegistry::Of<T>().name +
                              " component");
            Destroy(copy);
        }
    }
    if (!instance) {
        GameLog::Log("Singleton===临时创建的单例===");
        SceneNode* node = SceneNode::Create(fullName);
        instance = node->AddComponent<T>();
        if (T* made = instance.get()) made->OnInit();
    }
    if (IsPlaying() && instance) DontDestroyOnLoad(&instance->Node());
    return instance.get();
}

template <typename T>
void Singleton<T>::OnCreate() {
    Component::OnCreate();
    T* current = Instance();
    if (current && current == static_cast<T*>(this)) {
        DontDestroyOnLoad(&this->Node());
        return;
    }
    Destroy(&this->Node());
}

}  // namespace tumble
