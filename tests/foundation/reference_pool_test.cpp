/*
 * Pins the observable rules of ReferencePool, which lends out IReference objects by class and
 * takes them back for reuse. Acquire hands out the oldest idle instance or makes one, and Releace
 * clears it and queues it again in the container of its own class. The cases follow that path
 * through two counters: AcquireCount tells how many instances are out, ReleaceCount how many wait
 * idle. Small registered classes stand for an accepted class and for the kinds of class the pool
 * refuses. The last case runs the same path from several threads at once.
 */
#include "foundation/reference_pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/content/registration.h"

namespace tumble {

// Pooled test classes; their names are registered, so they carry a prefix no game class uses.
class PoolTestArgs : public IReference {
public:
    // Resets the payload but leaves the counter running, so a case can tell how often the pool
    // cleared an instance as well as that it did.
    void Clear() override {
        ++clears;
        value = 0;
    }
    // Zero in a new or cleared instance, so a non-zero value after Acquire means that somebody
    // else is still using the object.
    int32_t value = 0;
    int32_t clears = 0;
};

// A second acceptable class, needed where two containers must be kept apart or mixed up on
// purpose.
class PoolTestOtherArgs : public IReference {
public:
    void Clear() override {}
};

// Use stays pure, so no instance can be made even though the base is declared properly.
class PoolTestAbstract : public IReference {
public:
    virtual void Use() = 0;
};

// The int32_t constructor suppresses the implicit default one, and the pool has no argument to
// pass when it makes an instance.
class PoolTestNoDefault : public IReference {
public:
    explicit PoolTestNoDefault(int32_t) {}
    void Clear() override {}
};

// Derives from IReference in C++ but does not declare it, so the pool refuses it.
class PoolTestUndeclared : public IReference {
public:
    void Clear() override {}
};

// Can be default-constructed but has no link to IReference, so it passes the first check of the
// pool and fails the second.
struct PoolTestPlain {
    int32_t value = 0;
};

// The pool goes by this declared base and not by C++ inheritance: PoolTestUndeclared differs from
// the accepted classes in lacking this line.
TUMBLE_REGISTER(PoolTestArgs) {
    t.Base<IReference>();
}
TUMBLE_REGISTER(PoolTestOtherArgs) {
    t.Base<IReference>();
}
TUMBLE_REGISTER(PoolTestAbstract) {
    t.Base<IReference>();
}
TUMBLE_REGISTER(PoolTestNoDefault) {
    t.Base<IReference>();
}
TUMBLE_REGISTER(PoolTestUndeclared) {}
TUMBLE_REGISTER(PoolTestPlain) {}

namespace {

// The pool is process-wide: every case runs in its own process, so containers never leak between cases.

ReferenceContainer& ArgsContainer() {
    // Asking for a container is enough to make one, so the cases that expect
    // referenceContainerDict to be empty must not call this helper.
    return ReferencePool::GetReferenceContainer(&TypeRegistry::Of<PoolTestArgs>());
}

TEST(ReferencePool, ReleasedInstanceComesBackClearedOnce) {
    PoolTestArgs* first = ReferencePool::Acquire<PoolTestArgs>();
    first->value = 42;
    EXPECT_EQ(ArgsContainer().AcquireCount(), 1);
    // The pool keeps the released object alive in its queue, which is why the checks below may
    // still read through first.
    ReferencePool::Releace(first);
    EXPECT_EQ(first->clears, 1);
    EXPECT_EQ(first->value, 0);
    EXPECT_EQ(ArgsContainer().AcquireCount(), 0);
    EXPECT_EQ(ArgsContainer().ReleaceCount(), 1);

    PoolTestArgs* second = ReferencePool::Acquire<PoolTestArgs>();
    EXPECT_EQ(second, first);
    // Still 1: clearing belongs to Releace, and Acquire does not repeat it.
    EXPECT_EQ(second->clears, 1);
    EXPECT_EQ(ArgsContainer().ReleaceCount(), 0);
}

TEST(ReferencePool, AcquireByTypeMakesTheClassAndSharesItsContainer) {
    IReference* made = ReferencePool::Acquire(&TypeRegistry::Of<PoolTestArgs>());
    ASSERT_NE(dynamic_cast<PoolTestArgs*>(made), nullptr);
    ReferencePool::Releace(made);
    // Released through the Type route and acquired through the template route: getting the same
    // address back shows that both use one queue.
    EXPECT_EQ(ReferencePool::Acquire<PoolTestArgs>(), made);
    EXPECT_EQ(&ArgsContainer(), &ReferencePool::GetReferenceContainer(&TypeRegistry::Of<PoolTestArgs>()));
    EXPECT_EQ(ArgsContainer().ReferenceType(), &TypeRegistry::Of<PoolTestArgs>());
    EXPECT_EQ(ReferencePool::referenceContainerDict.size(), 1u);
}

TEST(ReferencePool, IdleInstancesComeBackOldestFirst) {
    PoolTestArgs* a = ReferencePool::Acquire<PoolTestArgs>();
    PoolTestArgs* b = ReferencePool::Acquire<PoolTestArgs>();
    EXPECT_NE(a, b);
    // Released in the opposite order to acquisition, so the expected b, a can come only from the
    // order of release. A stack would give a first.
    ReferencePool::Releace(b);
    ReferencePool::Releace(a);
    EXPECT_EQ(ReferencePool::Acquire<PoolTestArgs>(), b);
    EXPECT_EQ(ReferencePool::Acquire<PoolTestArgs>(), a);
    EXPECT_EQ(ArgsContainer().AcquireCount(), 2);
}

// The count goes 1, 0, -1 because it drops on both releases, while the queue holds the instance
// once. Were it queued twice, two later callers would share one object.
TEST(ReferencePool, ReleasingTwiceQueuesOnceButCountsTwice) {
    PoolTestArgs* args = ReferencePool::Acquire<PoolTestArgs>();
    ReferencePool::Releace(args);
    ReferencePool::Releace(args);
    EXPECT_EQ(args->clears, 2);
    EXPECT_EQ(ArgsContainer().ReleaceCount(), 1);
    EXPECT_EQ(ArgsContainer().AcquireCount(), -1);
}

// The object lives on the stack, so queueing it would let the pool hand out a dead object later.
// It was not acquired either, hence 0 - 1 = -1.
TEST(ReferencePool, ForeignInstanceIsClearedAndCountedButNotQueued) {
    PoolTestArgs foreign;
    foreign.value = 9;
    ReferencePool::Releace(&foreign);
    EXPECT_EQ(foreign.clears, 1);
    EXPECT_EQ(foreign.value, 0);
    EXPECT_EQ(ArgsContainer().AcquireCount(), -1);
    EXPECT_EQ(ArgsContainer().ReleaceCount(), 0);
    EXPECT_NE(ReferencePool::Acquire<PoolTestArgs>(), &foreign);
}

// The steps build on each other, so their order matters: idle runs 0, 0, 3, 4, 3, 3, 3, 0, 2, 0,
// 1, 0. Zero and negative counts change nothing, and removing more than are idle stops at zero.
// One instance stays out all along, which holds AcquireCount at 1.
TEST(ReferencePool, AddRemoveAndClearChangeOnlyTheIdleInstances) {
    struct Step {
        const char* what;
        std::function<void()> run;
        int32_t idle;
    };
    const Type args = &TypeRegistry::Of<PoolTestArgs>();
    PoolTestArgs* held = ReferencePool::Acquire<PoolTestArgs>();
    const std::vector<Step> steps = {
        {"Add(0)", [&] { ReferencePool::Add(args, 0); }, 0},
        {"Add(-3)", [&] { ReferencePool::Add<PoolTestArgs>(-3); }, 0},
        {"Add(3)", [&] { ReferencePool::Add(args, 3); }, 3},
        {"Add<T>(1)", [&] { ReferencePool::Add<PoolTestArgs>(1); }, 4},
        {"Remove(1)", [&] { ReferencePool::Remove(args, 1); }, 3},
        {"Remove<T>(0)", [&] { ReferencePool::Remove<PoolTestArgs>(0); }, 3},
        {"Remove(-1)", [&] { ReferencePool::Remove(args, -1); }, 3},
        {"Clear(Type)", [&] { ReferencePool::Clear(args); }, 0},
        {"Add(2)", [&] { ReferencePool::Add(args, 2); }, 2},
        {"Remove(5) with two idle", [&] { ReferencePool::Remove<PoolTestArgs>(5); }, 0},
        {"Add(1)", [&] { ReferencePool::Add(args, 1); }, 1},
        {"Clear<T>()", [] { ReferencePool::Clear<PoolTestArgs>(); }, 0},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(ArgsContainer().ReleaceCount(), step.idle) << step.what;
        EXPECT_EQ(ArgsContainer().AcquireCount(), 1) << step.what;
    }
    // The handed-out instance was never dropped.
    held->value = 5;
    // The last step left no idle instance, so the next Acquire can return held only if this
    // release queued it.
    ReferencePool::Releace(held);
    EXPECT_EQ(ReferencePool::Acquire<PoolTestArgs>(), held);
}

TEST(ReferencePool, RemoveDropsTheOldestIdleInstances) {
    PoolTestArgs* a = ReferencePool::Acquire<PoolTestArgs>();
    PoolTestArgs* b = ReferencePool::Acquire<PoolTestArgs>();
    PoolTestArgs* c = ReferencePool::Acquire<PoolTestArgs>();
    for (PoolTestArgs* args : {a, b, c})
        ReferencePool::Releace(args);
    // The queue is a, b, c; dropping two from the front leaves c. Neither a nor b may be used
    // after this.
    ReferencePool::Remove<PoolTestArgs>(2);
    EXPECT_EQ(ArgsContainer().ReleaceCount(), 1);
    EXPECT_EQ(ReferencePool::Acquire<PoolTestArgs>(), c);
}

TEST(ReferencePool, RefusedClassesFailWithTheGameTextBeforeAnyContainerIsMade) {
    struct Case {
        const char* what;
        Type type;
        std::string text;
    };
    // int32_t breaks both rules and gets the non-abstract text, so that check runs before the one
    // for IReference.
    const std::vector<Case> cases = {
        {"none", nullptr, "类型为空"},
        {"abstract", &TypeRegistry::Of<PoolTestAbstract>(), "类型:-PoolTestAbstract应为一个非抽象类"},
        {"not a class", &TypeRegistry::Of<int32_t>(), "类型:-int应为一个非抽象类"},
        {"no argument-less constructor", &TypeRegistry::Of<PoolTestNoDefault>(),
         "类型:-PoolTestNoDefault应为一个非抽象类"},
        {"plain class", &TypeRegistry::Of<PoolTestPlain>(),
         "引用类型:-PoolTestPlain 不是一个继承IReference的类"},
        {"undeclared base", &TypeRegistry::Of<PoolTestUndeclared>(),
         "引用类型:-PoolTestUndeclared 不是一个继承IReference的类"},
    };
    for (const Case& c : cases) {
        const std::vector<std::pair<const char*, std::function<void()>>> operations = {
            {"CheckReferenceType", [&] { ReferencePool::CheckReferenceType(c.type); }},
            {"Acquire", [&] { ReferencePool::Acquire(c.type); }},
            {"Add", [&] { ReferencePool::Add(c.type, 1); }},
            {"Remove", [&] { ReferencePool::Remove(c.type, 1); }},
            {"Clear", [&] { ReferencePool::Clear(c.type); }},
        };
        for (const auto& [name, run] : operations) {
            SCOPED_TRACE(std::string(c.what) + " / " + name);
            try {
                run();
                ADD_FAILURE() << "no error";
            } catch (const GameError& e) {
                EXPECT_EQ(e.what(), c.text);
            }
        }
    }
    // A refusal must come before the container lookup, or a failed call would leave an empty
    // container behind.
    EXPECT_TRUE(ReferencePool::referenceContainerDict.empty());
}

// Releace receives a plain IReference pointer, yet the error names PoolTestUndeclared: the check
// uses the runtime class of the object.
TEST(ReferencePool, ReleaseChecksTheInstancesOwnClass) {
    PoolTestUndeclared undeclared;
    struct Case {
        const char* what;
        IReference* reference;
        std::string text;
    };
    const Case cases[] = {
        {"null", nullptr, "类型为空"},
        {"undeclared", &undeclared, "引用类型:-PoolTestUndeclared 不是一个继承IReference的类"},
    };
    for (const Case& c : cases) {
        try {
            ReferencePool::Releace(c.reference);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const GameError& e) {
            EXPECT_EQ(e.what(), c.text) << c.what;
        }
    }
    EXPECT_TRUE(ReferencePool::referenceContainerDict.empty());
}

TEST(ReferencePool, GetReferenceContainerRefusesOnlyAMissingClass) {
    try {
        ReferencePool::GetReferenceContainer(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "类型为空");
    }
    // A container for a refused class can be had, but it cannot make anything.
    ReferenceContainer& plain = ReferencePool::GetReferenceContainer(&TypeRegistry::Of<PoolTestPlain>());
    EXPECT_EQ(plain.ReferenceType(), &TypeRegistry::Of<PoolTestPlain>());
    try {
        plain.Acquire();
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "引用类型:-PoolTestPlain 不是一个继承IReference的类");
    }
    // The failed Acquire must leave the counters alone, or the container would report an instance
    // out that nobody holds.
    EXPECT_EQ(plain.AcquireCount(), 0);
    EXPECT_EQ(plain.ReleaceCount(), 0);
}

TEST(ReferencePool, ContainerAcquireOfAnotherClassFailsAndHandsOutNothing) {
    // One idle instance is put in first, so a mismatch noticed only after taking it from the queue
    // would show as an idle count of 0.
    ReferencePool::Add<PoolTestArgs>(1);
    try {
        ArgsContainer().Acquire<PoolTestOtherArgs>();
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "当前类型:-PoolTestOtherArgs 和引用池类型:-PoolTestArgs 不一致");
    }
    EXPECT_EQ(ArgsContainer().AcquireCount(), 0);
    EXPECT_EQ(ArgsContainer().ReleaceCount(), 1);
}

