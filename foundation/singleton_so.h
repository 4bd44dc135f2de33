#pragma once

#include <memory>
#include <mutex>

#include "foundation/game_log.h"
#include "platform/content/asset.h"
#include "platform/content/resources.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"

namespace tumble {

// A manager that is a data asset: the first asset of class T under "Data", else an empty one made in
// memory (an error worth seeing, since the content lacks it).
template <typename T>
class SingletonSO : public Asset {
public:
    static inline std::recursive_mutex instanceLock;
    static inline Ref<T> instance;

    static T* Instance() {
        if (T* current = instance.get()) return current;
        std::lock_guard<std::recursive_mutex> lock(instanceLock);
        detail::RegisterStaticResetOnce<&ResetInstance>();
        std::vector<T*> found = Resources::LoadAll<T>("Data");
        if (!found.empty()) {
            GameLog::Log("找到的第一个");
            instance = found.front();
        } else {
            GameLog::LogError("临时创建的单例");
            instance = static_cast<T*>(Engine::Current().Resources().Adopt(std::make_unique<T>()));
        }
        instance->OnInit();
        return instance.get();
    }

    static void ResetInstance() { instance = {}; }  // forgets it (the static-state reset)

    virtual void OnInit() {}
};

}  // namespace tumble
