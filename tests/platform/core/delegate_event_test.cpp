/*
 * Tests Delegate, a callable with an identity, and Event, an ordered list of delegates. Identity
 * decides what Contains and Remove find, so the delegate tests establish when two bindings are
 * equal. The event tests then change the list, destroy targets or destroy the event itself in the
 * middle of a raise. Handlers append to a shared log, and the order of its lines shows which
 * handlers ran and when.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/log/log.h"

namespace tumble {
namespace {

struct Counter {
    // Borrowed: the vector must outlive the Counter and any delegate bound to it.
    std::vector<std::string>* log;
    std::string name;
    void Hit() { log->push_back(name); }
    void Other() { log->push_back(name + "!"); }
};

void FreeA() {}
void FreeB() {}

TEST(Delegate, IdentityIsMethodAndObject) {
    std::vector<std::string> log;
    Counter a{&log, "a"}, b{&log, "b"};
    using D = Delegate<void()>;
    EXPECT_EQ(D::Bind<&Counter::Hit>(&a), D::Bind<&Counter::Hit>(&a));
    EXPECT_FALSE(D::Bind<&Counter::Hit>(&a) == D::Bind<&Counter::Hit>(&b));
    EXPECT_FALSE(D::Bind<&Counter::Hit>(&a) == D::Bind<&Counter::Other>(&a));
    EXPECT_EQ(D(&FreeA), D(&FreeA));
    EXPECT_FALSE(D(&FreeA) == D(&FreeB));
}

TEST(Delegate, LambdaGetsFreshIdentitySharedByCopies) {
    int calls = 0;
    auto body = [&calls] { ++calls; };
    Delegate<void()> first(body);
    // Wrapping the same lambda twice gives two identities. To remove a lambda from an event later,
    // keep the Delegate that was added, or a copy of it.
    Delegate<void()> second(body);
    Delegate<void()> copy = first;
    EXPECT_FALSE(first == second);
    EXPECT_EQ(first, copy);
    copy();
    EXPECT_EQ(calls, 1);
}

TEST(Delegate, EmptyIsNull) {
    Delegate<void()> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
    Delegate<void()> null = nullptr;
    EXPECT_EQ(empty, null);
}

TEST(Event, RunsInOrderDuplicatesTwiceRemoveTakesLast) {
    std::vector<std::string> log;
    Counter a{&log, "a"}, b{&log, "b"};
    Event<> e;
    e.Add(Delegate<void()>::Bind<&Counter::Hit>(&a));
    e.Add(Delegate<void()>::Bind<&Counter::Hit>(&b));
    e.Add(Delegate<void()>::Bind<&Counter::Hit>(&a));
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
    log.clear();
    // The list is a, b, a; taking the last match leaves a, b, whereas taking the first would leave
    // b, a.
    EXPECT_TRUE(e.Remove(Delegate<void()>::Bind<&Counter::Hit>(&a)));
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));  // the last "a" went, the first stays
    // The object matches but the method does not, so nothing is removed and the count stays at 2.
    EXPECT_FALSE(e.Remove(Delegate<void()>::Bind<&Counter::Other>(&a)));
    EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, RaiseUsesTheListAsItWasWhenTheRaiseBegan) {
    std::vector<std::string> log;
    Event<> e;
    Delegate<void()> late([&] { log.push_back("late"); });
    Delegate<void()> second([&] { log.push_back("second"); });
    // The captures are by reference, so `second` and `late` must be declared before this handler
    // and outlive the raises. The first raise runs first and second; by the second raise the list
    // holds first and late.
    Delegate<void()> first([&] {
        log.push_back("first");
        e.Remove(second);  // removed during the raise: still runs in this one
        e.Add(late);       // added during the raise: runs from the next one
    });
    e.Add(first);
    e.Add(second);
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(Event, ClearingDuringARaiseLetsItFinishAndTheEventFillsAgainAfter) {
    std::vector<std::string> log;
    Event<> e;
    Delegate<void()> second([&] { log.push_back("second"); });
    e.Add([&] {
        log.push_back("first");
        e.Clear();
    });
    e.Add(second);
    e.Invoke();
    EXPECT_TRUE(e.Empty());
    // Raising the emptied event adds nothing to the log. Of the three lines expected below, two
    // come from the first raise and one from the last.
    e.Invoke();
    e.Add(second);
    e.Clear();  // unshared: the list empties where it is
    e.Add(second);
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(Event, HandlerFailureEndsTheRaiseAndPropagates) {
    std::vector<std::string> log;
    Event<int> e;
    e.Add([&](int v) { log.push_back("a" + std::to_string(v)); });
    e.Add([](int) { throw std::runtime_error("boom"); });
    e.Add([&](int v) { log.push_back("c" + std::to_string(v)); });
    // The first handler's entry stays in the log, the second throws, and the third is not reached,
    // so "c7" is missing.
    EXPECT_THROW(e.Invoke(7), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a7"}));
}

TEST(Event, CopyTakesTheCurrentHandlersAndStaysIndependent) {
    int a = 0, b = 0;
    Event<> source;
    source.Add([&] { ++a; });
    Event<> copy = source;
    // Added after the copy was made, so the copy holds one handler and leaves `b` at 0.
    source.Add([&] { ++b; });
    copy.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

// Bindings through every pointer type that reaches one object: a base that is an Object, an interface whose
// subobject lies at another address, and the complete class.
class Heard {
public:
    virtual ~Heard() = default;
    virtual void Hear() = 0;
};

class Speaker : public Object {
public:
    std::vector<std::string>* log = nullptr;
    void Speak() { log->push_back("speak"); }
    void Shout() { log->push_back("shout"); }
};

// Speaker comes first and brings in Object; Heard is a second base with its own virtual functions,
// so a Heard pointer and a Listener pointer to one object hold different addresses.
class Listener : public Speaker, public Heard {
public:
    void Hear() override { log->push_back("hear"); }
};

// Not an Object: bindings still compare by object and method, and are never skipped.
struct Plain {
    int hits = 0;
    void Hit() { ++hits; }
};
// Takes up space ahead of Plain inside PlainChild, so converting a PlainChild pointer to Plain
// changes the address.
struct PlainMixin {
    int64_t padding = 0;
};
struct PlainChild : PlainMixin, Plain {};

TEST(Delegate, IdentityIsTheObjectAndTheMethodWhateverPointerBoundIt) {
    using D = Delegate<void()>;
    std::vector<std::string> log;
    Listener one, two;
    one.log = two.log = &log;
    PlainChild plain;
    Speaker* base = &one;
    Heard* heard = &one;
    // Guards the premise of the interface rows: if both addresses were equal, those rows would
    // pass without testing any pointer adjustment.
    ASSERT_NE(static_cast<const void*>(heard), static_cast<const void*>(&one));  // another subobject
    struct Row {
        const char* name;
        D added;
        D removed;
        bool same;
    };
    const Row rows[] = {
        {"derived and base pointer", D::Bind<&Speaker::Speak>(&one), D::Bind<&Speaker::Speak>(base), true},
        {"derived and interface pointer", D::Bind<&Heard::Hear>(&one), D::Bind<&Heard::Hear>(heard), true},
        {"method named through the derived class", D::Bind<&Listener::Speak>(&one),
         D::Bind<&Speaker::Speak>(base), true},
        {"plain class through a second base", D::Bind<&Plain::Hit>(&plain),
         D::Bind<&Plain::Hit>(static_cast<Plain*>(&plain)), true},
        {"another object", D::Bind<&Speaker::Speak>(&one), D::Bind<&Speaker::Speak>(&two), false},
        {"another method", D::Bind<&Speaker::Speak>(&one), D::Bind<&Speaker::Shout>(base), false},
        {"interface and base method", D::Bind<&Heard::Hear>(heard), D::Bind<&Speaker::Speak>(base), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row is checked through equality and again through an event. When the bindings
        // differ, Remove returns false and the added handler stays, so Empty is false as well.
        EXPECT_EQ(row.added == row.removed, row.same);
        Event<> e;
        e.Add(row.added);
        EXPECT_EQ(e.Contains(row.removed), row.same);
        EXPECT_EQ(e.Remove(row.removed), row.same);
        EXPECT_EQ(e.Empty(), row.same);
    }
}

TEST(Delegate, ABindingThroughAnInterfaceCallsTheOverride) {
    std::vector<std::string> log;
    Listener listener;
    listener.log = &log;
    Heard* heard = &listener;
    Delegate<void()>::Bind<&Heard::Hear>(heard)();
    Delegate<void()>::Bind<&Speaker::Speak> (&listener)();
    EXPECT_EQ(log, (std::vector<std::string>{"hear", "speak"}));
    // The binding was made from the Heard pointer, yet the reported target compares equal to the
    // Listener.
    EXPECT_EQ(Delegate<void()>::Bind<&Heard::Hear>(heard).TargetObject(), &listener);
}

TEST(Delegate, BindingANullObjectGivesTheNullDelegate) {
    Listener* none = nullptr;
    // A null object yields an empty delegate, not a binding that would fail when called.
    EXPECT_FALSE(Delegate<void()>::Bind<&Speaker::Speak>(none));
}

// Counts warnings that contain both the method's name and the phrase about a destroyed target, so
// unrelated warnings do not count.
size_t SkipLines(const LogCapture& log, std::string_view method) {
    size_t count = 0;
    for (const std::string& line : log.Lines(LogLevel::Warning))
        if (line.find(method) != std::string::npos && line.find("target was destroyed") != std::string::npos)
            ++count;
    return count;
}

TEST(Event, ARaiseSkipsAHandlerWhoseTargetDiedAndSaysSoOnce) {
    LogCapture capture;
    std::vector<std::string> log;
    // Allocated by hand because it has to die while the event and `staying` live on.
    auto* dying = new Listener;
    Listener staying;
    dying->log = staying.log = &log;
    Event<> e;
    e.Add(Delegate<void()>::Bind<&Heard::Hear>(static_cast<Heard*>(dying)));  // found through the interface
    e.Add(Delegate<void()>::Bind<&Speaker::Shout>(dying));
    e.Add(Delegate<void()>::Bind<&Speaker::Speak>(&staying));
    delete dying;
    e.Invoke();
    // The second raise meets the same dead entries again, which shows that the warning is not
    // repeated.
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"speak", "speak"}));
    // Diagnostic builds say it once per handler; others say nothing.
#if TUMBLE_DELEGATE_DIAGNOSTICS
    const size_t once = 1;
#else
    const size_t once = 0;
#endif
    EXPECT_EQ(SkipLines(capture, "Heard::Hear"), once);
    EXPECT_EQ(SkipLines(capture, "Speaker::Shout"), once);
    // Two dead handlers give at most one line each, and no other line may have been logged.
    EXPECT_EQ(capture.Lines().size(), 2 * once);
    // The next change drops the dead entries.
    e.Add(Delegate<void()>::Bind<&Speaker::Shout>(&staying));
    // Three entries, less two dead ones, plus the new one, make 2.
    EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, AnObjectDestroyedByAHandlerIsNotCalledFromTheRunningRaise) {
    std::vector<std::string> log;
    auto* victim = new Listener;
    Listener killer;
    victim->log = killer.log = &log;
    Event<> e;
    // The victim dies after the raise has begun, with two of its handlers still to come. Both are
    // skipped, including the one bound through the interface, and the raise goes on to the
    // killer's handler.
    e.Add([&] {
        log.push_back("kill");
        delete victim;
    });
    e.Add(Delegate<void()>::Bind<&Speaker::Speak>(victim));
    e.Add(Delegate<void()>::Bind<&Heard::Hear>(static_cast<Heard*>(victim)));
    e.Add(Delegate<void()>::Bind<&Speaker::Shout>(&killer));
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"kill", "shout"}));
}

TEST(Event, AHandlerMayDestroyTheEventItRuns) {
    std::vector<std::string> log;
    auto* owner = new Event<int>;
    // The raise goes on with the list it started with, although the Event that owned the list is
    // gone, so the second handler still receives 3.
    owner->Add([&](int v) {
        log.push_back("first " + std::to_string(v));
        delete owner;
    });
    owner->Add([&](int v) { log.push_back("second " + std::to_string(v)); });
    owner->Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first 3", "second 3"}));
}

TEST(Event, ANestedRaiseSeesChangesTheOuterOneDoesNot) {
    std::vector<std::string> log;
    Event<int> e;
    Delegate<void(int)> late([&](int depth) { log.push_back("late " + std::to_string(depth)); });
    Delegate<void(int)> first([&](int depth) {
        log.push_back("first " + std::to_string(depth));
        // Only the outer call adds and raises; without this test the handler would call itself
        // without end. The inner raise starts after the addition and runs late with depth 1, while
        // the outer one finishes without it.
        if (depth == 0) {
            e.Add(late);
            e.Invoke(1);
        }
    });
    e.Add(first);
    e.Invoke(0);
    EXPECT_EQ(log, (std::vector<std::string>{"first 0", "first 1", "late 1"}));
}

TEST(Delegate, CopiesOfAWrappedCallableShareItUntilTheLastGoes) {
    auto counter = std::make_shared<int>(0);
    std::weak_ptr<int> watch = counter;
    {
        Delegate<void()> first([counter] { ++*counter; });
        // Leaves the callable's captured pointer as the sole owner of the integer, so `watch`
        // expires exactly when the wrapped callable is destroyed.
        counter.reset();
        Delegate<void()> copy = first;
        Delegate<void()> moved = std::move(first);
        // Moving empties the source, so two delegates share the callable here, not three.
        EXPECT_FALSE(first);
        EXPECT_EQ(copy, moved);
        copy();
        moved();
        EXPECT_EQ(*watch.lock(), 2);
        // Drops one of the two holders; `moved` keeps the callable alive until the block ends.
        copy = nullptr;
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace tumble
