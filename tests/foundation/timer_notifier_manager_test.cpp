#include "foundation/timer_notifier_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/type_info.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// Quarter-second frames keep every sum of deltas exact in binary floating point.
constexpr float kFrame = 0.25f;

class TimerNotifierManagerTest : public testing::EngineFixture {
protected:
    TimerNotifierManagerTest() : EngineFixture({}, kFrame) {}

    std::shared_ptr<TimerNotifier> Create(const std::string& name, float duration, bool repeat = false) {
        auto timer = manager->CreateTimerNotifier(duration, repeat);
        timer->OnTimerDone.Add(
            [this, name] { fired.push_back(name + "@" + std::to_string(Time::frameCount())); });
        return timer;
    }
    std::vector<TimerNotifier*> Listed() const {
        std::vector<TimerNotifier*> listed;
        for (const auto& timer : manager->timerList)
            listed.push_back(timer.get());
        return listed;
    }

    TimerNotifierManager* manager = TimerNotifierManager::Instance();
    std::vector<std::string> fired;
};

TEST_F(TimerNotifierManagerTest, IsASceneSingletonFoundByName) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(TimerNotifierManager::Instance(), manager);
    const TypeInfo* type = TypeRegistry::Find("TimerNotifierManager");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsSubclassOf(TypeRegistry::Of<Component>()));
    EXPECT_EQ(&manager->GetType(), type);
}

TEST_F(TimerNotifierManagerTest, OneShotFiresWhenTheFrameDeltasReachItsDurationThenIsForgotten) {
    std::weak_ptr<TimerNotifier> watched = Create("once", 1.0f);
    EXPECT_EQ(manager->timerList.size(), 1u);
    Frames(3);
    EXPECT_TRUE(fired.empty());
    Frames(3);
    EXPECT_EQ(fired, std::vector<std::string>{"once@4"});
    EXPECT_TRUE(manager->timerList.empty());
    EXPECT_TRUE(watched.expired());  // the caller dropped its reference, so the timer is gone
}

TEST_F(TimerNotifierManagerTest, RepeatingTimerStaysAndFiresEveryPeriod) {
    auto timer = Create("tick", 0.5f, true);
    Frames(6);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick@2", "tick@4", "tick@6"}));
    EXPECT_EQ(Listed(), std::vector<TimerNotifier*>{timer.get()});
}

TEST_F(TimerNotifierManagerTest, StoppedTimerStaysListedAndKeepsCountingWithoutFiring) {
    auto timer = Create("stopped", 0.5f);
    Frame();
    timer->Stop();
    Frames(7);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(Listed(), std::vector<TimerNotifier*>{timer.get()});
    EXPECT_EQ(timer->startTime, 2.0f);
}

TEST_F(TimerNotifierManagerTest, TimersDueInOneFrameFireInListOrderAndOthersAreTickedOnce) {
    Create("a", 0.5f);
    Create("b", 0.5f);
    auto later = Create("c", 1.0f);
    Frames(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@2", "b@2"}));
    EXPECT_EQ(Listed(), std::vector<TimerNotifier*>{later.get()});
    EXPECT_EQ(later->startTime, 0.5f);  // once per frame, though the timers before it left mid-pass
}

TEST_F(TimerNotifierManagerTest, PassTicksExactlyTheTimersListedWhenItBegan) {
    auto first = Create("first", 0.25f);
    auto removed = Create("removed", 5.0f);
    std::shared_ptr<TimerNotifier> added;
    first->OnTimerDone.Add([&] {
        manager->RemoveTimerNotifier(removed.get());
        added = manager->CreateTimerNotifier(5.0f, false);
    });
    first.reset();  // only the list holds it now; it fires, is removed, and must survive its own tick
    Frame();

    EXPECT_EQ(fired, std::vector<std::string>{"first@1"});
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Listed(), std::vector<TimerNotifier*>{added.get()});
    EXPECT_EQ(added->startTime, 0.25f);    // made during the pass at 0.25 s, not ticked by it
    EXPECT_EQ(removed->startTime, 0.25f);  // removed before its turn, still ticked by this pass
    Frame();
    EXPECT_EQ(added->startTime, 0.5f);
}

TEST_F(TimerNotifierManagerTest, TimeScaleZeroHoldsTimers) {
    auto timer = Create("held", 0.5f);
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(timer->startTime, 0.0f);
    EXPECT_TRUE(fired.empty());
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(fired, std::vector<std::string>{"held@12"});
}

TEST_F(TimerNotifierManagerTest, RemovingNullOrAStrangerChangesNothing) {
    auto listed = Create("listed", 1.0f);
    TimerNotifier stranger(1.0f);
    manager->RemoveTimerNotifier(nullptr);
    manager->RemoveTimerNotifier(&stranger);
    EXPECT_EQ(Listed(), std::vector<TimerNotifier*>{listed.get()});
    manager->RemoveTimerNotifier(listed.get());
    EXPECT_TRUE(manager->timerList.empty());
}

TEST_F(TimerNotifierManagerTest, TimerHeldPastItsManagerNoLongerCallsIt) {
    auto timer = Create("orphan", 0.5f);
    DestroyImmediate(&manager->Node());
    EXPECT_TRUE(timer->DestoryTimer.Empty());
    timer->Tick(1.0f);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(timer->canTriggerEvent);
}

// A timer's handler may destroy the manager at once (its node, its list and its pass with it): the pass
// stops there, and the timer that fired, held only by the manager, finishes its own firing first.
TEST_F(TimerNotifierManagerTest, AHandlerThatDestroysTheManagerEndsThePassThere) {
    auto bomb = Create("bomb", 0.25f);
    auto later = Create("later", 0.25f);
    bomb->OnTimerDone.Add([this] { DestroyImmediate(&manager->Node()); });
    bomb.reset();  // only the list holds it now
    const Ref<TimerNotifierManager> alive(manager);
    Frame();
    EXPECT_FALSE(alive);
    EXPECT_EQ(fired, std::vector<std::string>{"bomb@1"}) << "the pass ended with its manager";
    EXPECT_EQ(later->startTime, 0.0f);
    EXPECT_TRUE(later->DestoryTimer.Empty());
}

}  // namespace
}  // namespace tumble
