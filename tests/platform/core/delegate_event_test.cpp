#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/event.h"

namespace tumble {
namespace {

struct Counter {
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
    EXPECT_TRUE(e.Remove(Delegate<void()>::Bind<&Counter::Hit>(&a)));
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));  // the last "a" went, the first stays
    EXPECT_FALSE(e.Remove(Delegate<void()>::Bind<&Counter::Other>(&a)));
    EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, RaiseUsesTheListAsItWasWhenTheRaiseBegan) {
    std::vector<std::string> log;
    Event<> e;
    Delegate<void()> late([&] { log.push_back("late"); });
    Delegate<void()> second([&] { log.push_back("second"); });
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

TEST(Event, HandlerFailureEndsTheRaiseAndPropagates) {
    std::vector<std::string> log;
    Event<int> e;
    e.Add([&](int v) { log.push_back("a" + std::to_string(v)); });
    e.Add([](int) { throw std::runtime_error("boom"); });
    e.Add([&](int v) { log.push_back("c" + std::to_string(v)); });
    EXPECT_THROW(e.Invoke(7), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a7"}));
}

TEST(Event, CopyTakesTheCurrentHandlersAndStaysIndependent) {
    int a = 0, b = 0;
    Event<> source;
    source.Add([&] { ++a; });
    Event<> copy = source;
    source.Add([&] { ++b; });
    copy.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace tumble
