/*
 * Runs whole engines frame by frame and checks time, delayed calls, scene loading, modules, random
 * numbers and the save folder. Tests build an Engine, which the static Time and Random functions
 * and Engine::Current then work on, and advance it with Frame or RunFrames. Components and modules
 * append lines to a log, often the shared Calls list, so one comparison checks both what ran and
 * in which order. Tests clear that list before the part they measure, because it outlives a single
 * engine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "platform/content/content_error.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "support/recorder.h"

namespace tumble {

// A component with methods callable by name, for delayed calls.
class Scheduler : public Component {
public:
    std::vector<std::string> log;
    void Ping() { log.push_back("Ping@" + std::to_string(Time::frameCount())); }
    void Again() {
        log.push_back("Again@" + std::to_string(Time::frameCount()));
        // Stops the chain once the log holds four lines, counting those written by Ping.
        if (log.size() < 4) Invoke("Again", 0.15f);
    }
};

// Invoke looks methods up by the names given here; a name that is not registered is logged as an
// error.
TUMBLE_REGISTER(Scheduler) {
    t.Base<Component>().Method("Ping", &Scheduler::Ping).Method("Again", &Scheduler::Again);
}

namespace {

using Lines = std::vector<std::string>;
using testing::Calls;
using testing::Probe;

TEST(EngineTime, FramesAdvanceScaledAndUnscaledTimeAndTheFrameCounterStartsAtOne) {
    Engine engine;
    EXPECT_EQ(Time::frameCount(), 1);
    engine.Frame(0.1f);
    EXPECT_EQ(Time::frameCount(), 2);
    Time::SetTimeScale(0.5f);
    engine.Frame(0.1f);
    // The first frame adds 0.1 and the second 0.1 * 0.5 = 0.05, giving 0.15 scaled and 0.2
    // unscaled seconds. The last delta is the scaled 0.05.
    EXPECT_NEAR(Time::time(), 0.15f, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.2f, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6);
    Time::SetTimeScale(-1);  // refused
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST(EngineTime, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    Engine engine;
    std::vector<int> stepsPerFrame;
    std::vector<float> deltaInStep;
    Probe* probe = SceneNode::Create("p")->AddComponent<Probe>("p");
    // Inside a physics step, deltaTime reads the fixed step length and not the length of the
    // frame.
    probe->onPhysicsStep = [&](Probe&) { deltaInStep.push_back(Time::deltaTime()); };
    probe->onAfterFrame = [&](Probe&) { stepsPerFrame.push_back(Time::fixedStepsThisFrame()); };
    engine.Frame(0.1f);   // five steps of 0.02 s
    engine.Frame(0.03f);  // one, 0.01 s carried over
    // The carried 0.01 s plus this 0.01 s make one full step of 0.02 s.
    engine.Frame(0.01f);  // one
    Time::SetTimeScale(0);
    engine.Frame(0.1f);  // none
    Time::SetTimeScale(1);
    // A third of a second divided by 0.02 is about 16.7, so 16 whole steps run; without the cap it
    // would be 250.
    engine.Frame(5.0f);  // capped at a third of a second: 16 steps
    EXPECT_EQ(stepsPerFrame, (std::vector<int>{5, 1, 1, 0, 16}));
    EXPECT_FLOAT_EQ(deltaInStep.front(), 0.02f);
}

TEST(EngineInvoke, DelayedCallsByNameRunInScaledTimeAndCanRescheduleThemselves) {
    Engine engine;
    auto* s = SceneNode::Create("s")->AddComponent<Scheduler>();
    s->Invoke("Ping", 0.25f);
    s->Invoke("Again", 0.0f);
    EXPECT_TRUE(s->IsInvoking("Ping"));
    engine.RunFrames(6, 0.1f);
    // Time reaches 0.1 in frame 1, where Again runs and asks for 0.25. Ping is due at 0.25 too, so
    // both run in frame 3, at 0.3. Again then asks for 0.45 and runs in frame 5, at 0.5, where the
    // fourth line ends the chain.
    EXPECT_EQ(s->log, (Lines{"Again@1", "Ping@3", "Again@3", "Again@5"}));
    EXPECT_FALSE(s->IsInvoking("Ping"));
}

TEST(EngineInvoke, APendingCallSurvivesDeactivationAndDiesWithItsOwner) {
    Engine engine;
    auto* s = SceneNode::Create("s")->AddComponent<Scheduler>();
    s->Invoke("Ping", 0.1f);
    // Deactivating the node does not hold back the call that is already pending.
    s->Node().SetActive(false);
    engine.Frame(0.1f);
    EXPECT_EQ(s->log, (Lines{"Ping@1"}));
    s->Invoke("Ping", 0.1f);
    // Cancelling clears the pending call but does not block a new one under the same name, so one
    // call is pending when the node is destroyed.
    s->CancelInvoke("Ping");
    s->Invoke("Ping", 0.1f);
    DestroyImmediate(&s->Node());
    engine.RunFrames(3, 0.1f);  // nothing left to call, nothing crashes
}

TEST(EngineInvoke, UnknownMethodsAreLogged) {
    Engine engine;
    LogCapture log;
    auto* s = SceneNode::Create("s")->AddComponent<Scheduler>();
    s->Invoke("Pong", 1);
    // The error appears as soon as Invoke is called; no frame has run yet.
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (Lines{"Invoke: s (Scheduler) has no method 'Pong' that takes no argument"}));
}

TEST(EngineDestroy, TimedDestroyHappensAfterTheDelayInGameTime) {
    Engine engine;
    SceneNode* node = SceneNode::Create("n");
    Ref<SceneNode> ref(node);
    Destroy(node, 0.25f);
    // Two frames bring game time to 0.2, short of the 0.25 delay; the third brings it to 0.3 and
    // the node goes.
    engine.RunFrames(2, 0.1f);
    EXPECT_TRUE(ref);
    engine.Frame(0.1f);
    EXPECT_FALSE(ref);
}

// Gives each test a new engine with two registered scenes, each holding two root nodes with a
// Seeker. Nothing is loaded yet, so a test chooses how and when to load.
class SceneLoads : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override {
        Calls().clear();
        // A scene's position in this list is its build index: First is 0 and Second is 1.
        engine.Project().scenes = {"Scenes/First", "Scenes/Second"};
        // In each scene, the first root's probe looks for the second root's probe in its creation call.
        for (const char* name : {"First", "Second"})
            engine.Resources().RegisterSource(
                std::string("Scenes/") + name,
                Json{{"nodes",
                      {{{"name", std::string(name) + "A"}, {"components", {{{"type", "Seeker"}}}}},
                       {{"name", std::string(name) + "B"}, {"components", {{{"type", "Seeker"}}}}}}}});
    }
};

}  // namespace

// Records how many seekers its creation call can see.
class Seeker : public Component {
protected:
    // A count of 2 in the first node's line proves that the second node's component already
    // existed when creation calls began.
    void OnCreate() override {
        testing::Calls().push_back(std::string(Name()) + " sees " +
                                   std::to_string(FindObjectsOfType<Seeker>().size()));
    }
    void OnDestroyed() override { testing::Calls().push_back(std::string(Name()) + " destroyed"); }
};
TUMBLE_REGISTER(Seeker) {
    t.Base<Component>();
}

// Replaces its own scene with build index 0 in its creation call.
class SceneJumper : public Component {
protected:
    // Runs while the outer LoadScene is still creating its scene, so one load is nested in the
    // other.
    void OnCreate() override { Engine::Current().LoadScene(0); }
};
TUMBLE_REGISTER(SceneJumper) {
    t.Base<Component>();
}

namespace {

TEST_F(SceneLoads, SceneEnteredComesOnceTheSceneIsActiveAndCreatedAtOnceOrOverFrames) {
    // Writes the active scene's name beside the reported one, which shows that the switch is
    // complete when listeners are told.
    engine.sceneEntered += [&](const std::string& name, int32_t index) {
        Calls().push_back("entered " + name + " " + std::to_string(index) + ", active " +
                          engine.ActiveScene().Name());
    };
    engine.LoadScene(0);
    EXPECT_EQ(Calls(), (Lines{"FirstA sees 2", "FirstB sees 2", "entered First 0, active First"}));
    Calls().clear();
    engine.LoadSceneAsync(1);
    // The first frame after the request leaves the old scene in place; the swap comes in the
    // second.
    engine.Frame(0.0f);
    EXPECT_EQ(Calls(), Lines{});
    engine.Frame(0.0f);
    EXPECT_EQ(Calls(), (Lines{"FirstA destroyed", "FirstB destroyed", "SecondA sees 2", "SecondB sees 2",
                              "entered Second 1, active Second"}));
    Calls().clear();
    engine.Resources().RegisterSource("Scenes/Loose", Json{{"nodes", Json::array()}});
    // Loaded by path and absent from the build list, so its index is reported as -1.
    engine.LoadScene("Scenes/Loose");
    EXPECT_EQ(Calls(), (Lines{"SecondA destroyed", "SecondB destroyed", "entered Loose -1, active Loose"}));
}

TEST_F(SceneLoads, SceneEnteredListenersMayLoadAnotherSceneAndAReplacedSceneIsNotReported) {
    // A listener that loads another scene at once: the later listeners still get the first scene's name.
    bool jumped = false;
    engine.sceneEntered += [&](const std::string&, int32_t) {
        // The flag is set before the nested load, so the report of that load does not start
        // another one.
        if (!std::exchange(jumped, true)) engine.LoadScene(1);
    };
    engine.sceneEntered += [&](const std::string& name, int32_t index) {
        Calls().push_back(name + " " + std::to_string(index));
    };
    engine.LoadScene(0);
    // "Second 1" comes before "First 0" because the nested load raises its own event while the
    // outer raise is still at its first listener. The second listener therefore hears of the inner
    // scene first.
    EXPECT_EQ(Calls(), (Lines{"FirstA sees 2", "FirstB sees 2", "FirstA destroyed", "FirstB destroyed",
                              "SecondA sees 2", "SecondB sees 2", "Second 1", "First 0"}));
    EXPECT_EQ(engine.ActiveScene().Name(), "Second");

    // A scene whose own creation call replaced it at once was never the scene the game runs in.
    Calls().clear();
    engine.Resources().RegisterSource("Scenes/Jump",
                                      Json{{"nodes", {{{"components", {{{"type", "SceneJumper"}}}}}}}});
    engine.LoadScene("Scenes/Jump");
    // The jump scene's creation call put First in its place, so the log below has no entry for the
    // jump scene.
    EXPECT_EQ(engine.ActiveScene().Name(), "First");
    EXPECT_EQ(Calls(),
              (Lines{"SecondA destroyed", "SecondB destroyed", "FirstA sees 2", "FirstB sees 2", "First 0"}));
}

TEST_F(SceneLoads, EveryNodeOfALoadedSceneExistsBeforeTheFirstCreationCall) {
    engine.LoadScene(0);
    EXPECT_EQ(Calls(), (Lines{"FirstA sees 2", "FirstB sees 2"}));
    EXPECT_EQ(engine.ActiveScene().BuildIndex(), 0);
}

TEST_F(SceneLoads, AnAsyncLoadReplacesTheSceneOverFramesWhileSurvivorsStay) {
    engine.LoadScene(0);
    SceneNode* kept = SceneNode::Create("kept");
    kept->AddComponent<Probe>("kept");
    // Moves the node into the survivor scene, out of reach of the scene replacement.
    kept->DontDestroyOnLoad();
    Calls().clear();
    auto op = engine.LoadSceneAsync(1);
    EXPECT_FALSE(op->IsDone());
    engine.Frame(0.0f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_GT(op->Progress(), 0.0f);
    EXPECT_EQ(engine.ActiveScene().Name(), "First");
    // Drops the lines of the first frame, so the comparison below covers just the frame that swaps
    // the scenes.
    Calls().clear();
    engine.Frame(0.0f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(engine.ActiveScene().Name(), "Second");
    // The survivor's frame hooks come before the destruction of the old scene, so the swap happens
    // late in the frame.
    EXPECT_EQ(Calls(), (Lines{"kept.OnFrame", "kept.OnAfterFrame", "FirstA destroyed", "FirstB destroyed",
                              "SecondA sees 2", "SecondB sees 2"}));
    EXPECT_EQ(kept->GetScene(), &engine.SurvivorScene());
}

TEST_F(SceneLoads, ALoadOfAnUnknownBuildIndexFailsAndKeepsTheScene) {
    LogCapture log;
    engine.LoadScene(0);
    // The list has two scenes, so 7 is out of range. The operation reports this after a frame, and
    // the caller gets no exception.
    auto op = engine.LoadSceneAsync(7);
    engine.Frame(0.1f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (Lines{"Cannot load the scene with build index 7: it is not in the build list"}));
    EXPECT_EQ(engine.ActiveScene().Name(), "First");
}

TEST_F(SceneLoads, ABadSceneFailsTheLoadWithTheFileAndPlace) {
    LogCapture log;
    // Takes the place of the Second scene set up by the fixture; its node name is a number where
    // text is required.
    engine.Resources().RegisterSource("Scenes/Second", Json{{"nodes", {{{"name", 5}}}}});
    auto op = engine.LoadSceneAsync(1);
    engine.RunFrames(2, 0.1f);
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(op->Error(), "Scenes/Second.json: at /nodes/0/name: expected a string, found an integer");
    // No scene was loaded before the failed one, so the engine's initial scene is still active.
    EXPECT_EQ(engine.ActiveScene().Name(), "Untitled");
    // The failure as thrown, for a caller that cannot go on without the scene (Engine::EndRun).
    try {
        std::rethrow_exception(op->Failure());
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "Scenes/Second.json");
        EXPECT_EQ(e.Location(), "/nodes/0/name");
    }
    auto unknown = engine.LoadSceneAsync(7);
    engine.Frame(0.1f);
    EXPECT_THROW(std::rethrow_exception(unknown->Failure()), ContentError);
    // This load has just been requested and has not failed, so there is no exception to hand out.
    EXPECT_EQ(engine.LoadSceneAsync(0)->Failure(), nullptr);
}

TEST(EngineEndRun, TheFailureLeavesFrameOnceTheFrameEndedAndOnlyTheFirstCounts) {
    Engine engine;
    Lines seen;
    Probe* probe = SceneNode::Create("p")->AddComponent<Probe>("p");
    probe->onFrame = [&](Probe&) {
        if (Time::frameCount() == 2) {
            // EndRun stores the failure and returns, so the hook goes on to the second call, which
            // is ignored.
            Engine::Current().EndRun(std::make_exception_ptr(ContentError("a.json", "/x", "first")));
            Engine::Current().EndRun(std::make_exception_ptr(ContentError("b.json", "/y", "second")));
        }
    };
    probe->onAfterFrame = [&](Probe&) { seen.push_back("after " + std::to_string(Time::frameCount())); };
    engine.Frame(0.1f);
    try {
        // The exception leaves Frame after the remaining hooks of frame 2 have run, which the
        // "after 2" line confirms.
        engine.Frame(0.1f);
        ADD_FAILURE() << "the run did not end";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "a.json: at /x: first");
    }
    // The frame ran to its end; the next one runs as usual.
    EXPECT_EQ(seen, (Lines{"after 1", "after 2"}));
    // The counter moved on from 2 although Frame threw.
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NO_THROW(engine.Frame(0.1f));
}

}  // namespace
}  // namespace tumble

namespace tumble {
namespace {

// Modules that record their steps; the first makes many others on first use while the engine walks the list.
struct StepLog {
    // Static, so it can still be read after the engine is gone; a test must clear it before use.
    static inline std::vector<std::string> lines;
};
// Each N makes a separate type, and so a separate module, since the engine looks modules up by
// type.
template <int N>
class CountingModule : public EngineModule {
public:
    void ReadInput() override { StepLog::lines.push_back("input " + std::to_string(N)); }
    void EndFrame() override { StepLog::lines.push_back("end " + std::to_string(N)); }
};
class SpawningModule : public EngineModule {
public:
    void ReadInput() override {
        StepLog::lines.push_back("input spawner");
        // Enough new modules to make the list grow its storage while it is being walked.
        Engine& engine = Engine::Current();
        // The new modules follow the spawner in the list, so the input walk already under way
        // reaches them in this same frame.
        engine.Module<CountingModule<1>>();
        engine.Module<CountingModule<2>>();
        engine.Module<CountingModule<3>>();
        engine.Module<CountingModule<4>>();
        engine.Module<CountingModule<5>>();
    }
};

TEST(EngineModules, AModuleMadeDuringAStepTakesPartFromThenOnInTheOrderMade) {
    StepLog::lines.clear();
    Engine engine;
    engine.Module<SpawningModule>();
    engine.Frame(0.02f);
    // The spawner defines no EndFrame, so it has no end line; the other five take part in both
    // steps.
    EXPECT_EQ(StepLog::lines, (Lines{"input spawner", "input 1", "input 2", "input 3", "input 4", "input 5",
                                     "end 1", "end 2", "end 3", "end 4", "end 5"}));
    EXPECT_NE(engine.FindModule<CountingModule<3>>(), nullptr);
}

TEST(EngineModules, FindModuleFindsOnlyMadeModulesAlsoOneMadeWhileTheEngineShutsDown) {
    bool foundInShutdown = false;
    {
        Engine engine;
        EXPECT_EQ(engine.FindModule<CountingModule<6>>(), nullptr);
        EXPECT_EQ(engine.FindModule<CountingModule<6>>(), nullptr);  // a miss leaves nothing behind
        CountingModule<6>& made = engine.Module<CountingModule<6>>();
        EXPECT_EQ(engine.FindModule<CountingModule<6>>(), &made);
        // Modules made during shutdown get no slot: they are still found.
        Probe* probe = SceneNode::Create("p")->AddComponent<Probe>("p");
        // The probe is destroyed when the engine leaves this block, so the callback runs during
        // shutdown, while Engine::Current still works.
        probe->onDestroyed = [&](Probe&) {
            Engine& current = Engine::Current();
            CountingModule<7>* late = &current.Module<CountingModule<7>>();
            foundInShutdown = current.FindModule<CountingModule<7>>() == late;
        };
    }
    // Read after the engine is gone, so the flag is declared outside the block.
    EXPECT_TRUE(foundInShutdown);
}

// A module that records each of its steps among the hooks.
class StepRecorder : public EngineModule {
public:
    void ReadInput() override { Calls().push_back("read input"); }
    void DispatchPointerEvents() override { Calls().push_back("pointer events"); }
    void StepPhysics(float) override { Calls().push_back("physics step"); }
    void Animate(float) override { Calls().push_back("animate"); }
    void EndFrame() override { Calls().push_back("end frame"); }
};

// Suspends at once and resumes in the next frame, where its line shows when waiting tasks run.
Task RecordNextFrame() {
    co_await NextFrame{};
    Calls().push_back("task");
}

TEST(EngineFrame, OneFrameRunsStartsFirstThenEveryStepInTheWrittenOrder) {
    Engine engine;
    engine.Module<StepRecorder>();
    // Runs before the probe exists, so the probe's OnStart still lies ahead in the measured frame.
    engine.Frame(0.02f);
    Probe* probe = SceneNode::Create("p")->AddComponent<Probe>("p");
    probe->StartTask(RecordNextFrame());
    // Destroy without a delay takes effect after the modules' end-of-frame step, so OnDisable and
    // OnDestroyed come last.
    probe->onAfterFrame = [](Probe& self) { Destroy(&self.Node()); };
    Calls().clear();
    engine.Frame(0.02f);  // one fixed step
    EXPECT_EQ(Calls(), (Lines{"p.OnStart", "read input", "pointer events", "p.OnPhysicsStep", "physics step",
                              "p.OnFrame", "task", "animate", "p.OnAfterFrame", "end frame", "p.OnDisable",
                              "p.OnDestroyed"}));
}

TEST(EngineRandom, TheSeedDecidesTheSequenceAndForcedDrawsComeFirst) {
    std::vector<int32_t> first, second;
    {
        Engine engine(EngineSettings{.randomSeed = 7});
        for (int i = 0; i < 5; ++i)
            first.push_back(Random::Range(0, 100));
    }
    {
        Engine engine(EngineSettings{.randomSeed = 7});
        engine.Random().ForceInt(99);
        EXPECT_EQ(Random::Range(0, 100), 99);
        // Sets the generator back to its start, so the five draws below match those of the first
        // engine whatever was drawn before.
        Random::InitState(7);
        for (int i = 0; i < 5; ++i)
            second.push_back(Random::Range(0, 100));
    }
    EXPECT_EQ(first, second);
}

TEST(EngineSaveRoot, SaveSlotsGoBesideThePreferenceFileUnlessASaveRootIsSet) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time from sharing a folder.
    const fs::path dir = fs::temp_directory_path() / ("tumble-save-root-" + std::to_string(::getpid()));
    struct Case {
        EngineSettings settings;
        fs::path expected;
    };
    // Covers neither path set, each one alone and both together. An explicit save root wins;
    // otherwise "saves" goes into the folder of the preference file, which may be the default one.
    const Case cases[] = {
        {{}, Prefs::DefaultFile().parent_path() / "saves"},
        {{.prefsFile = dir / "prefs.sqlite3"}, dir / "saves"},
        {{.prefsFile = dir / "prefs.sqlite3", .saveRoot = dir / "elsewhere"}, dir / "elsewhere"},
        {{.saveRoot = dir / "elsewhere"}, dir / "elsewhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        Engine engine(c.settings);
        EXPECT_EQ(engine.SaveRoot(), c.expected);
    }
    std::error_code ignored;
    // This overload reports problems through the error code, so a failed cleanup does not throw
    // out of the test.
    fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace tumble
