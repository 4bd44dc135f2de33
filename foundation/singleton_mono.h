#pragma once

#include <mutex>
#include <string>

#include "foundation/singleton_instance.h"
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
        return SingletonInstance<T, &ResetInstance>(instance, instanceLock, FindSingletonInScenes<T>,
                                                    MakeSingletonOnNewNode<T>, [](T& current, bool) {
                                                        current.OnInit();
                                                        if constexpr (survive)
                                                            DontDestroyOnLoad(&current.Node());
                                                    });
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
