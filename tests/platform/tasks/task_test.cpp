/*
 * Checks when coroutine tasks run, what they wait for and how they end. StartTask runs a task on
 * the spot up to its first real wait; after that the engine's task pass in Frame resumes it once
 * its wait is over. A task is tied to the component that started it and stops when that owner dies
 * or becomes inactive. The coroutines write lines or count steps, and the tests compare these with
 * the frame numbers; a final task count of 0 shows that nothing was left behind.
 */
#include <gtest/gtest.h>

#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "support/recorder.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

class Worker : public Component {
public:
    std::vector<std::string> log;
};

class Tasks : public ::testing::Test {
protected:
    Engine engine;
    // Members are initialised in the order they are declared, so engine has to stay above this
    // line: the node is created in it.
    Worker* worker = SceneNode::Create("worker")->AddComponent<Worker>();
    const float dt = 0.1f;
};

Task Steps(Worker* w) {
    w->log.push_back("start f" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    w->log.push_back("next f" + std::to_string(Time::frameCount()));
    co_await WaitSeconds{0.25f};
    w->log.push_back("waited f" + std::to_string(Time::frameCount()));
}

TEST_F(Tasks, RunsUpToItsFirstWaitAtOnceThenOncePerFrame) {
    worker->StartTask(Steps(worker));  // between frames: the next frame is frame 1
    EXPECT_EQ(worker->log, (Lines{"start f1"}));
    engine.Frame(dt);
    EXPECT_EQ(worker->log, (Lines{"start f1", "next f1"}));
    engine.RunFrames(2, dt);  // the wait began in frame 1 at 0.1 s: 0.25 s have not passed in frame 3
    EXPECT_EQ(worker->log.size(), 2u);
    engine.Frame(dt);
    EXPECT_EQ(worker->log, (Lines{"start f1", "next f1", "waited f4"}));
    EXPECT_EQ(engine.Tasks().Count(), 0u);
}

Task WaitZero(Worker* w) {
    co_await WaitSeconds{0};
    w->log.push_back("after zero");
}

TEST_F(Tasks, AWaitNeverEndsInTheFrameItBegan) {
    Worker* starter = SceneNode::Create("starter")->AddComponent<Worker>();
    testing::Probe* probe = starter->Node().AddComponent<testing::Probe>("p");
    // The probe starts the task from inside a frame, which a call from the test body between
    // frames could not do.
    probe->onFrame = [this](testing::Probe&) {
        if (worker->log.empty() && Time::frameCount() == 2) worker->StartTask(WaitZero(worker));
    };
    engine.RunFrames(2, dt);  // started in frame 2's frame hooks, before its task pass
    EXPECT_TRUE(worker->log.empty());
    // Even a wait of zero seconds has to sit out the task pass of frame 2, so it ends in frame 3.
    engine.Frame(dt);
    EXPECT_EQ(worker->log, (Lines{"after zero"}));
}

Task WaitScaled(Worker* w, float s) {
    co_await WaitSeconds{s};
    w->log.push_back("scaled");
}
Task WaitReal(Worker* w, float s) {
    co_await WaitRealSeconds{s};
    w->log.push_back("real");
}

TEST_F(Tasks, ScaledWaitsStandStillAtTimeScaleZeroRealOnesDoNot) {
    worker->StartTask(WaitScaled(worker, 0.2f));
    worker->StartTask(WaitReal(worker, 0.2f));
    Time::SetTimeScale(0);
    // Ten frames of 0.1 s pass a full second of real time, enough for the 0.2 s real wait, while
    // scaled time does not move.
    engine.RunFrames(10, dt);
    EXPECT_EQ(worker->log, (Lines{"real"}));
    Time::SetTimeScale(1);
    // Two frames of 0.1 s supply the 0.2 s of scaled time that is still owed in full.
    engine.RunFrames(2, dt);
    EXPECT_EQ(worker->log, (Lines{"real", "scaled"}));
}

// Takes the flag by pointer so that the waiting task sees later changes; the flag has to outlive
// the frames in which it is tested.
Task Until(Worker* w, const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    w->log.push_back("flag f" + std::to_string(Time::frameCount()));
}

TEST_F(Tasks, WaitUntilIsTestedAtOnceThenOncePerFrame) {
    bool flag = true;
    worker->StartTask(Until(worker, &flag));
    EXPECT_EQ(worker->log, (Lines{"flag f1"}));  // already true: no wait
    flag = false;
    worker->StartTask(Until(worker, &flag));
    engine.RunFrames(3, dt);
    flag = true;
    engine.Frame(dt);
    EXPECT_EQ(worker->log, (Lines{"flag f1", "flag f4"}));
}

Task Child(Worker* w) {
    w->log.push_back("child starts");
    co_await NextFrame{};
    w->log.push_back("child ends");
}
Task Parent(Worker* w) {
    w->log.push_back("parent starts");
    co_await Child(w);
    w->log.push_back("parent resumes");
}

TEST_F(Tasks, AnAwaitedTaskRunsAsPartOfItsParent) {
    worker->StartTask(Parent(worker));
    EXPECT_EQ(worker->log, (Lines{"parent starts", "child starts"}));
    // The first frame ends the child's wait. With the second one run before the check, the test
    // leaves open whether the parent resumes in the same frame or the next.
    engine.Frame(dt);
    engine.Frame(dt);
    EXPECT_EQ(worker->log, (Lines{"parent starts", "child starts", "child ends", "parent resumes"}));
}

Task Forever(Worker* w, int* steps) {
    (void)w;
    for (;;) {
        ++*steps;
        co_await NextFrame{};
    }
}

TEST_F(Tasks, ATaskStopsWhenItsOwnerIsDestroyedOrLeavesTheActiveHierarchy) {
    int destroyedSteps = 0, deactivatedSteps = 0;
    Worker* other = SceneNode::Create("other")->AddComponent<Worker>();
    worker->StartTask(Forever(worker, &destroyedSteps));
    other->StartTask(Forever(other, &deactivatedSteps));
    engine.RunFrames(2, dt);
    // One step at the start and one in each of the two frames.
    EXPECT_EQ(destroyedSteps, 3);
    Destroy(&worker->Node());
    other->Node().SetActive(false);
    engine.RunFrames(3, dt);
    EXPECT_EQ(destroyedSteps, 4);  // it still ran in the frame of the Destroy, which takes effect at its end
    // Unlike Destroy, SetActive(false) works at once, so no step was added to the earlier three.
    EXPECT_EQ(deactivatedSteps, 3);
    EXPECT_EQ(engine.Tasks().Count(), 0u);
    other->Node().SetActive(true);
    engine.Frame(dt);
    EXPECT_EQ(deactivatedSteps, 3);  // stopped for good
}

Task Fails(Worker* w) {
    co_await NextFrame{};
    // Reached in the first frame. The exception then leaves the coroutine and is turned into a log
    // line with the node's name and the component's class.
    w->log.push_back("before failure");
    throw std::runtime_error("broken task");
}

TEST_F(Tasks, AFailingTaskIsLoggedWithItsOwnerAndEnds) {
    LogCapture log;
    worker->StartTask(Fails(worker));
    engine.RunFrames(2, dt);
    EXPECT_EQ(log.Lines(LogLevel::Error), (Lines{"A task of worker (Worker) failed: broken task"}));
    EXPECT_EQ(engine.Tasks().Count(), 0u);
}

TEST_F(Tasks, AnInactiveComponentCannotStartATask) {
    LogCapture log;
    worker->Node().SetActive(false);
    worker->StartTask(Steps(worker));
    // Not even the first line of Steps was written: calling the coroutine only makes the task, and
    // the refused start never runs its body.
    EXPECT_TRUE(worker->log.empty());
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (Lines{"A task could not be started because worker (Worker) is not active"}));
}

