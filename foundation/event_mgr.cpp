/*
 * Carries the event bus's calls without argument and the text of its mismatch error. They use the
 * same entry lookup as the templates, with EventInfo<> as the kind, so an id first subscribed with
 * an argument type throws here.
 */
#include "foundation/event_mgr.h"

#include "platform/core/static_state.h"
#include "platform/core/type_info.h"

namespace tumble {

TUMBLE_STATIC_RESET {
    EventMgr::eventHandlerDict.clear();
    EventMgr::OnRaised.Clear();
}

namespace {

// The entry class's name without any namespace, also inside its template arguments:
// "EventInfoClass<Payload>" rather than "EventInfoClass<tumble::(anonymous namespace)::Payload>".
std::string KindName(const std::type_info& kind) {
    std::string name = TypeRegistry::Of(kind).name;
    // Each pass cuts one qualifier and searches again from the start.
    // "EventInfoClass<tumble::(anonymous namespace)::Payload>" loses "tumble::" first, then
    // "(anonymous namespace)::", where the walk back skips the inner space at depth 1 and stops at
    // '<'.
    for (size_t colons = name.find("::"); colons != std::string::npos; colons = name.find("::")) {
        size_t start = colons;
        int depth = 0;  // "(anonymous namespace)" holds a space that does not end the qualifier
        while (start > 0) {
            char c = name[start - 1];
            if (c == ')') {
                ++depth;
            } else if (c == '(') {
                --depth;
            } else if (depth == 0 && (c == '<' || c == ',' || c == ' ')) {
                break;
            }
            --start;
        }
        name.erase(start, colons + 2 - start);
    }
    return name;
}

}  // namespace

void EventMgr::AddHandler(EventId _handlerID, Delegate<void()> handler) {
    Add<EventInfo<>>(_handlerID, std::move(handler));
}

void EventMgr::RemoveHandler(EventId _handlerID, const Delegate<void()>& handler) {
    Remove<EventInfo<>>(_handlerID, handler);
}

void EventMgr::CallEvent(EventId _handlerID) {
    // Raised before the lookup, so observers hear of the call even when Find then throws.
    OnRaised.Invoke(_handlerID);
    if (auto* entry = Find<EventInfo<>>(_handlerID)) entry->actions.Invoke();
}

std::string EventMgr::KindMismatch(EventId id, const IEventInfo& existing, const std::type_info& wanted) {
    // typeid on the reference gives the entry's dynamic class, not IEventInfo.
    return "EventMgr: event " + ToString(id) + " was subscribed as " + KindName(typeid(existing)) +
           " and cannot be used as " + KindName(wanted);
}

}  // namespace tumble
