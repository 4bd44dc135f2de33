/*
 * Pins the behaviour of EventMgr, the static event bus: how handlers are added, removed and
 * raised, and how wrong use fails. NoArgument, IntArgument and ClassArgument wrap its three
 * families of calls behind the same static functions, and EventMgrKinds runs each typed case once
 * for each of them. Handlers append text to a log, and comparing that log with the expected
 * records proves both the order of calls and the argument passed. Cases that mix kinds or need
 * bound methods use EventMgrBus instead. Both fixtures share the static eventHandlerDict and empty
 * it around every case.
 */
#include "foundation/event_mgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tumble {
namespace {

// The bus is process-wide: every case runs in its own process, so entries never leak between cases.

struct Payload {
    std::string text;
};

// The three handler kinds behind one face, so that each behaviour is pinned once for all of them.
// Make(log, name) returns a handler that records name plus what it was given; Expect(name) is that record.
struct NoArgument {
    using Handler = Delegate<void()>;
    using Entry = EventInfo<>;
    // The handler holds the log by reference and the name by value, so the log must outlive each
    // raise while the name may be a temporary.
    static Handler Make(std::vector<std::string>& log, std::string name) {
        return [&log, name] { log.push_back(name); };
    }
    static std::string Expect(const std::string& name) { return name; }
    static void Add(EventId id, Handler h) { EventMgr::AddHandler(id, std::move(h)); }
    static void Remove(EventId id, const Handler& h) { EventMgr::RemoveHandler(id, h); }
    static void Call(EventId id) { EventMgr::CallEvent(id); }
};

struct IntArgument {
    using Handler = Delegate<void(int32_t)>;
    using Entry = EventInfo<int32_t>;
    static Handler Make(std::vector<std::string>& log, std::string name) {
        return [&log, name](int32_t value) { log.push_back(name + ":" + std::to_string(value)); };
    }
    static std::string Expect(const std::string& name) { return name + ":7"; }
    // The type is spelled out in each call, since it selects the entry kind EventInfo<int32_t>;
    // Call passes 7, which Expect repeats.
    static void Add(EventId id, Handler h) { EventMgr::AddHandler<int32_t>(id, std::move(h)); }
    static void Remove(EventId id, const Handler& h) { EventMgr::RemoveHandler<int32_t>(id, h); }
    static void Call(EventId id) { EventMgr::CallEvent<int32_t>(id, 7); }
};

struct ClassArgument {
    using Handler = Delegate<void(Payload*)>;
    using Entry = EventInfoClass<Payload>;
    static inline Payload payload{"boom"};
    static Handler Make(std::vector<std::string>& log, std::string name) {
        // Comparing the address shows that the very pointer given to the raise arrives, not a copy
        // of the payload.
        return [&log, name](Payload* p) { log.push_back(name + ":" + (p == &payload ? p->text : "wrong")); };
    }
    static std::string Expect(const std::string& name) { return name + ":boom"; }
    static void Add(EventId id, Handler h) { EventMgr::AddHandlerClass<Payload>(id, std::move(h)); }
    static void Remove(EventId id, const Handler& h) { EventMgr::RemoveHandlerClass<Payload>(id, h); }
    static void Call(EventId id) { EventMgr::CallEventClass<Payload>(id, &payload); }
};

template <typename Kind>
class EventMgrKinds : public ::testing::Test {
protected:
    using Handler = typename Kind::Handler;
    // All kinds use the same id. That works only with an empty dictionary, as an id keeps the kind
    // it was first subscribed with.
    static constexpr EventId id = EventId::PlayerDeath;

    // The bus is process-wide and never cleared; each case starts and ends with it empty, so no handler
    // outlives the log it writes to.
    void SetUp() override { EventMgr::eventHandlerDict.clear(); }
    void TearDown() override { EventMgr::eventHandlerDict.clear(); }

    // Null means either that the id has no entry or that its entry is of another kind, so a
    // non-null result rules out both.
    typename Kind::Entry* Entry() {
        auto it = EventMgr::eventHandlerDict.find(id);
        return it == EventMgr::eventHandlerDict.end() ? nullptr
                                                      : dynamic_cast<typename Kind::Entry*>(it->second.get());
    }
    std::vector<std::string> Expect(std::initializer_list<const char*> names) {
        std::vector<std::string> expected;
        for (const char* name : names)
            expected.push_back(Kind::Expect(name));
        return expected;
    }