Task DestroysOwnNode(Worker* w) {
    co_await NextFrame{};
    // Stops the very task that is executing, so its coroutine frame has to last until the next
    // suspension. After this call w is dangling and is not used again.
    DestroyImmediate(&w->Node());
    co_await NextFrame{};
}

TEST_F(Tasks, ATaskMayDestroyItsOwnOwner) {
    // The bare worker pointer cannot tell that its target died; the Ref turns false.
    Ref<Worker> ref(worker);
    worker->StartTask(DestroysOwnNode(worker));
    engine.RunFrames(3, dt);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Tasks().Count(), 0u);
}

// Larger than std::function keeps inline, so the predicate lives on the heap: freed twice, a double free.
Task UntilCounted(Worker* w, int* tests, const bool* flag) {
    Ref<Worker> self(w);
    co_await WaitUntil{[self, tests, flag] {
        ++*tests;
        return self && *flag;
    }};
}

TEST_F(Tasks, AWaitUntilPredicateIsFreedOnceWhetherTheWaitEndsOrItsTaskIsStopped) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "task stopped while it waits" : "wait ends");
        Worker* w = SceneNode::Create("waiter")->AddComponent<Worker>();
        int tests = 0;
        bool flag = false;
        w->StartTask(UntilCounted(w, &tests, &flag));
        engine.Frame(dt);
        // Tested once at the start and once in the first frame.
        EXPECT_EQ(tests, 2);
        if (stop) {
            Destroy(&w->Node());  // at the end of the frame, after its task pass
        } else {
            flag = true;
        }
        engine.RunFrames(2, dt);
        // Both ways add one test. With the flag set, the third test ends the wait; with Destroy,
        // the third test still fails in that frame's task pass, and the owner goes afterwards.
        EXPECT_EQ(tests, 3);
        EXPECT_EQ(engine.Tasks().Count(), 0u);
    }
}

