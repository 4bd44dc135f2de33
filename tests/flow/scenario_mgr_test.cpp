/*
 * Exercises the scenario manager from request to GameStart: event order, timing of the loading
 * window, choice of the next scene, refusal of overlapping requests, and failed or interrupted
 * loads. The base fixture replaces the project's scene list with small generated scenes and
 * records the four scenario events with the engine time of each. A case usually starts in one
 * scene with StartIn, asks the manager for another, and steps frames until enough GameStart events
 * have been recorded. It then compares the recorded events, the active scene and the opened UI
 * groups with what it expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/loading_wnd.h"
#include "flow/scenario_mgr.h"
#include "foundation/event_mgr.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "ui/in_game_group.h"
#include "ui/menu_group.h"
#include "ui/ui_mgr.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

// Listed in the order a complete switch raises them. The fixture records just these, so the
// expected event lists in the cases contain nothing else but the callbacks they pass in.
constexpr EventId kScenarioEvents[] = {EventId::TransportStart, EventId::BeforeScenarioLoad,
                                       EventId::AfterScenarioLoad, EventId::GameStart};

// Scenes for every build index: the menu holds a MenuGroup, each level an InGameGroup, as the shipped
// scenes do; the loading window is the shipped template (or none, without a content root).
Json SceneFor(ScenarioEnum scenario) {
    if (scenario == ScenarioEnum::Menu)
        return Json::parse(R"({"nodes": [{"name": "MenuGroup", "components": [{"type": "MenuGroup"}]}]})");
    if (scenario == ScenarioEnum::Default) return Json::parse(R"({"nodes": [{"name": "Start"}]})");
    return Json::parse(
        R"({"nodes": [{"name": "Level"}, {"name": "InGameGroup", "components": [{"type": "InGameGroup"}]}]})");
}

std::string ScenePath(ScenarioEnum scenario) {
    return "Scenes/Test" + EnumName(scenario);
}

class ScenarioSwitch : public testing::EngineFixture {
protected:
    // The settings are a parameter so that a derived fixture can run the same scenes without the
    // shipped content, and with it the loading window template.
    explicit ScenarioSwitch(EngineSettings settings = testing::ContentSettings())
        : EngineFixture(std::move(settings)) {
        // StartIn passes the enum value as a build index, so the scenes must be pushed in enum
        // order with no gaps. The project's own list is cleared first, or the test scenes would
        // begin at a later index.
        engine.Project().scenes.clear();
        for (ScenarioEnum scenario : EnumTraits<ScenarioEnum>::Values()) {
            engine.Project().scenes.push_back(ScenePath(scenario));
            engine.Resources().RegisterSource(ScenePath(scenario), SceneFor(scenario));
        }
        for (EventId id : kScenarioEvents)
            EventMgr::AddHandler(id, Delegate<void()>([this, id] { Record(EnumName(id)); }));
    }

    // Both vectors grow together, so one index gives an event and its time. Clearing one of them
    // alone would break TimeOf.
    void Record(const std::string& what) {
        events.push_back(what);
        times.push_back(engine.Time().time);
    }
    // The time the event was raised, of its last raise.
    double TimeOf(const std::string& what) const {
        // Searches from the back to find the last raise. The test `i-- > 0` compares before it
        // decrements, so index 0 is visited and an empty list ends at once without the unsigned
        // index being used.
        for (size_t i = events.size(); i-- > 0;)
            if (events[i] == what) return times[i];
        // ADD_FAILURE does not stop the case, so a value must still be returned; -1 cannot be a
        // recorded engine time.
        ADD_FAILURE() << what << " was not raised";
        return -1;
    }
    size_t Count(const std::string& what) const { return std::count(events.begin(), events.end(), what); }

    void StartIn(ScenarioEnum scenario) {
        engine.LoadScene(static_cast<int32_t>(scenario));
        Frame();
    }
    ScenarioMgr& Mgr() { return *ScenarioMgr::Instance(); }
    // Runs frames until the n-th GameStart of the case.
    void UntilGameStart(size_t n = 1) {
        // The count covers the whole case, so a second switch has to wait for n = 2. At 0.02 s a
        // frame, 400 frames are 8 s, twice the four seconds the loading window is held.
        FramesUntil([&] { return Count("GameStart") >= n; }, 400);
    }
    std::string ActiveScene() { return std::string(engine.ActiveScene().Name()); }

    Lines events;
    std::vector<double> times;
};

TEST_F(ScenarioSwitch, ToTheMenuRaisesTheEventsInOrderAndSwitchesTheGroupsBeforeGameStart) {
    StartIn(ScenarioEnum::Level1);
    UIGroupEntity* inGame = UIMgr::GetGroup<InGameGroup>();
    ASSERT_NE(inGame, nullptr);
    bool menuShownAtGameStart = false, inGameHiddenAtGameStart = false;
    // The visibility is sampled inside the event. Read after the wait, it would also pass if the
    // groups changed later in the same frame.
    EventMgr::AddHandler(EventId::GameStart, Delegate<void()>([&] {
                             UIGroupEntity* menu = UIMgr::GetGroup<MenuGroup>();
                             menuShownAtGameStart = menu && menu->Visible();
                             inGameHiddenAtGameStart = !inGame->Visible();
                         }));
    // With no delay, the callbacks show where they fall among the events: the first directly after
    // TransportStart, the second between AfterScenarioLoad and GameStart.
    Mgr().SwitchScenario(
        ScenarioEnum::Menu, 0, [&] { Record("before"); }, [&] { Record("after"); });
    // The first step runs inside the request.
    EXPECT_EQ(events, (Lines{"TransportStart", "before"}));
    EXPECT_TRUE(Mgr().IsSwitching());
    UntilGameStart();
    EXPECT_EQ(events, (Lines{"TransportStart", "before", "BeforeScenarioLoad", "AfterScenarioLoad", "after",
                             "GameStart"}));
    EXPECT_FALSE(Mgr().IsSwitching());
    EXPECT_EQ(ActiveScene(), "TestMenu");
    EXPECT_EQ(Mgr().CurrentScenario(), ScenarioEnum::Menu);
    EXPECT_TRUE(menuShownAtGameStart);
    EXPECT_TRUE(inGameHiddenAtGameStart);
    // Exactly one opened group means the in-game group was taken off the list as well as hidden.
    ASSERT_EQ(UIMgr::GetOpenedGroups().size(), 1u);
    EXPECT_EQ(UIMgr::GetOpenedGroups()[0].get(), UIMgr::GetGroup<MenuGroup>());
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty()) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty()) << ::testing::PrintToString(log.Lines());
}

TEST_F(ScenarioSwitch, ToALevelOpensTheInGameGroupAndClosesTheMenuGroup) {
    StartIn(ScenarioEnum::Menu);
    UIGroupEntity* menu = UIMgr::GetGroup<MenuGroup>();
    ASSERT_NE(menu, nullptr);
    Mgr().SwitchScenario(ScenarioEnum::level5);
    UntilGameStart();
    EXPECT_EQ(ActiveScene(), "Testlevel5");
    UIGroupEntity* inGame = UIMgr::GetGroup<InGameGroup>();
    ASSERT_NE(inGame, nullptr);
    EXPECT_TRUE(inGame->Visible());
    EXPECT_FALSE(menu->Visible());
    ASSERT_EQ(UIMgr::GetOpenedGroups().size(), 1u);
    EXPECT_EQ(UIMgr::GetOpenedGroups()[0].get(), inGame);
}

TEST_F(ScenarioSwitch, AFastLoadStillHoldsTheLoadingWindowForFourSecondsAndShows100ForTheLastTwo) {
    StartIn(ScenarioEnum::Menu);
    Mgr().SwitchScenario(ScenarioEnum::Level1, 0.5f);
    struct Sample {
        double time;
        std::string text, scene;
        bool covered;
    };
    // One sample a frame, taken while the loading window exists and AfterScenarioLoad has not been
    // raised. The window pointer is read anew each time because it may still be null early in the
    // switch.
    std::vector<Sample> samples;
    FramesUntil(
        [&] {
            LoadingWnd* wnd = Mgr().loadingWnd.get();
            if (wnd && Count("AfterScenarioLoad") == 0)
                samples.push_back({engine.Time().time, wnd->progressBar->text, ActiveScene(),
                                   wnd->Visible() && wnd->Node().ActiveInHierarchy()});
            return Count("GameStart") == 1;
        },
        400);
    const double requested = TimeOf("TransportStart");
    const double loadStarted = TimeOf("BeforeScenarioLoad");
    const double loaded = TimeOf("AfterScenarioLoad");
    EXPECT_GE(loadStarted - requested, 0.5 - 1e-6);  // the delay, in scaled time
    // The upper bounds leave three frames, 0.06 s, for work that can only advance on a frame
    // boundary.
    EXPECT_LT(loadStarted - requested, 0.5 + 3 * kStep);
    EXPECT_GE(loaded - loadStarted, 4.0 - 1e-6);
    EXPECT_LT(loaded - loadStarted, 4.0 + 3 * kStep);
    // Exact equality is intended: both events are raised in the same frame and so carry the same
    // engine time.
    EXPECT_EQ(TimeOf("GameStart"), loaded);

    double sceneArrived = -1, first100 = -1;
    int32_t previous = 0;
    for (const Sample& s : samples) {
        if (s.time < loadStarted) continue;
        SCOPED_TRACE(s.time - loadStarted);
        EXPECT_TRUE(s.covered);
        if (sceneArrived < 0 && s.scene == "TestLevel1") sceneArrived = s.time;
        const int32_t percent = std::stoi(s.text);
        // 50 points a second at 0.02 s a frame: one point a frame, never back.
        EXPECT_GE(percent, previous);
        // The limit of two points skips the final jump, because the display goes from at most 97
        // straight to 100. Two rather than one leaves room for a fraction that is cut off in one
        // frame and carried into the next.
        if (percent != 100) {
            EXPECT_LE(percent, previous + 2);
        }
        previous = percent;
        if (first100 < 0 && s.text == "100%") first100 = s.time;
        // Once 100% has been seen it must stay until the end of the samples, which covers about
        // the last two of the four seconds.
        if (first100 >= 0) {
            EXPECT_EQ(s.text, "100%");
        }
    }
    // The level runs under the window within a few frames of the start of the load.
    EXPECT_GE(sceneArrived, loadStarted);
    EXPECT_LT(sceneArrived - loadStarted, 4 * kStep);
    // Progress of 0.98 already shows as 100%, and 98 points at 50 a second take 1.96 s.
    EXPECT_NEAR(first100 - loadStarted, 1.96, 2 * kStep);
    EXPECT_EQ(samples.back().text, "100%");
}

TEST_F(ScenarioSwitch, TheLoadingWindowShowsTheWholePercentCutDownAndIgnoresProgressAboveOne) {
    StartIn(ScenarioEnum::Menu);
    Mgr().SwitchScenario(ScenarioEnum::Level1);
    // The window is not there at the moment of the request; two frames give the manager time to
    // create it.
    Frames(2);
    LoadingWnd* wnd = Mgr().loadingWnd.get();
    ASSERT_NE(wnd, nullptr);
    ASSERT_NE(wnd->progressBar.get(), nullptr);
    struct Case {
        float progress;
        const char* shown;
    };
    // The order matters, since an ignored value leaves the previous text in place. 0.129 is cut to
    // 12%, and 0.98 jumps to 100%. A lower value is accepted, so 0.3 goes back to 30%, and that
    // text then survives both 1.0001 and a NaN. The 1.5 row alone would prove little, as the text
    // was already 100%.
    const Case cases[] = {{0.0f, "0%"},     {0.5f, "50%"},         {0.129f, "12%"}, {0.975f, "97%"},
                          {0.98f, "100%"},  {1.0f, "100%"},        {1.5f, "100%"},  {0.3f, "30%"},
                          {1.0001f, "30%"}, {std::nanf(""), "30%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        wnd->Refresh(c.progress);
        EXPECT_EQ(wnd->progressBar->text, c.shown);
    }
}

TEST_F(ScenarioSwitch, LoadNextGoesToTheNextBuildIndexAndFromTheLastLevelBackToLevel1) {
    struct Case {
        ScenarioEnum from, to;
    };
    // Default is left for the menu like any other index, but level8 wraps to Level1, passing over
    // both Default and Menu.
    const Case cases[] = {{ScenarioEnum::Default, ScenarioEnum::Menu},
                          {ScenarioEnum::Menu, ScenarioEnum::Level1},
                          {ScenarioEnum::Level1, ScenarioEnum::level2},
                          {ScenarioEnum::level7, ScenarioEnum::level8},
                          {ScenarioEnum::level8, ScenarioEnum::Level1}};
    // Counts across the loop, because the recorded GameStart events are not cleared between the
    // rows.
    size_t switches = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.from));
        StartIn(c.from);
        Mgr().LoadNextScenario();
        UntilGameStart(++switches);
        EXPECT_EQ(Mgr().CurrentScenario(), c.to);
        EXPECT_EQ(ActiveScene(), "Test" + EnumName(c.to));
    }
}

TEST_F(ScenarioSwitch, RestartLoadsTheActiveSceneAgain) {
    StartIn(ScenarioEnum::level3);
    // The scene name is the same before and after a restart, so the proof is this reference: it
    // turns false when the old root is destroyed with its scene.
    const Ref<SceneNode> before(engine.ActiveScene().Root(0));
    ASSERT_TRUE(before);
    Mgr().RestartCurrentScenario();
    UntilGameStart();
    EXPECT_EQ(Mgr().CurrentScenario(), ScenarioEnum::level3);
    EXPECT_FALSE(before);
    EXPECT_EQ(engine.ActiveScene().Root(0)->Name(), "Level");
}

TEST_F(ScenarioSwitch, ASecondRequestWhileOneRunsIsRefusedAndStartsNothing) {
    StartIn(ScenarioEnum::Menu);
    Mgr().SwitchScenario(ScenarioEnum::Level1);
    Mgr().SwitchScenario(ScenarioEnum::level2);
    // Ten frames suffice for Level1 to become the active scene, so the refused restart names
    // Level1 in its warning although the switch to it has not finished.
    Frames(10);
    // The level already runs under the loading window.
    Mgr().RestartCurrentScenario();
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (Lines{"A scene switch is already running; the request for level2 was ignored",
                     "A scene switch is already running; the request for Level1 was ignored"}));
    UntilGameStart();
    Frames(5);
    // A single set of events shows that neither refused request was queued to run later.
    EXPECT_EQ(events, (Lines{"TransportStart", "BeforeScenarioLoad", "AfterScenarioLoad", "GameStart"}));
    EXPECT_EQ(ActiveScene(), "TestLevel1");
    // Once it ended, the next request is taken.
    EXPECT_FALSE(Mgr().IsSwitching());
    Mgr().SwitchScenario(ScenarioEnum::level2);
    UntilGameStart(2);
    EXPECT_EQ(ActiveScene(), "Testlevel2");
}

TEST_F(ScenarioSwitch, ARequestWhileTheLoadingWindowHidesShowsItAgainAndCompletes) {
    StartIn(ScenarioEnum::Menu);
    Mgr().SwitchScenario(ScenarioEnum::Level1);
    UntilGameStart();
    LoadingWnd* wnd = Mgr().loadingWnd.get();
    ASSERT_NE(wnd, nullptr);
    // GameStart comes as the hide animation begins: the window is still up.
    ASSERT_TRUE(wnd->Node().ActiveSelf());
    Mgr().SwitchScenario(ScenarioEnum::Menu);
    bool coveredThroughout = true;
    FramesUntil(
        [&] {
            // Sampling stops at the second GameStart, since the window may rightly begin to hide
            // from then on. A single uncovered frame before it leaves the flag false for good.
            if (Count("GameStart") < 2) coveredThroughout &= wnd->Visible() && wnd->Node().ActiveSelf();
            return Count("GameStart") == 2;
        },
        400);
    EXPECT_TRUE(coveredThroughout);
    EXPECT_EQ(ActiveScene(), "TestMenu");
    EXPECT_EQ(Count("AfterScenarioLoad"), 2u);
    // The same window, shown twice, then gone once its hide animation ends.
    EXPECT_EQ(Mgr().loadingWnd.get(), wnd);
    EXPECT_EQ(engine.FindObjectsOfType<LoadingWnd>(true).size(), 1u);
    FramesUntil([&] { return !wnd->Node().ActiveSelf(); });
    EXPECT_FALSE(wnd->Visible());
    // The flag is checked after the window has gone inactive, the point where the hiding is
    // complete.
    EXPECT_TRUE(Mgr().StartUnLoadLoadingScene);
}

TEST_F(ScenarioSwitch, ATargetThatDoesNotLoadEndsTheRunWithItsLocatedError) {
    struct Case {
        ScenarioEnum target;
        const char* error;
    };
    const Case cases[] = {
        {ScenarioEnum::level3,
         "Scenes/Testlevel3.json: at /nodes/0/name: expected a string, found an integer"},
        {static_cast<ScenarioEnum>(42), "project.json: at /scenes: no scene has the build index 42"},
    };
    // Replaces the good level3 source registered by the fixture with one whose node name is a
    // number, so the load fails while reading the scene.
    engine.Resources().RegisterSource(ScenePath(ScenarioEnum::level3),
                                      Json::parse(R"({"nodes": [{"name": 5}]})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        StartIn(ScenarioEnum::Menu);
        Mgr().SwitchScenario(c.target);
        std::string error;
        // The error leaves through Frame, not through SwitchScenario, so the frames are stepped by
        // hand with a catch around each. If nothing is thrown in 50 frames, the text stays empty
        // and the comparison below fails.
        for (int32_t frame = 0; frame < 50 && error.empty(); ++frame) {
            try {
                Frame();
            } catch (const ContentError& e) {
                error = e.what();
            }
        }
        EXPECT_EQ(error, c.error);
        // The manager must be free again after the failure, because the next row starts another
        // switch on it.
        EXPECT_FALSE(Mgr().IsSwitching());
        EXPECT_EQ(ActiveScene(), "TestMenu");
        EXPECT_EQ(Count("AfterScenarioLoad"), 0u);
    }
}

// Default settings carry no content root, so the loading window template cannot be found while the
// registered test scenes still load.
class ScenarioSwitchWithoutContent : public ScenarioSwitch {
protected:
    ScenarioSwitchWithoutContent() : ScenarioSwitch(EngineSettings{}) {}
};

TEST_F(ScenarioSwitchWithoutContent, AMissingLoadingWindowIsLoggedAndTheSwitchGoesOnUncovered) {
    StartIn(ScenarioEnum::Menu);
    Mgr().SwitchScenario(ScenarioEnum::Level1);
    UntilGameStart();
    EXPECT_TRUE(log.Contains("<color=green>GameLog:</color> 没有找到LoadingWnd"));
    // The event sequence is the same as with a window; only the cover is absent.
    EXPECT_EQ(events, (Lines{"TransportStart", "BeforeScenarioLoad", "AfterScenarioLoad", "GameStart"}));
    EXPECT_EQ(ActiveScene(), "TestLevel1");
    EXPECT_EQ(Mgr().loadingWnd.get(), nullptr);
}

TEST_F(ScenarioSwitch, AHandlerThatDestroysTheManagerEndsTheSwitchQuietly) {
    for (EventId killer :
         {EventId::TransportStart, EventId::BeforeScenarioLoad, EventId::AfterScenarioLoad}) {
        SCOPED_TRACE(EnumName(killer));
        StartIn(ScenarioEnum::Menu);
        events.clear();
        // Lets the handler destroy the manager once, so a later raise of the same event does
        // nothing.
        bool armed = true;
        const Delegate<void()> kill([&] {
            if (!armed) return;
            armed = false;
            // For TransportStart this runs while SwitchScenario is still on the stack, because the
            // first step is taken inside the request. The other two events come from later steps
            // of the switch.
            DestroyImmediate(&Mgr().Node());
        });
        EventMgr::AddHandler(killer, kill);
        Mgr().SwitchScenario(ScenarioEnum::Level1);
        // 300 frames are 6 s, longer than the four-second hold, so a switch that had survived
        // would have reached GameStart by now.
        Frames(300);
        // The delegate refers to locals of this round, so it must be removed before they go out of
        // scope and the next round raises the event again.
        EventMgr::RemoveHandler(killer, kill);
        EXPECT_EQ(events.back(), EnumName(killer));
        EXPECT_EQ(Count("GameStart"), 0u);
    }
}

}  // namespace
}  // namespace tumble
