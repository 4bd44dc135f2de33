#pragma once

#include <memory>
#include <mutex>

#include "platform/core/static_state.h"

namespace tumble {

// A manager that is a plain object, made with its argument-less constructor on first use and kept for the
// process.
template <typename T>
class SingletonClass {
public:
    static inline std::recursive_mutex instanceLock;
    static inline std::unique_ptr<T> instance;

    static T* Instance() {
        if (!instance) {
            std::lock_guard<std::recursive_mutex> lock(instanceLock);
            if (!instance) {
                detail::RegisterStaticResetOnce<&ResetInstance>();
                instance = std::make_unique<T>();
                instance->OnInit();
            }
        }
        return instance.get();
    }

    static void ResetInstance() { instance.reset(); }  // destroys it (the static-state reset)

    virtual ~SingletonClass() = default;
    virtual void OnInit() {}
};

}  // namespace tumble