TEST(ReferencePool, ClassesHaveSeparateContainers) {
    PoolTestArgs* args = ReferencePool::Acquire<PoolTestArgs>();
    PoolTestOtherArgs* other = ReferencePool::Acquire<PoolTestOtherArgs>();
    ReferencePool::Releace(other);
    EXPECT_EQ(ArgsContainer().AcquireCount(), 1);
    EXPECT_EQ(ArgsContainer().ReleaceCount(), 0);
    ReferenceContainer& others = ReferencePool::GetReferenceContainer(&TypeRegistry::Of<PoolTestOtherArgs>());
    EXPECT_EQ(others.AcquireCount(), 0);
    EXPECT_EQ(others.ReleaceCount(), 1);
    EXPECT_NE(static_cast<void*>(args), static_cast<void*>(other));
}

TEST(ReferencePool, ThreadsSharingAClassNeverGetTheSameInstanceAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    // Each thread writes its own element, and the vectors are sized before the threads start, so
    // the bookkeeping needs no lock.
    std::vector<std::set<PoolTestArgs*>> seen(kThreads);
    std::vector<int> overlaps(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen, &overlaps] {
            for (int round = 0; round < kRounds; ++round) {
                PoolTestArgs* args = ReferencePool::Acquire<PoolTestArgs>();
                // An instance handed to two threads at once would see the other thread's mark.
                if (args->value != 0) ++overlaps[t];
                // The mark is t + 1 because thread 0 would otherwise write 0, which looks the same
                // as a cleared instance.
                args->value = t + 1;
                seen[t].insert(args);
                ReferencePool::Releace(args);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(overlaps[t], 0) << "thread " << t;
    // Everything is back after the joins, so the idle count equals the number of distinct
    // instances seen. A thread holds one at a time, so four threads need at most four.
    std::set<PoolTestArgs*> all;
    for (const auto& s : seen)
        all.insert(s.begin(), s.end());
    EXPECT_EQ(ArgsContainer().AcquireCount(), 0);
    EXPECT_EQ(ArgsContainer().ReleaceCount(), static_cast<int32_t>(all.size()));
    EXPECT_LE(all.size(), static_cast<size_t>(kThreads));
}

}  // namespace
}  // namespace tumble
