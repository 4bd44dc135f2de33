#pragma once

#include <memory>
#include <mutex>

#include "foundation/singleton_instance.h"

namespace tumble {

// A manager that is a plain object, made with its argument-less constructor on first use and kept for the
// process.
template <typename T>
class SingletonClass {
public:
    static inline std::recursive_mutex instanceLock;
    static inline std::unique_ptr<T> instance;

    static T* Instance() {
        return detail::SingletonInstance<T, &ResetInstance>(
            instance, instanceLock, [] { return std::unique_ptr<T>(); }, [] { return std::make_unique<T>(); },
            [](T& current, bool) { current.OnInit(); });
    }

    static void ResetInstance() { instance.reset(); }  // destroys it (the static-state reset)

    virtual ~SingletonClass() = default;
    virtual void OnInit() {}
};

}  // namespace tumble