// Only what frees nothing may be captured; a Ref, a pointer or a number does.
struct Shared {
    // Its destructor may free memory, which is what makes WaitUntil refuse this predicate; the
    // plain function pointer below is accepted.
    std::shared_ptr<int> value;
    bool operator()() const { return *value != 0; }
};
static_assert(!std::is_constructible_v<WaitUntil, Shared>);
static_assert(std::is_constructible_v<WaitUntil, bool (*)()>);

Task UntilDone(std::shared_ptr<AsyncOperation> operation) {
    co_await operation;
}

TEST_F(Tasks, AWaitingTaskSharesItsOperationUntilTheWaitEndsOrTheTaskIsStopped) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "task stopped while it waits" : "wait ends");
        Worker* w = SceneNode::Create("waiter")->AddComponent<Worker>();
        auto operation = std::make_shared<AsyncOperation>();
        w->StartTask(UntilDone(operation));
        engine.Frame(dt);
        EXPECT_EQ(operation.use_count(), 3);  // this test, the task's argument and its wait
        if (stop) {
            Destroy(&w->Node());
        } else {
            operation->Finish();
        }
        engine.RunFrames(2, dt);
        EXPECT_EQ(engine.Tasks().Count(), 0u);
        // The argument's share and the wait's share are both released, whether the task finished
        // or was stopped.
        EXPECT_EQ(operation.use_count(), 1);
    }
}

// A predicate that destroys the node of the task's owner, then answers `holds`.
Task UntilOwnerDestroyed(Worker* w, int destroyInFrame, bool holds, Lines* out) {
    Ref<Worker> self(w);
    // Named, so that no compiler's handling of a braced temporary awaiter plays a part here.
    WaitUntil wait{[=] {
        // The check of self keeps the predicate from destroying the node a second time, should it
        // be tested again after the owner died.
        if (Time::frameCount() < destroyInFrame || !self) return false;
        DestroyImmediate(&self->Node());
        // Runs after the owner and its task were stopped, yet still reads the captured out and
        // holds, so the predicate has to stay alive until its call returns.
        out->push_back("destroyed");
        return holds;
    }};
    co_await wait;
    out->push_back("resumed");
}

