/*
 * Pins down the two ways of driving a TimerNotifier. Tick() compares the game clock with
 * targetTime, while Tick(delta) adds the delta to startTime and compares that sum, so it can fire
 * without the clock moving. Both then run OnTimerDone, where the timer's own handler goes first
 * and either disarms a one-shot or restarts a repeating timer from the current time. DestoryTimer
 * is raised for a spent one-shot on the delta path. The tests advance the clock with Frame() and
 * poll by hand, since no manager is involved.
 */
#include "foundation/timer_notifier.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// Quarter-second frames keep every sum of deltas exact in binary floating point.
constexpr float kFrame = 0.25f;

class TimerNotifierTest : public testing::EngineFixture {
protected:
    TimerNotifierTest() : EngineFixture({}, kFrame) {}

    // Runs `frames` frames, polling the timer with the owner's Tick() after each; returns the game times at
    // which it fired.
    std::vector<float> PollFrames(TimerNotifier& timer, int32_t frames) {
        std::vector<float> fired;
        // Kept in a named delegate because Remove below needs the same value that was added.
        const Delegate<void()> record = [&fired] { fired.push_back(Time::time()); };
        timer.OnTimerDone.Add(record);
        for (int32_t i = 0; i < frames; ++i) {
            Frame();
            timer.Tick();
        }
        // The delegate refers to the local `fired`, so leaving it on the timer would let a later
        // firing write to a dead vector.
        timer.OnTimerDone.Remove(record);
        return fired;
    }
};

TEST_F(TimerNotifierTest, StartsArmedAtNowPlusDuration) {
    Frames(2);
    TimerNotifier timer(1.5f, true);
    // Two frames of 0.25 s put the clock at 0.5, and 0.5 + 1.5 gives the target of 2.0.
    EXPECT_EQ(timer.startTime, 0.5f);
    EXPECT_EQ(timer.targetTime, 2.0f);
    EXPECT_TRUE(timer.repeat);
    EXPECT_TRUE(timer.canTriggerEvent);
    EXPECT_FALSE(TimerNotifier(1).repeat);
}

TEST_F(TimerNotifierTest, OneShotFiresOnceWhenGameTimeReachesTheTarget) {
    TimerNotifier timer(1.0f);
    // The fourth poll is at 1.0 s and fires; the four polls after it find the timer disarmed.
    EXPECT_EQ(PollFrames(timer, 8), std::vector<float>{1.0f});
    EXPECT_FALSE(timer.canTriggerEvent);
}

TEST_F(TimerNotifierTest, ZeroSecondOneShotFiresOnFirstPollAndNeverAgain) {
    struct Case {
        const char* path;
        void (*poll)(TimerNotifier&);
    };
    const Case cases[] = {
        {"owner", [](TimerNotifier& t) { t.Tick(); }},
        {"manager", [](TimerNotifier& t) { t.Tick(kFrame); }},
    };
    for (const Case& c : cases) {
        TimerNotifier timer(0.0f);
        int32_t fired = 0;
        timer.OnTimerDone.Add([&fired] { ++fired; });
        // No frame runs between polls. The target equals the start, so the first poll is already
        // due on either path, and disarming is what keeps the next two silent.
        for (int32_t i = 0; i < 3; ++i) {
            c.poll(timer);
            EXPECT_EQ(fired, 1) << c.path << " poll " << i;
        }
    }
}

