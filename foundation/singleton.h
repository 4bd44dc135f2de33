#pragma once

#include <mutex>
#include <string>

#include "foundation/game_log.h"
#include "foundation/singleton_instance.h"
#include "platform/content/resources.h"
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

private:
    static T* MakeInstance();
};

template <typename T>
T* Singleton<T>::Instance() {
    return detail::SingletonInstance<T, &ResetInstance>(
        instance, instanceLock, detail::FindSingletonInScenes<T>, MakeInstance, [](T& current, bool found) {
            if (!found) current.OnInit();
            if (IsPlaying()) DontDestroyOnLoad(&current.Node());
        });
}

// From the template when there is one with the component, else on a fresh node.
template <typename T>
T* Singleton<T>::MakeInstance() {
    const std::string path = "Singleton/" + TypeRegistry::Of<T>().fullName;
    if (SceneNode* source = Resources::Load<SceneNode>(path)) {
        const Ref<SceneNode> copy(Instantiate(*source));
        if (SceneNode* made = copy.get()) {
            if (T* component = made->GetComponent<T>()) return component;
            GameLog::LogError(path + " has no " + TypeRegistry::Of<T>().name + " component");
            Destroy(made);
        }
    }
    return detail::MakeSingletonOnNewNode<T>();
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
