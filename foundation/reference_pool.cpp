/*
 * Keeps reusable records in one container per concrete type. ReferencePool checks the type, finds
 * or makes its container under dictionaryLock_ and forwards the call; the container then guards
 * its own lists with lock_. There made_ owns the records, handed out or idle, while referenceQueue
 * holds plain pointers to the idle ones, so a queued pointer must also be a key of made_.
 */
#include "foundation/reference_pool.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

#include "platform/content/registration.h"
#include "platform/core/static_state.h"

namespace tumble {

TUMBLE_REGISTER(IReference) {}

std::unordered_map<Type, std::unique_ptr<ReferenceContainer>> ReferencePool::referenceContainerDict;
std::mutex ReferencePool::dictionaryLock_;

// Frees every instance the pool made, handed out or idle.
TUMBLE_STATIC_RESET {
    ReferencePool::referenceContainerDict.clear();
}

namespace {

const char* const kNullTypeText = "类型为空";

}  // namespace

// ---- ReferencePool ----

IReference* ReferencePool::Acquire(Type _type) {
    CheckReferenceType(_type);
    return GetReferenceContainer(_type).Acquire();
}

void ReferencePool::Releace(IReference* _reference) {
    // The dynamic type picks the container, so a record passed as IReference goes back to that of
    // its own class. Null skips typeid and is turned away by the check below.
    Type type = _reference ? &TypeRegistry::Of(typeid(*_reference)) : nullptr;
    CheckReferenceType(type);
    GetReferenceContainer(type).Releace(_reference);
}

void ReferencePool::Add(Type _type, int32_t _count) {
    CheckReferenceType(_type);
    GetReferenceContainer(_type).Add(_count);
}

void ReferencePool::Remove(Type _type, int32_t _count) {
    CheckReferenceType(_type);
    GetReferenceContainer(_type).Remove(_count);
}

void ReferencePool::Clear(Type _type) {
    CheckReferenceType(_type);
    GetReferenceContainer(_type).Clear();
}

void ReferencePool::CheckReferenceType(Type _type) {
    // Must come first, as the later tests dereference the type.
    if (!_type) throw GameError(kNullTypeText);
    // Only plain records can be made and owned here; scene Objects belong to their scene.
    if (_type->isAbstract || !_type->createRecord) {
        throw GameError("类型:-" + _type->fullName + "应为一个非抽象类");
    }
    if (!_type->IsSubclassOf(TypeRegistry::Of<IReference>())) {
        throw GameError("引用类型:-" + _type->fullName + " 不是一个继承IReference的类");
    }
}

ReferenceContainer& ReferencePool::GetReferenceContainer(Type _type) {
    if (!_type) throw GameError(kNullTypeText);
    // Covers both lookup and creation, so two threads asking for a new type get the same
    // container. The returned reference outlives the lock because the map holds containers by
    // pointer; it ends when the dictionary is cleared.
    std::lock_guard<std::mutex> lock(dictionaryLock_);
    auto& slot = referenceContainerDict[_type];
    if (!slot) slot = std::make_unique<ReferenceContainer>(_type);
    return *slot;
}

// ---- ReferenceContainer ----

ReferenceContainer::ReferenceContainer(Type _type) : referenceType(_type) {}

ReferenceContainer::~ReferenceContainer() = default;

// Counts the records idle now, not the calls to Releace.
int32_t ReferenceContainer::ReleaceCount() const {
    std::lock_guard<std::mutex> lock(lock_);
    return static_cast<int32_t>(referenceQueue.size());
}

// Made outside the lock: a constructor may itself use the pool.
std::unique_ptr<IReference> ReferenceContainer::Make() const {
    ReferencePool::CheckReferenceType(referenceType);
    void* record = referenceType->createRecord();
    // The conversion goes through the type info because the IReference part need not start at the
    // record's own address.
    auto* reference =
        static_cast<IReference*>(referenceType->CastRecord(record, TypeRegistry::Of<IReference>()));
    assert(reference && "a class that passed the check converts to IReference");
    return std::unique_ptr<IReference>(reference);
}

IReference* ReferenceContainer::Acquire() {
    IReference* reference = nullptr;
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (!referenceQueue.empty()) {
            reference = referenceQueue.front();
            referenceQueue.pop_front();
        }
    }
    // The lock is free while Make runs, so two threads that both find the queue empty each make a
    // record of their own.
    if (!reference) {
        std::unique_ptr<IReference> made = Make();
        reference = made.get();
        std::lock_guard<std::mutex> lock(lock_);
        made_.emplace(reference, std::move(made));
    }
    ++acquireCount;
    return reference;
}

void ReferenceContainer::Releace(IReference* _reference) {
    if (!_reference) throw NullArgumentError("ReferenceContainer::Releace: the reference is null");
    // Called before the record is queued, so no other thread can acquire it half cleared, and
    // outside the lock, so Clear may itself use the pool.
    _reference->Clear();
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Only records made here and not yet idle are queued. Without the second test, releasing
        // one record twice would let two later Acquire calls hand it out to two users. The search
        // is linear in the number of idle records.
        if (made_.contains(_reference) &&
            std::find(referenceQueue.begin(), referenceQueue.end(), _reference) == referenceQueue.end()) {
            referenceQueue.push_back(_reference);
        }
    }
    --acquireCount;
}

void ReferenceContainer::Add(int32_t _count) {
    // A count of zero or less makes nothing. The lock is taken per record, after Make, so if a
    // later one throws, those already added stay in the pool.
    for (int32_t i = 0; i < _count; ++i) {
        std::unique_ptr<IReference> made = Make();
        IReference* reference = made.get();
        std::lock_guard<std::mutex> lock(lock_);
        made_.emplace(reference, std::move(made));
        referenceQueue.push_back(reference);
    }
}

void ReferenceContainer::Remove(int32_t _count) {
    // Destroyed after the lock is let go: a destructor may itself use the pool.
    std::vector<std::unique_ptr<IReference>> dropped;
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Takes the oldest idle records first and stops when none is left: with 3 idle and a count
        // of 5, three go. Handed-out records are not touched.
        for (int32_t i = 0; i < _count && !referenceQueue.empty(); ++i) {
            // extract moves ownership out of the map without destroying the record under the lock.
            auto owned = made_.extract(referenceQueue.front());
            referenceQueue.pop_front();
            dropped.push_back(std::move(owned.mapped()));
        }
    }
}

void ReferenceContainer::Clear() {
    // Declared outside the locked block, so the records are destroyed after the lock is released,
    // as in Remove.
    std::vector<std::unique_ptr<IReference>> dropped;
    {
        std::lock_guard<std::mutex> lock(lock_);
        dropped.reserve(referenceQueue.size());
        // Walks the idle records only; those handed out stay in made_ and can still be released
        // into the queue later.
        for (IReference* reference : referenceQueue)
            dropped.push_back(std::move(made_.extract(reference).mapped()));
        referenceQueue.clear();
    }
}

}  // namespace tumble