    std::vector<std::string> log;
};

using Kinds = ::testing::Types<NoArgument, IntArgument, ClassArgument>;
// Typed cases are templates, so they reach inherited members through this-> and fixture types
// through TestFixture; bare names would not be found.
TYPED_TEST_SUITE(EventMgrKinds, Kinds);

TYPED_TEST(EventMgrKinds, FirstAddMakesEntryOfItsKindHoldingThatHandler) {
    auto a = TypeParam::Make(this->log, "a");
    // The handler is stored as a copy, and Contains(a) holds because a copy equals its original.
    // Removal relies on the same comparison.
    TypeParam::Add(this->id, a);
    auto* entry = this->Entry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->actions.Count(), 1u);
    EXPECT_TRUE(entry->actions.Contains(a));
    EXPECT_EQ(EventMgr::eventHandlerDict.size(), 1u);
}

TYPED_TEST(EventMgrKinds, ObserversSeeEveryRaiseBeforeItsHandlersAlsoWithoutHandlers) {
    // The observer and the handler share this local log, which hides the fixture's, so their
    // relative order can be compared.
    std::vector<std::string> log;
    const Delegate<void(EventId)> observer = [&log](EventId id) { log.push_back("seen " + ToString(id)); };
    EventMgr::OnRaised.Add(observer);
    TypeParam::Call(this->id);  // no entry yet
    TypeParam::Add(this->id, TypeParam::Make(log, "a"));
    TypeParam::Call(this->id);
    // OnRaised is not emptied by the fixture. Left in place, the observer would write to a dead
    // log on later raises.
    EventMgr::OnRaised.Remove(observer);
    TypeParam::Call(this->id);
    // First raise: the observer only. Second: the observer, then a. Third, after its removal: a
    // only.
    EXPECT_EQ(log, (std::vector<std::string>{"seen PlayerDeath", "seen PlayerDeath", TypeParam::Expect("a"),
                                             TypeParam::Expect("a")}));
}

TYPED_TEST(EventMgrKinds, RaiseCallsHandlersInSubscriptionOrderWithTheArgument) {
    TypeParam::Add(this->id, TypeParam::Make(this->log, "a"));
    TypeParam::Add(this->id, TypeParam::Make(this->log, "b"));
    TypeParam::Add(this->id, TypeParam::Make(this->log, "c"));
    TypeParam::Call(this->id);
    EXPECT_EQ(this->log, this->Expect({"a", "b", "c"}));
}

TYPED_TEST(EventMgrKinds, SameHandlerTwiceRunsTwiceAndOneRemoveTakesTheLastOccurrence) {
    auto a = TypeParam::Make(this->log, "a");
    auto b = TypeParam::Make(this->log, "b");
    TypeParam::Add(this->id, a);
    TypeParam::Add(this->id, b);
    TypeParam::Add(this->id, a);
    TypeParam::Call(this->id);
    EXPECT_EQ(this->log, this->Expect({"a", "b", "a"}));

    this->log.clear();
    // Taking the last a leaves a, b; taking the first would leave b, a.
    TypeParam::Remove(this->id, a);
    TypeParam::Call(this->id);
    EXPECT_EQ(this->log, this->Expect({"a", "b"}));
}

TYPED_TEST(EventMgrKinds, RemovingAHandlerNeverAddedChangesNothing) {
    TypeParam::Add(this->id, TypeParam::Make(this->log, "a"));
    TypeParam::Remove(this->id, TypeParam::Make(this->log, "stranger"));
    TypeParam::Call(this->id);
    EXPECT_EQ(this->log, this->Expect({"a"}));
}

TYPED_TEST(EventMgrKinds, IdWithoutEntryIgnoresRaiseAndRemove) {
    TypeParam::Call(this->id);
    TypeParam::Remove(this->id, TypeParam::Make(this->log, "a"));
    EXPECT_TRUE(this->log.empty());
    // Neither call may leave an entry behind; that is the work of adding.
    EXPECT_TRUE(EventMgr::eventHandlerDict.empty());
}

