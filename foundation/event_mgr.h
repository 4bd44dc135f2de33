#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/delegate.h"
#include "platform/core/enum_traits.h"
#include "platform/core/errors.h"
#include "platform/core/event.h"

namespace tumble {

// The ids of the process-wide event bus. Each id is used with one handler kind and one argument type only.
enum class EventId : int32_t {
    TransportStart = 0,
    BeforeScenarioUnLoad = 1,
    AfterScenarioUnLoad = 2,
    BeforeScenarioLoad = 3,
    AfterScenarioLoad = 4,
    InventoryOperation = 5,
    TimeYearChange = 6,
    TimeSeasonChange = 7,
    TimeMonthChange = 8,
    TimeWeekChange = 9,
    TimeDayChange = 10,
    TimeHourChange = 11,
    TimeMinuteChange = 12,
    TimeSecondChange = 13,
    TimePause = 14,
    TimeResume = 15,
    TimeOut = 16,
    ScoreAdd = 17,
    OnFoodEat = 18,
    PlaneUpgrade = 19,
    GameStart = 20,
    PlayerRevive = 21,
    PlayerDeath = 22,
};
TUMBLE_ENUM(EventId, TransportStart, BeforeScenarioUnLoad, AfterScenarioUnLoad, BeforeScenarioLoad,
            AfterScenarioLoad, InventoryOperation, TimeYearChange, TimeSeasonChange, TimeMonthChange,
            TimeWeekChange, TimeDayChange, TimeHourChange, TimeMinuteChange, TimeSecondChange, TimePause,
            TimeResume, TimeOut, ScoreAdd, OnFoodEat, PlaneUpgrade, GameStart, PlayerRevive, PlayerDeath)

// The common type of the bus's entries; the entry's dynamic class is the kind its id was first used with.
class IEventInfo {
public:
    virtual ~IEventInfo() = default;
};

// EventInfo<> holds handlers without argument, EventInfo<T> handlers taking a T by value.
template <typename... T>
class EventInfo;

template <>
class EventInfo<> : public IEventInfo {
public:
    explicit EventInfo(Delegate<void()> action) { actions.Add(std::move(action)); }
    Event<> actions;
};

template <typename T>
class EventInfo<T> : public IEventInfo {
public:
    explicit EventInfo(Delegate<void(T)> action) { actions.Add(std::move(action)); }
    Event<T> actions;
};

// Handlers taking an object of class T by pointer (the reference-type variants of the bus).
template <typename T>
class EventInfoClass : public IEventInfo {
    static_assert(std::is_class_v<T>, "EventInfoClass<T> takes a class type");

public:
    explicit EventInfoClass(Delegate<void(T*)> action) { actions.Add(std::move(action)); }
    Event<T*> actions;
};

// Process-wide publish/subscribe hub keyed by EventId; main thread only, no lock. It is never cleared; a
// handler bound to a scene object that died is skipped, so owners remove theirs only where the game says.
//
// Adding appends (a handler added twice runs twice); removing takes out the last occurrence; an entry made by
// the first add stays, also when it has no handler left. A raise calls the handlers present when it began,
// in order; a handler's exception ends it and propagates. Null handlers throw NullArgumentError, also for
// an id without entry; an id used with another kind or argument type than the one that made its entry
// throws InvalidOperationError and leaves the entry as it was.
class EventMgr {
public:
    EventMgr() = delete;

    static inline std::unordered_map<EventId, std::unique_ptr<IEventInfo>> eventHandlerDict;
    // Every raise of any kind, before its handlers run, also of an id without handlers (for observers
    // such as the program's run report).
    static inline Event<EventId> OnRaised;

    static void AddHandler(EventId _handlerID, Delegate<void()> handler);
    template <typename T>
    static void AddHandler(EventId _handlerID, Delegate<void(T)> handler) {
        Add<EventInfo<T>>(_handlerID, std::move(handler));
    }
    template <typename T>
    static void AddHandlerClass(EventId _handlerID, Delegate<void(T*)> handler) {
        static_assert(std::is_class_v<T>, "AddHandlerClass<T> takes a class type");
        Add<EventInfoClass<T>>(_handlerID, std::move(handler));
    }

    static void RemoveHandler(EventId _handlerID, const Delegate<void()>& handler);
    template <typename T>
    static void RemoveHandler(EventId _handlerID, const Delegate<void(T)>& handler) {
        Remove<EventInfo<T>>(_handlerID, handler);
    }
    template <typename T>
    static void RemoveHandlerClass(EventId _handlerID, const Delegate<void(T*)>& handler) {
        static_assert(std::is_class_v<T>, "RemoveHandlerClass<T> takes a class type");
        Remove<EventInfoClass<T>>(_handlerID, handler);
    }

    static void CallEvent(EventId _handlerID);
    template <typename T>
    static void CallEvent(EventId _handlerID, T _info) {
        OnRaised.Invoke(_handlerID);
        if (auto* entry = Find<EventInfo<T>>(_handlerID)) entry->actions.Invoke(std::move(_info));
    }
    template <typename T>
    static void CallEventClass(EventId _handlerID, T* _info) {
        static_assert(std::is_class_v<T>, "CallEventClass<T> takes a class type");
        OnRaised.Invoke(_handlerID);
        if (auto* entry = Find<EventInfoClass<T>>(_handlerID)) entry->actions.Invoke(_info);
    }

private:
    // The entry of the id as kind Entry; null when the id has none; throws when it has another kind.
    template <typename Entry>
    static Entry* Find(EventId id) {
        auto it = eventHandlerDict.find(id);
        if (it == eventHandlerDict.end()) return nullptr;
        if (auto* entry = dynamic_cast<Entry*>(it->second.get())) return entry;
        throw InvalidOperationError(KindMismatch(id, *it->second, typeid(Entry)));
    }

    template <typename Entry, typename Handler>
    static void Add(EventId id, Handler handler) {
        if (!handler) throw NullArgumentError(kAddNullText);
        if (Entry* entry = Find<Entry>(id)) {
            entry->actions.Add(std::move(handler));
        } else {
            eventHandlerDict.emplace(id, std::make_unique<Entry>(std::move(handler)));
        }
    }

    template <typename Entry, typename Handler>
    static void Remove(EventId id, const Handler& handler) {
        if (!handler) throw NullArgumentError(kRemoveNullText);
        if (Entry* entry = Find<Entry>(id)) entry->actions.Remove(handler);
    }

    static std::string KindMismatch(EventId id, const IEventInfo& existing, const std::type_info& wanted);

    static constexpr const char* kAddNullText = "要添加的事件是空的";
    static constexpr const char* kRemoveNullText = "要移除的事件是空的";
};

}  // namespace tumble
