#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/core/assert.h"

namespace tumble {

class Object;

namespace detail {

// Every live Object has a slot; a slot's generation changes when its object dies, so a stale id reads as
// null. Index 0 is never used, so that a zero id means "no object".
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The object table's slots as the table last grew them, so that a liveness check (every Ref read, every
// handler of a raise) is two loads and a compare, inline. object.cpp keeps it current.
struct ObjectSlots {
    const ObjectSlot* data = nullptr;
    uint32_t size = 0;
};
inline ObjectSlots objectSlots;

inline Object* LookUpObject(uint32_t index, uint32_t generation) {
    if (index >= objectSlots.size) return nullptr;
    const ObjectSlot& slot = objectSlots.data[index];  // slot 0 never holds an object
    return slot.generation == generation ? slot.object : nullptr;
}
void ObjectIdOf(const Object* object, uint32_t& index, uint32_t& generation);

}  // namespace detail

// Names a scene object, component or asset without owning it; reads as empty once the target is destroyed.
// T may be an interface that an Object implements.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }  // NOLINT(google-explicit-constructor): a Ref stands in for a pointer
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
        Reset(other.get());
    }

    T* get() const { return detail::LookUpObject(index_, generation_) ? target_ : nullptr; }
    T* operator->() const {
        T* target = get();
        TUMBLE_ASSERT(target, "a Ref dereferenced after its target was destroyed (or while empty)");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    // Two Refs are equal when they named the same object (also once it is gone).
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    void Reset(T* target = nullptr) {
        target_ = target;
        index_ = 0;
        generation_ = 0;
        if (!target) return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);
        }
        if (object) detail::ObjectIdOf(object, index_, generation_);
        if (index_ == 0) target_ = nullptr;
    }

    uint32_t Index() const { return index_; }
    uint32_t Generation() const { return generation_; }

private:
    T* target_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace tumble

template <typename T>
struct std::hash<tumble::Ref<T>> {
    size_t operator()(const tumble::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>()((uint64_t(r.Index()) << 32) | r.Generation());
    }
};