TYPED_TEST(EventMgrKinds, EntryOutlivesItsLastHandlerAndThenRaisesNothing) {
    auto a = TypeParam::Make(this->log, "a");
    TypeParam::Add(this->id, a);
    TypeParam::Remove(this->id, a);
    TypeParam::Call(this->id);
    EXPECT_TRUE(this->log.empty());
    // The emptied entry stays in the dictionary, so having no handlers and having no entry are
    // different states.
    ASSERT_NE(this->Entry(), nullptr);
    EXPECT_TRUE(this->Entry()->actions.Empty());
}

TYPED_TEST(EventMgrKinds, HandlerRemovingItselfDuringRaiseDoesNotShortenIt) {
    // Declared before it is assigned so that the lambda can capture it by reference and pass
    // itself to Remove. The bus holds a copy, which Remove finds by equality.
    typename TestFixture::Handler self;
    auto record = TypeParam::Make(this->log, "self");
    // The handler records like the others, then unsubscribes itself.
    self = [&](auto... args) {
        // The pack is empty for NoArgument and holds one value for the other kinds, so one lambda
        // fits all three signatures.
        record(args...);
        TypeParam::Remove(this->id, self);
    };
    TypeParam::Add(this->id, TypeParam::Make(this->log, "a"));
    TypeParam::Add(this->id, self);
    TypeParam::Add(this->id, TypeParam::Make(this->log, "b"));
    // A raise works through the handlers as they stood when it began. If the removal changed the
    // running list, b would move into the freed place and could be skipped.
    TypeParam::Call(this->id);
    EXPECT_EQ(this->log, this->Expect({"a", "self", "b"}));

    this->log.clear();
    TypeParam::Call(this->id);
    EXPECT_EQ(this->log, this->Expect({"a", "b"}));
}

TYPED_TEST(EventMgrKinds, HandlerRemovedDuringRaiseStillRunsThisTime) {
    auto victim = TypeParam::Make(this->log, "victim");
    auto record = TypeParam::Make(this->log, "killer");
    typename TestFixture::Handler killer = [&](auto... args) {
        record(args...);
        // victim has not run yet at this point. It still gets this raise and is gone from the
        // next.
        TypeParam::Remove(this->id, victim);
    };
    TypeParam::Add(this->id, killer);
    TypeParam::Add(this->id, victim);
    TypeParam::Call(this->id);
    EXPECT_EQ(this->log, this->Expect({"killer", "victim"}));

    this->log.clear();
    TypeParam::Call(this->id);
    EXPECT_EQ(this->log, this->Expect({"killer"}));
}

TYPED_TEST(EventMgrKinds, HandlerAddedDuringRaiseRunsFromTheNextRaise) {
    auto late = TypeParam::Make(this->log, "late");
    auto record = TypeParam::Make(this->log, "adder");
    bool added = false;
    typename TestFixture::Handler adder = [&](auto... args) {
        record(args...);
        // The flag keeps it to one subscription; otherwise every raise would add another late.
        if (!added) TypeParam::Add(this->id, late);
        added = true;
    };
    TypeParam::Add(this->id, adder);
    TypeParam::Call(this->id);
    EXPECT_EQ(this->log, this->Expect({"adder"}));

    this->log.clear();
    TypeParam::Call(this->id);
    EXPECT_EQ(this->log, this->Expect({"adder", "late"}));
}

TYPED_TEST(EventMgrKinds, HandlerExceptionEndsTheRaiseAndReachesTheCaller) {
    TypeParam::Add(this->id, TypeParam::Make(this->log, "a"));
    // The generic parameter pack accepts the arguments of each kind. Since it throws between a and
    // never, the log shows that earlier handlers have run and later ones have not.
    TypeParam::Add(this->id, [](auto...) { throw std::runtime_error("handler failed"); });
    TypeParam::Add(this->id, TypeParam::Make(this->log, "never"));
    try {
        TypeParam::Call(this->id);
        FAIL() << "the handler's exception did not propagate";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "handler failed");
    }
    EXPECT_EQ(this->log, this->Expect({"a"}));
}

