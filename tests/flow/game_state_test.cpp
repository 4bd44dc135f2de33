/*
 * Drives a GameState through wins, deaths, snake deaths and revives, and checks its state, the
 * result windows, the countdown and the stored count of completed levels. Wins and snake deaths
 * are direct calls, while deaths and revives arrive through EventMgr and so reach a GameState only
 * while it listens. The active flag and the clock are class-level and outlive a single GameState,
 * as do the windows, which belong to the fixture's group. Time advances only by frames, so delays
 * are written as frame counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/fail_wnd.h"
#include "flow/game_state.h"
#include "flow/snake_die_wnd.h"
#include "flow/win_wnd.h"
#include "foundation/event_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/prefs/prefs.h"
#include "platform/publishing/analytics.h"
#include "support/engine_fixture.h"
#include "ui/in_game_group.h"
#include "ui/ui_mgr.h"
#include "ui/ui_test_windows.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;
using testing::AddWindow;

// 1 s of scaled time and a frame more, at the fixture's 0.02 s a frame.
constexpr int32_t kOneSecond = 51;

// A level with the three result windows in an in-game group (no animations: they open and hide at once)
// and one GameState.
class GameStateTest : public testing::EngineFixture {
protected:
    // The group stays inactive until its windows and the InGameGroup component are attached, so it
    // wakes complete. The revive counter is added before a GameState exists and also counts the
    // raises a GameState makes itself.
    GameStateTest() {
        SceneNode* group = SceneNode::Create("InGameGroup");
        group->SetActive(false);
        win = AddWindow<WinWnd>(*group, "WinWnd");
        fail = AddWindow<FailWnd>(*group, "FailWnd");
        snake = AddWindow<SnakeDieWnd>(*group, "SnakeDieWnd");
        group->AddComponent<InGameGroup>();
        group->SetActive(true);
        EventMgr::AddHandler(EventId::PlayerRevive, Delegate<void()>([this] { ++revives; }));
    }

    GameState* MakeLevel() { return SceneNode::Create("GameState")->AddComponent<GameState>(); }

    // The order is fixed as win, fail, snake, whichever opened first. Expected lists must follow
    // it: a snake death followed by a fail window reads {"FailWnd", "SnakeDieWnd"}.
    Lines Shown() const {
        Lines shown;
        if (win->Visible()) shown.push_back("WinWnd");
        if (fail->Visible()) shown.push_back("FailWnd");
        if (snake->Visible()) shown.push_back("SnakeDieWnd");
        return shown;
    }

    // An unknown word does nothing, so a new kind of step needs its own line here.
    void Step(const std::string& step, GameState& state) {
        if (step == "win") state.FinishWin();
        if (step == "snake") state.SnakeDie();
        if (step == "death") EventMgr::CallEvent(EventId::PlayerDeath);
        if (step == "revive") EventMgr::CallEvent(EventId::PlayerRevive);
        if (step == "1s") Frames(kOneSecond);
    }

    WinWnd* win = nullptr;
    FailWnd* fail = nullptr;
    SnakeDieWnd* snake = nullptr;
    int32_t revives = 0;
};

TEST_F(GameStateTest, EveryTransitionEndsInItsStateWithItsWindows) {
    struct Case {
        Lines steps;
        GameStateType state;
        bool active;
        Lines shown;
        int32_t revives;  // PlayerRevive raises, the steps' own included
    };
    // Order matters. After a death a win is ignored and the fail window still comes, but after a
    // win a death moves on to Fail and leaves the win window open. A revive ends Fail and SnakeDie
    // but not Win.
    const Case cases[] = {
        {{}, GameStateType::Wait, true, {}, 0},
        {{"win"}, GameStateType::Win, false, {"WinWnd"}, 0},
        {{"death"}, GameStateType::Fail, false, {}, 0},  // the fail window comes a second later
        {{"death", "1s"}, GameStateType::Fail, false, {"FailWnd"}, 0},
        {{"death", "1s", "revive"}, GameStateType::Wait, true, {}, 1},
        {{"death", "win", "1s"}, GameStateType::Fail, false, {"FailWnd"}, 0},
        {{"win", "death", "1s"}, GameStateType::Fail, false, {"WinWnd", "FailWnd"}, 0},
        {{"win", "win"}, GameStateType::Win, false, {"WinWnd"}, 0},
        {{"snake"}, GameStateType::SnakeDie, false, {"SnakeDieWnd"}, 0},
        {{"win", "snake"}, GameStateType::SnakeDie, false, {"WinWnd", "SnakeDieWnd"}, 0},
        // A revive after SnakeDie asks the fail window to close and raises PlayerRevive once more.
        {{"snake", "revive"}, GameStateType::Wait, true, {"SnakeDieWnd"}, 2},
        {{"revive"}, GameStateType::Wait, true, {}, 1},
        {{"win", "revive"}, GameStateType::Win, false, {"WinWnd"}, 1},
        {{"snake", "death", "1s"}, GameStateType::Fail, false, {"FailWnd", "SnakeDieWnd"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.steps));
        // The windows outlive the GameState of the row before, so those it opened must be closed
        // before Shown is compared again.
        UIMgr::CloseAllWindows();
        revives = 0;
        const Ref<GameState> state(MakeLevel());
        for (const std::string& step : c.steps)
            Step(step, *state);
        EXPECT_EQ(state->State(), c.state);
        EXPECT_EQ(GameState::isGameActive, c.active);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(revives, c.revives);
        // Destroying the state at once stops it from listening; otherwise the next row's events
        // would reach two GameStates.
        DestroyImmediate(&state->Node());
    }
}

// The deaths are 25 frames apart, and each look comes 52 frames, or 1.04 s, after its own death:
// 25 + 27 for the first, 27 + 25 for the second. Closing the window in between makes the second
// opening visible.
TEST_F(GameStateTest, TwoDeathsOpenTheFailWindowTwiceEachASecondLater) {
    GameState* state = MakeLevel();
    EventMgr::CallEvent(EventId::PlayerDeath);
    Frames(25);
    EventMgr::CallEvent(EventId::PlayerDeath);
    EXPECT_TRUE(state->IsInvoking("OpenFailWnd"));
    Frames(27);
    EXPECT_EQ(Shown(), Lines{"FailWnd"});
    UIMgr::CloseWnd<FailWnd>();
    EXPECT_TRUE(Shown().empty());
    Frames(25);
    EXPECT_EQ(Shown(), Lines{"FailWnd"});
    EXPECT_FALSE(state->IsInvoking("OpenFailWnd"));
}

TEST_F(GameStateTest, TheCountdownRunsOnScaledTimeWhileInPlayOnly) {
    GameState* state = MakeLevel();
    int32_t steps = 0;
    GameState::OnTimeChanged.Add([&] { ++steps; });
    Frames(50);
    // The clock starts at 0 and runs below it: 50 frames of 0.02 s give -1 s, which is -1/60 of a
    // minute.
    EXPECT_NEAR(GameState::GetRemainingTimeSeconds(), -1.0f, 1e-4);
    EXPECT_NEAR(GameState::GetRemainingTimeMinutes(), -1.0f / 60, 1e-6);
    EXPECT_EQ(steps, 50);
    // Paused: the steps still come, the clock and the fail window's delay stand still.
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_NEAR(GameState::GetRemainingTimeSeconds(), -1.0f, 1e-4);
    EXPECT_EQ(steps, 60);
    EventMgr::CallEvent(EventId::PlayerDeath);
    Frames(100);
    EXPECT_TRUE(Shown().empty());
    Time::SetTimeScale(1);
    Frames(kOneSecond);
    EXPECT_EQ(Shown(), Lines{"FailWnd"});
    // Failed: no countdown.
    const float atFail = GameState::remainingTime;
    steps = 0;
    Frames(10);
    EXPECT_EQ(GameState::remainingTime, atFail);
    EXPECT_EQ(steps, 0);
    // Revived: it runs again; slow motion slows it.
    EventMgr::CallEvent(EventId::PlayerRevive);
    Time::SetTimeScale(0.5f);
    Frames(10);
    // Ten frames at half speed take off 10 * 0.02 * 0.5 = 0.1 s. The same value is expected again
    // after the win, since the clock then stops.
    EXPECT_NEAR(GameState::remainingTime, atFail - 0.1f, 1e-4);
    state->FinishWin();
    Frames(10);
    EXPECT_NEAR(GameState::remainingTime, atFail - 0.1f, 1e-4);
}

// A win counts only when it really moves the state to Win, so neither one after a death nor a
// repeated one adds to the total.
TEST_F(GameStateTest, OnlyAWinCountsACompletedLevelAndOnce) {
    GameState* failed = MakeLevel();
    Step("death", *failed);
    Step("win", *failed);
    EXPECT_EQ(Analytics::Read().levelsCompleted, 0);
    DestroyImmediate(&failed->Node());
    GameState* won = MakeLevel();
    Step("win", *won);
    Step("win", *won);
    EXPECT_EQ(Analytics::Read().levelsCompleted, 1);
    EXPECT_EQ(Prefs::GetInt(Analytics::LevelsCompletedKey), 1);  // stored at once
}

TEST_F(GameStateTest, ALevelStartedAfterAWinIsInPlayAgainAndKeepsTheClassLevelClock) {
    const Ref<GameState> first(MakeLevel());
    Frames(10);
    first->FinishWin();
    EXPECT_FALSE(GameState::isGameActive);
    const float atWin = GameState::remainingTime;
    DestroyImmediate(&first->Node());
    // The restarted level's GameState.
    GameState* second = MakeLevel();
    EXPECT_EQ(second->State(), GameStateType::Wait);
    EXPECT_TRUE(GameState::isGameActive);
    Frames(10);
    // Ten frames take 0.2 s off the value left at the win. A new GameState sets isGameActive again
    // but does not reset the clock.
    EXPECT_NEAR(GameState::remainingTime, atWin - 0.2f, 1e-4);
}

TEST_F(GameStateTest, ADisabledOrDestroyedGameStateNoLongerListens) {
    GameState* state = MakeLevel();
    state->SetEnabled(false);
    EventMgr::CallEvent(EventId::PlayerDeath);
    EXPECT_EQ(state->State(), GameStateType::Wait);
    state->SetEnabled(true);
    EventMgr::CallEvent(EventId::PlayerDeath);
    EXPECT_EQ(state->State(), GameStateType::Fail);
    DestroyImmediate(&state->Node());
    // The death above had a fail window pending. That delayed call must end with the object, and
    // the new death must find no listener, so no window shows after a full second. The state
    // pointer is dead from here on.
    EventMgr::CallEvent(EventId::PlayerRevive);
    EventMgr::CallEvent(EventId::PlayerDeath);
    Frames(kOneSecond);
    EXPECT_TRUE(Shown().empty());
}

// After SnakeDie, handling a revive raises PlayerRevive a second time from inside the first raise.
// The listener destroys the GameState in that nested raise, so control returns into a handler
// whose object is gone. Both raises are still counted, and isGameActive, false since the snake
// death, ends up true.
TEST_F(GameStateTest, AReviveListenerThatDestroysTheGameStateInTheSecondRaiseEndsItQuietly) {
    Ref<GameState> state;
    int32_t calls = 0;
    // Added before the GameState's own handler, so the nested raise reaches it first.
    EventMgr::AddHandler(EventId::PlayerRevive, Delegate<void()>([&] {
                             if (++calls == 2 && state) DestroyImmediate(&state->Node());
                         }));
    state = MakeLevel();
    state->SnakeDie();
    EventMgr::CallEvent(EventId::PlayerRevive);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(revives, 2);
    EXPECT_FALSE(state);
    EXPECT_TRUE(GameState::isGameActive);
}

}  // namespace
}  // namespace tumble
