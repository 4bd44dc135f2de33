#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>

#include "foundation/game_log.h"
#include "platform/core/enum_traits.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace tumble {

class SceneNode;

// What Acquire does when the pool has made Capacity objects and none is idle.
enum class AcquireTypeWhenOverflow : int32_t {
    AcquirePrev = 0,  // take back the oldest handed-out object
    AcquireNull = 1,  // give nothing
};
TUMBLE_ENUM(AcquireTypeWhenOverflow, AcquirePrev, AcquireNull)

// The bookkeeping and policy of a pool of scene objects or components; subclasses say how an object is
// made, shown, hidden and destroyed. After every public operation an object is idle (waitAcquireQueue),
// handed out (acquiredQueue) or outside the pool. Entries are Refs, so an object destroyed behind the
// pool's back reads as none and is replaced when it comes up. Main thread only.
template <typename T>
class BaseObjectPool {
public:
    std::deque<Ref<T>> waitAcquireQueue;  // idle, oldest release first
    std::deque<Ref<T>> acquiredQueue;     // handed out, oldest hand-out first

    // Raised with the object concerned; OnDestroy (after Clear) with null.
    Event<T*> OnCreate, OnAcquire, OnRelease, OnRemove, OnDestroy;

    int32_t Capacity = 10;     // most objects made through the counted path
    int32_t createdCount = 0;  // objects made through the counted path so far; never decreases

    explicit BaseObjectPool(int32_t _capacity = 10) : Capacity(_capacity) {}
    virtual ~BaseObjectPool() = default;
    BaseObjectPool(const BaseObjectPool&) = delete;
    BaseObjectPool& operator=(const BaseObjectPool&) = delete;

    // The number of idle objects.
    int32_t CurrentCount() const { return static_cast<int32_t>(waitAcquireQueue.size()); }

    // An idle object, else a new one (made under `parent`) while below Capacity, else by `_acquireType`:
    // the oldest handed-out object is taken back from its user and handed out again, or null. Null also
    // when Capacity is reached and nothing was ever handed out.
    T* Acquire(SceneNode* parent,
               AcquireTypeWhenOverflow _acquireType = AcquireTypeWhenOverflow::AcquirePrev);
    T* Acquire(AcquireTypeWhenOverflow _acquireType = AcquireTypeWhenOverflow::AcquirePrev) {
        return Acquire(nullptr, _acquireType);
    }

    // Hides the object and makes it idle. Not checked: releasing twice makes it idle twice.
    void Release(T* obj);
    // Takes the object out of the pool without destroying it; its place in the budget stays used.
    void Remove(T* obj);
    // Destroys every object the pool holds. createdCount stays, so a full pool makes nothing more.
    void Clear();

    virtual void Create() {}

protected:
    // The handle operations. A handle may receive null (an entry whose object was destroyed and could
    // not be replaced) and must then do nothing.
    virtual T* CreateHandle() = 0;
    virtual T* CreateHandle(SceneNode* parent) = 0;
    virtual T* AcquireHandle(T* obj) = 0;    // shows the object; returns it
    virtual void ReleaseHandle(T* obj) = 0;  // hides it
    virtual void DestroyHandle() = 0;        // destroys every idle and handed-out object, empties both lists

private:
    // By identity: a destroyed object's entry is not taken for an entry made from null.
    static void EraseFirst(std::deque<Ref<T>>& list, T* obj) {
        const Ref<T> wanted(obj);
        auto it = std::find(list.begin(), list.end(), wanted);
        if (it != list.end()) list.erase(it);
    }
};

// Careful: every handler raised here, and the handles' (de)activation hooks, may destroy the object at once.
// The object is held as a Ref across each call; one destroyed that way keeps its (empty) entry, nothing more
// is raised with it and Acquire gives null.
template <typename T>
T* BaseObjectPool<T>::Acquire(SceneNode* parent, AcquireTypeWhenOverflow _acquireType) {
    Ref<T> obj;
    auto survives = [&obj](auto&& call) {
        const bool had = static_cast<bool>(obj);
        call();
        return !had || static_cast<bool>(obj);
    };
    auto created = [&] { return survives([&] { OnCreate.Invoke(obj.get()); }); };
    auto shown = [&] {
        T* result = nullptr;
        if (!survives([&] { result = AcquireHandle(obj.get()); })) return false;
        obj = result;
        return survives([&] { OnAcquire.Invoke(obj.get()); });
    };
    if (!waitAcquireQueue.empty()) {
        obj = waitAcquireQueue.front();
        waitAcquireQueue.pop_front();
        bool alive = true;
        if (!obj) {
            // Destroyed while idle: its replacement does not count against the budget.
            obj = CreateHandle();
            alive = created();
        }
        acquiredQueue.push_back(obj);
        if (!alive) return nullptr;
    } else if (createdCount < Capacity) {
        obj = CreateHandle(parent);
        const bool alive = created();
        ++createdCount;
        acquiredQueue.push_back(obj);
        if (!alive) return nullptr;
    } else {
        if (acquiredQueue.empty()) {
            GameLog::Log("当前池子内对象数量大于最大容量 -- 创建失败");
            return nullptr;
        }
        if (_acquireType == AcquireTypeWhenOverflow::AcquireNull) return nullptr;
        obj = acquiredQueue.front();
        acquiredQueue.pop_front();
        bool alive = true;
        if (!obj) {
            GameLog::Log("要取出的物体为空 --- 创建");
            obj = CreateHandle(parent);
            alive = created();
        }
        // Its current user loses it before it is handed out again.
        alive = alive && survives([&] { ReleaseHandle(obj.get()); }) &&
                survives([&] { OnRelease.Invoke(obj.get()); });
        acquiredQueue.push_back(obj);
        if (!alive) return nullptr;
        alive = shown();
        GameLog::Log("当前池子内对象数量大于最大容量 -- 取最先进入的物体");
        return alive ? obj.get() : nullptr;
    }
    if (!obj) {
        // Careful: this object is not entered in acquiredQueue, which keeps the entry made above.
        obj = CreateHandle();
        if (!created()) return nullptr;
    }
    return shown() ? obj.get() : nullptr;
}

template <typename T>
void BaseObjectPool<T>::Release(T* obj) {
    ReleaseHandle(obj);
    waitAcquireQueue.emplace_back(obj);
    EraseFirst(acquiredQueue, obj);
    OnRelease.Invoke(obj);
}

template <typename T>
void BaseObjectPool<T>::Remove(T* obj) {
    EraseFirst(waitAcquireQueue, obj);
    EraseFirst(acquiredQueue, obj);
    OnRemove.Invoke(obj);
}

template <typename T>
void BaseObjectPool<T>::Clear() {
    DestroyHandle();
    OnDestroy.Invoke(nullptr);
}

}  // namespace tumble