TEST_F(TimerNotifierTest, RepeatingTimerPolledEveryFrameFiresOncePerPeriod) {
    TimerNotifier timer(1.0f, true);
    EXPECT_EQ(PollFrames(timer, 12), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(timer.canTriggerEvent);
}

TEST_F(TimerNotifierTest, LatePollShiftsTheNextPeriodOfARepeatingTimer) {
    TimerNotifier timer(1.0f, true);
    Frames(6);  // 1.5 s: half a second late
    int32_t fired = 0;
    timer.OnTimerDone.Add([&fired] { ++fired; });
    timer.Tick();
    EXPECT_EQ(fired, 1);
    // The new period counts from the late poll, 1.5 + 1.0 = 2.5, and not from the missed target,
    // which would give 2.0.
    EXPECT_EQ(timer.targetTime, 2.5f);
    Frames(3);  // 2.25 s
    timer.Tick();
    EXPECT_EQ(fired, 1);
    Frame();  // 2.5 s
    timer.Tick();
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerNotifierTest, OwnHandlerRunsBeforeTheOwnersInTheSameFiring) {
    TimerNotifier once(0.5f);
    TimerNotifier periodic(0.5f, true);
    // Both variables start with values the checks reject, so a handler that never ran would fail
    // the test too.
    bool onceArmedInHandler = true;
    float periodicTargetInHandler = 0;
    once.OnTimerDone.Add([&] { onceArmedInHandler = once.canTriggerEvent; });
    periodic.OnTimerDone.Add([&] { periodicTargetInHandler = periodic.targetTime; });
    Frames(2);
    once.Tick();
    periodic.Tick();
    EXPECT_FALSE(onceArmedInHandler);
    // The timer's own handler has already moved the target from 0.5 to 0.5 + 0.5 = 1.0 when this
    // one reads it.
    EXPECT_EQ(periodicTargetInHandler, 1.0f);
}

TEST_F(TimerNotifierTest, StopBeforeTheTargetMeansNeverAndSetTimesDoesNotRearm) {
    for (bool repeat : {false, true}) {
        TimerNotifier timer(1.0f, repeat);
        timer.Stop();
        // Moves the target closer but leaves canTriggerEvent false, so neither the polls nor the
        // large delta below can fire it.
        timer.SetTimes(0.5f);
        EXPECT_TRUE(PollFrames(timer, 8).empty()) << "repeat " << repeat;
        timer.Tick(10.0f);
        EXPECT_FALSE(timer.canTriggerEvent);
    }
}

TEST_F(TimerNotifierTest, SetTimesRestartsFromNow) {
    TimerNotifier timer(1.0f);
    Frames(2);
    timer.SetTimes(1.0f);
    EXPECT_EQ(timer.startTime, 0.5f);
    EXPECT_EQ(timer.targetTime, 1.5f);
    // Six more frames run from 0.5 to 2.0 s. The original target of 1.0 passes without a firing,
    // and the new one is met at 1.5.
    EXPECT_EQ(PollFrames(timer, 6), std::vector<float>{1.5f});
}

TEST_F(TimerNotifierTest, ManagerPathCountsTheDeltasItIsGivenNotTheClock) {
    TimerNotifier timer(1.0f);
    std::vector<TimerNotifier*> destroyed;
    int32_t fired = 0;
    timer.OnTimerDone.Add([&fired] { ++fired; });
    timer.DestoryTimer.Add([&destroyed](TimerNotifier* t) { destroyed.push_back(t); });
    timer.Tick(0.5f);
    EXPECT_EQ(fired, 0);
    // On this path startTime works as the running sum: 0 + 0.5 is below the target of 1.0, and the
    // next delta reaches it.
    EXPECT_EQ(timer.startTime, 0.5f);
    timer.Tick(0.5f);  // no frame has run: game time is still 0
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(destroyed, std::vector<TimerNotifier*>{&timer});
    // Spent, it still counts the deltas but neither fires nor asks to be destroyed again.
    timer.Tick(0.5f);
    EXPECT_EQ(timer.startTime, 1.5f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(destroyed.size(), 1u);
}

TEST_F(TimerNotifierTest, RepeatingTimerOnTheManagerPathRestartsFromTheClockAndStays) {
    Frames(4);  // 1 s
    TimerNotifier timer(0.5f, true);
    bool destroyRaised = false;
    timer.DestoryTimer.Add([&destroyRaised](TimerNotifier*) { destroyRaised = true; });
    timer.Tick(0.5f);
    EXPECT_FALSE(destroyRaised);
    EXPECT_TRUE(timer.canTriggerEvent);
    // The delta lifted startTime to 1.5, which met the target. The restart then set it back to the
    // clock, still at 1.0, with the target again at 1.5.
    EXPECT_EQ(timer.startTime, 1.0f);
    EXPECT_EQ(timer.targetTime, 1.5f);
}

TEST_F(TimerNotifierTest, TimerMadeAtTimeScaleZeroWaitsForScaledTime) {
    Time::SetTimeScale(0);
    TimerNotifier owned(0.5f);
    TimerNotifier managed(0.5f);
    int32_t ownedFired = 0, managedFired = 0;
    owned.OnTimerDone.Add([&] { ++ownedFired; });
    managed.OnTimerDone.Add([&] { ++managedFired; });
    for (int32_t i = 0; i < 10; ++i) {
        Frame();
        owned.Tick();
        // At time scale 0 the delta is 0, so this path stands still just as the clock path does.
        managed.Tick(Time::deltaTime());
    }
    EXPECT_EQ(ownedFired + managedFired, 0);
    Time::SetTimeScale(1);
    // One scaled frame brings both timers to 0.25 of 0.5 s, still short; the second frame makes
    // them due together.
    Frame();
    owned.Tick();
    managed.Tick(Time::deltaTime());
    EXPECT_EQ(ownedFired + managedFired, 0);
    Frame();
    owned.Tick();
    managed.Tick(Time::deltaTime());
    EXPECT_EQ(ownedFired, 1);
    EXPECT_EQ(managedFired, 1);
}

}  // namespace
}  // namespace tumble