TEST_F(Tasks, ATaskWhosePredicateDestroysItsOwnerIsNeverResumed) {
    struct Case {
        const char* name;
        int destroyInFrame;  // 1: in the test at once, as the task starts
        bool holds;
    };
    for (const Case& c :
         {Case{"at once, then holds", 1, true}, Case{"at once, then fails", 1, false},
          Case{"in a later frame, then holds", 3, true}, Case{"in a later frame, then fails", 3, false}}) {
        SCOPED_TRACE(c.name);
        Worker* w = SceneNode::Create("waiter")->AddComponent<Worker>();
        Ref<Worker> ref(w);
        Lines out;
        // Turns the case's relative frame into an absolute one, since the engine is shared by the
        // cases. The third case starts at frame count 9 after two runs of four frames, so its 3
        // becomes 3 + 9 - 1 = 11.
        w->StartTask(UntilOwnerDestroyed(w, c.destroyInFrame + Time::frameCount() - 1, c.holds, &out));
        engine.RunFrames(4, dt);
        EXPECT_FALSE(ref);
        // One "destroyed" shows that the predicate acted once; no "resumed" may follow, even where
        // it answered true.
        EXPECT_EQ(out, (Lines{"destroyed"}));
        EXPECT_EQ(engine.Tasks().Count(), 0u);
    }
}

Task ChildStopsOwner(Worker* w, Lines* out) {
    co_await NextFrame{};
    DestroyImmediate(&w->Node());
    // Still runs, because the child is executing and goes on to its end; it uses out, which
    // belongs to the test, and no longer w.
    out->push_back("child ends");
}
Task ParentOfStopper(Worker* w, Lines* out) {
    co_await ChildStopsOwner(w, out);
    out->push_back("parent resumes");
}

TEST_F(Tasks, AnAwaitedTaskThatStopsItsOwnerDoesNotHandBackToItsParent) {
    Lines out;
    Ref<Worker> ref(worker);
    worker->StartTask(ParentOfStopper(worker, &out));
    engine.RunFrames(3, dt);
    EXPECT_FALSE(ref);
    EXPECT_EQ(out, (Lines{"child ends"}));
    EXPECT_EQ(engine.Tasks().Count(), 0u);
}

Task UntilThrows(Lines* out) {
    co_await WaitUntil{[] {
        // False at the start and in frame 1, then throws during the task pass of frame 2.
        if (Time::frameCount() >= 2) throw std::runtime_error("broken predicate");
        return false;
    }};
    out->push_back("resumed");
}

TEST_F(Tasks, APredicateThatThrowsFailsItsTaskAndTheFrameGoesOn) {
    LogCapture log;
    Lines out;
    worker->StartTask(UntilThrows(&out));
    engine.RunFrames(3, dt);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(log.Lines(LogLevel::Error), (Lines{"A task of worker (Worker) failed: broken predicate"}));
    EXPECT_EQ(engine.Tasks().Count(), 0u);
    // The count starts at 1 and three frames were completed, so the exception did not break out of
    // Frame.
    EXPECT_EQ(Time::frameCount(), 4);
}

Task Load(Worker* w) {
    // Index 0 refers to the project's scene list, which has to be filled before this task starts.
    std::shared_ptr<AsyncOperation> op = Engine::Current().LoadSceneAsync(0);
    w->log.push_back("requested f" + std::to_string(Time::frameCount()));
    co_await op;
    w->log.push_back("loaded f" + std::to_string(Time::frameCount()) + " " +
                     Engine::Current().ActiveScene().Name());
}

TEST_F(Tasks, AwaitingAnAsyncOperationWaitsUntilItIsDone) {
    engine.Project().scenes = {"Scenes/Next"};
    engine.Resources().RegisterSource("Scenes/Next", Json{{"nodes", Json::array()}});
    // Without this the worker would go with the old scene, and its task would be stopped before it
    // could log the load.
    worker->Node().DontDestroyOnLoad();
    worker->StartTask(Load(worker));
    engine.RunFrames(3, dt);
    EXPECT_EQ(worker->log, (Lines{"requested f1", "loaded f3 Next"}));
}

}  // namespace
}  // namespace tumble