TYPED_TEST(EventMgrKinds, NullHandlerFailsWithTheGameTextWithOrWithoutEntry) {
    const typename TestFixture::Handler null;
    // Runs one operation and wants a NullArgumentError with exactly this text; Add and Remove each
    // have their own.
    auto expectNull = [&](const std::function<void()>& operation, const char* text) {
        try {
            operation();
            ADD_FAILURE() << "no error for " << text;
        } catch (const NullArgumentError& e) {
            EXPECT_STREQ(e.what(), text);
        }
    };
    expectNull([&] { TypeParam::Add(this->id, null); }, "要添加的事件是空的");
    // Removing from an id without an entry is otherwise ignored, so a null handler must be refused
    // before the missing entry ends the call.
    expectNull([&] { TypeParam::Remove(this->id, null); }, "要移除的事件是空的");
    EXPECT_TRUE(EventMgr::eventHandlerDict.empty());

    TypeParam::Add(this->id, TypeParam::Make(this->log, "a"));
    expectNull([&] { TypeParam::Add(this->id, null); }, "要添加的事件是空的");
    expectNull([&] { TypeParam::Remove(this->id, null); }, "要移除的事件是空的");
    EXPECT_EQ(this->Entry()->actions.Count(), 1u);
}

// Subscribers such as the game state bind their own methods; a fresh binding removes an earlier one.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnDeath() { log->push_back(name + " died"); }
    void OnScore(int32_t score) { log->push_back(name + " +" + std::to_string(score)); }
};

// The same clean bus for the cases that are not per kind.
class EventMgrBus : public ::testing::Test {
protected:
    void SetUp() override { EventMgr::eventHandlerDict.clear(); }
    void TearDown() override { EventMgr::eventHandlerDict.clear(); }
};

TEST_F(EventMgrBus, BoundMethodsCompareByObjectAndMethod) {
    std::vector<std::string> log;
    Listener first{&log, "first"}, second{&log, "second"};
    using Death = Delegate<void()>;
    using Score = Delegate<void(int32_t)>;
    EventMgr::AddHandler(EventId::PlayerDeath, Death::Bind<&Listener::OnDeath>(&first));
    EventMgr::AddHandler(EventId::PlayerDeath, Death::Bind<&Listener::OnDeath>(&second));
    EventMgr::AddHandler<int32_t>(EventId::ScoreAdd, Score::Bind<&Listener::OnScore>(&first));
    EventMgr::AddHandler<int32_t>(EventId::ScoreAdd, Score::Bind<&Listener::OnScore>(&second));

    // Freshly made bindings, equal to the added ones by object and method. One removal takes the
    // earlier subscriber and the other the later one, so matching by method alone would fail in
    // one of the two.
    EventMgr::RemoveHandler(EventId::PlayerDeath, Death::Bind<&Listener::OnDeath>(&first));
    EventMgr::RemoveHandler<int32_t>(EventId::ScoreAdd, Score::Bind<&Listener::OnScore>(&second));
    EventMgr::CallEvent(EventId::PlayerDeath);
    EventMgr::CallEvent<int32_t>(EventId::ScoreAdd, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"second died", "first +5"}));
}

TEST_F(EventMgrBus, IdsAreIndependent) {
    std::vector<std::string> log;
    EventMgr::AddHandler(EventId::PlayerDeath, [&] { log.push_back("death"); });
    EventMgr::AddHandler(EventId::PlayerRevive, [&] { log.push_back("revive"); });
    EventMgr::CallEvent(EventId::PlayerRevive);
    EventMgr::CallEvent(EventId::GameStart);
    EXPECT_EQ(log, (std::vector<std::string>{"revive"}));
}

