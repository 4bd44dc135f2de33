#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_map>

#include "platform/core/errors.h"
#include "platform/core/object.h"
#include "platform/core/type_info.h"

namespace tumble {

// A pooled object: Clear() returns it to its freshly-made state. A pooled class registers its base so that
// the pool can tell it takes part: TUMBLE_REGISTER(MyArgs) { t.Base<IReference>(); }
class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;
};

// The class identity the pool is keyed by.
using Type = const TypeInfo*;

class ReferenceContainer;

// What the generic operations accept; the checked ones test the same at run time (CheckReferenceType).
template <typename T>
concept PooledReference =
    std::derived_from<T, IReference> && !std::is_abstract_v<T> && std::default_initializable<T>;

// Process-wide recycler of small plain objects, one container per class, made on first use and never
// removed. Acquired instances stay owned by their container: the pointer is valid until the instance has
// been released and then dropped by Remove or Clear (or until the process ends).
//
// The checked operations throw GameError before any container is touched: "类型为空" for a null class,
// "类型:-{0}应为一个非抽象类" for a class the pool cannot make (abstract, not a class, no argument-less
// constructor, or a scene Object class), "引用类型:-{0} 不是一个继承IReference的类" for a class not
// registered as deriving from IReference; {0} is the class's full name.
class ReferencePool {
public:
    ReferencePool() = delete;

    static IReference* Acquire(Type _type);  // checked
    template <PooledReference T>
    static T* Acquire();  // not checked beyond the concept
    // Checked against the instance's own class; a null instance fails with "类型为空".
    static void Releace(IReference* _reference);
    static void Add(Type _type, int32_t _count);  // checked
    template <PooledReference T>
    static void Add(int32_t _count) {
        Add(&TypeRegistry::Of<T>(), _count);
    }
    static void Remove(Type _type, int32_t _count);  // checked
    template <PooledReference T>
    static void Remove(int32_t _count) {
        Remove(&TypeRegistry::Of<T>(), _count);
    }
    static void Clear(Type _type);  // checked
    template <PooledReference T>
    static void Clear();  // not checked

    static void CheckReferenceType(Type _type);
    // The class's container, made and stored if absent; a null class fails with "类型为空". Does not check
    // the class otherwise: a container for a class the pool refuses fails when it has to make an instance.
    static ReferenceContainer& GetReferenceContainer(Type _type);

    // Guarded by the pool's dictionary lock.
    static std::unordered_map<Type, std::unique_ptr<ReferenceContainer>> referenceContainerDict;

private:
    static std::mutex dictionaryLock_;
};

// The idle instances of one class (oldest first) and the count of instances handed out. The queue is
// guarded by the container's lock; acquireCount is atomic and changed outside it. The container owns every
// instance it made; Remove and Clear drop idle ones only.
//
// Careful: releasing an instance this container did not make (one made with new, or on the stack) clears
// it and lowers AcquireCount, but does not queue it: the pool cannot take ownership of it.
class ReferenceContainer {
public:
    explicit ReferenceContainer(Type _type);
    ~ReferenceContainer();
    ReferenceContainer(const ReferenceContainer&) = delete;
    ReferenceContainer& operator=(const ReferenceContainer&) = delete;

    Type ReferenceType() const { return referenceType; }
    int32_t AcquireCount() const { return acquireCount.load(); }  // may go below zero
    int32_t ReleaceCount() const;                                 // idle instances

    // The oldest idle instance, else a new one made with the class's argument-less constructor.
    IReference* Acquire();
    // As Acquire(); throws GameError "当前类型:-{0} 和引用池类型:-{1} 不一致" unless T is exactly this
    // container's class ({0} T's full name, {1} the container's).
    template <std::derived_from<IReference> T>
    T* Acquire();
    // Clears the instance, queues it unless it is idle already, and lowers AcquireCount in both cases; a
    // null instance throws NullArgumentError.
    void Releace(IReference* _reference);
    void Add(int32_t _count);     // queues that many new instances (none for 0 or less)
    void Remove(int32_t _count);  // drops up to that many idle instances, oldest first
    void Clear();                 // drops every idle instance; AcquireCount is unchanged

private:
    std::unique_ptr<IReference> Make() const;

    std::deque<IReference*> referenceQueue;
    Type referenceType;
    std::atomic<int32_t> acquireCount{0};
    std::unordered_map<const IReference*, std::unique_ptr<IReference>>
        made_;                 // every live instance made here
    mutable std::mutex lock_;  // referenceQueue and made_
};

template <std::derived_from<IReference> T>
T* ReferenceContainer::Acquire() {
    const TypeInfo& wanted = TypeRegistry::Of<T>();
    if (&wanted != referenceType) {
        throw GameError("当前类型:-" + wanted.fullName + " 和引用池类型:-" + referenceType->fullName +
                        " 不一致");
    }
    return dynamic_cast<T*>(Acquire());
}

template <PooledReference T>
T* ReferencePool::Acquire() {
    return GetReferenceContainer(&TypeRegistry::Of<T>()).template Acquire<T>();
}

template <PooledReference T>
void ReferencePool::Clear() {
    GetReferenceContainer(&TypeRegistry::Of<T>()).Clear();
}

}  // namespace tumble
