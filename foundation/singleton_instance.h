#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "foundation/game_log.h"
#include "platform/core/ref.h"
#include "platform/core/static_state.h"
#include "platform/core/type_info.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_node.h"

namespace tumble::detail {

// The one body of every singleton base's Instance(): the live instance; else, under the re-entrant lock,
// what `find` finds, else what `make` makes, then `ready(instance, found)` (the base's OnInit and
// survive-scene-loads rules). The first look-up registers `Reset`, the base's static-state reset. `instance`
// is a Ref (objects) or a unique_ptr (plain objects); `find` and `make` return what it accepts.
//
// Careful: making a component runs its creation call, which reads Instance() again and may register
// itself meanwhile; so the slot is re-read after every call out, never held as a pointer across one.
template <typename T, StaticReset Reset, typename Holder, typename Find, typename Make, typename Ready>
T* SingletonInstance(Holder& instance, std::recursive_mutex& lock, Find&& find, Make&& make, Ready&& ready) {
    if (T* current = instance.get()) return current;
    std::lock_guard<std::recursive_mutex> guard(lock);
    RegisterStaticResetOnce<Reset>();
    if (T* current = instance.get()) return current;
    bool found = true;
    instance = find();
    if (!instance.get()) {
        found = false;
        instance = make();
    }
    if (T* current = instance.get()) ready(*current, found);
    return instance.get();
}

// The first active T in the loaded scenes (hierarchy order), or null.
template <typename T>
T* FindSingletonInScenes() {
    std::vector<T*> found = FindObjectsOfType<T>();
    return found.empty() ? nullptr : found.front();
}

// A T on a new node named after T's full class name, said in the log: the content lacks one.
template <typename T>
T* MakeSingletonOnNewNode() {
    GameLog::Log("Singleton===临时创建的单例===");
    return SceneNode::Create(TypeRegistry::Of<T>().fullName)->template AddComponent<T>();
}

}  // namespace tumble::detail