TEST_F(EventMgrBus, IdUsedWithAnotherKindFailsAndKeepsItsEntry) {
    int32_t received = 0;
    const Delegate<void(int32_t)> scoreHandler = [&](int32_t v) { received += v; };
    // This first add ties ScoreAdd to EventInfo<int32_t>; each case below uses the id as something
    // else.
    EventMgr::AddHandler<int32_t>(EventId::ScoreAdd, scoreHandler);
    Payload payload;

    struct Case {
        const char* operation;
        std::function<void()> run;
        const char* wantedKind;
    };
    // Adding, removing and raising are each tried with another argument type and with the class
    // kind. The expected texts hold the underlying type names: int32_t appears as int, and int64_t
    // as long, which holds where the platform defines it so.
    const std::vector<Case> cases = {
        {"AddHandler", [] { EventMgr::AddHandler(EventId::ScoreAdd, [] {}); }, "EventInfo<>"},
        {"AddHandler<float>", [] { EventMgr::AddHandler<float>(EventId::ScoreAdd, [](float) {}); },
         "EventInfo<float>"},
        {"AddHandlerClass", [] { EventMgr::AddHandlerClass<Payload>(EventId::ScoreAdd, [](Payload*) {}); },
         "EventInfoClass<Payload>"},
        {"AddHandler<Payload*>", [] { EventMgr::AddHandler<Payload*>(EventId::ScoreAdd, [](Payload*) {}); },
         "EventInfo<Payload*>"},
        {"RemoveHandler", [] { EventMgr::RemoveHandler(EventId::ScoreAdd, [] {}); }, "EventInfo<>"},
        {"RemoveHandler<int64_t>",
         [] { EventMgr::RemoveHandler<int64_t>(EventId::ScoreAdd, [](int64_t) {}); }, "EventInfo<long>"},
        {"RemoveHandlerClass",
         [] { EventMgr::RemoveHandlerClass<Payload>(EventId::ScoreAdd, [](Payload*) {}); },
         "EventInfoClass<Payload>"},
        {"CallEvent", [] { EventMgr::CallEvent(EventId::ScoreAdd); }, "EventInfo<>"},
        {"CallEvent<float>", [] { EventMgr::CallEvent<float>(EventId::ScoreAdd, 1.0f); }, "EventInfo<float>"},
        {"CallEventClass", [&] { EventMgr::CallEventClass<Payload>(EventId::ScoreAdd, &payload); },
         "EventInfoClass<Payload>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        try {
            c.run();
            ADD_FAILURE() << "no error";
        } catch (const InvalidOperationError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("EventMgr: event ScoreAdd was subscribed as EventInfo<int> "
                                  "and cannot be used as ") +
                          c.wantedKind);
        }
    }

    // The entry must still be of its first kind with its one handler, whatever the failed calls
    // tried.
    auto* entry = dynamic_cast<EventInfo<int32_t>*>(EventMgr::eventHandlerDict.at(EventId::ScoreAdd).get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->actions.Count(), 1u);
    EventMgr::CallEvent<int32_t>(EventId::ScoreAdd, 3);
    // 3 and not 4: the refused float raise with 1.0 added nothing.
    EXPECT_EQ(received, 3);
}

TEST_F(EventMgrBus, ClassKindAndPointerArgumentKindAreDistinct) {
    EventMgr::AddHandlerClass<Payload>(EventId::GameStart, [](Payload*) {});
    // Both kinds hand over a Payload*, yet they are separate entry kinds, so raising with the
    // plain pointer form is refused.
    EXPECT_THROW(EventMgr::CallEvent<Payload*>(EventId::GameStart, nullptr), InvalidOperationError);
}

TEST_F(EventMgrBus, IdsKeepTheirValuesAndNames) {
    struct Case {
        EventId id;
        int32_t value;
        const char* name;
    };
    const Case cases[] = {
        {EventId::TransportStart, 0, "TransportStart"},
        {EventId::AfterScenarioLoad, 4, "AfterScenarioLoad"},
        {EventId::TimeSecondChange, 13, "TimeSecondChange"},
        {EventId::ScoreAdd, 17, "ScoreAdd"},
        {EventId::GameStart, 20, "GameStart"},
        {EventId::PlayerDeath, 22, "PlayerDeath"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int32_t>(c.id), c.value) << c.name;
        EXPECT_EQ(ToString(c.id), c.name);
    }
    // Six ids are pinned above; the total also catches an id added or removed elsewhere in the
    // enumeration.
    EXPECT_EQ(EnumTraits<EventId>::Values().size(), 23u);
}

}  // namespace
}  // namespace tumble
