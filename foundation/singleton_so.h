#pragma once

#include <memory>
#include <mutex>

#include "foundation/game_log.h"
#include "foundation/singleton_instance.h"
#include "platform/content/asset.h"
#include "platform/content/resources.h"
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
        return detail::SingletonInstance<T, &ResetInstance>(
            instance, instanceLock,
            []() -> T* {
                std::vector<T*> found = Resources::LoadAll<T>("Data");
                if (found.empty()) return nullptr;
                GameLog::Log("找到的第一个");
                return found.front();
            },
            []() -> T* {
                GameLog::LogError("临时创建的单例");
                return static_cast<T*>(Engine::Current().Resources().Adopt(std::make_unique<T>()));
            },
            [](T& current, bool) { current.OnInit(); });
    }

    static void ResetInstance() { instance = {}; }  // forgets it (the static-state reset)

    virtual void OnInit() {}
};

}  // namespace tumble
