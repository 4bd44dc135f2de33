/*
 * Plays the game's screens with simulated taps and follows where their buttons lead. The first
 * fixture builds a menu and levels from generated JSON, with buttons at known positions, and
 * counts transports, game starts and revives through the event manager. Cases open a window as the
 * game would, click a column, and check visibility, time scale, stamina, game state and active
 * scene. A table drives the plain buttons, while stamina, pausing, advertisements and the treasure
 * chest have cases of their own. A second fixture runs one longer journey through the shipped
 * scenes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/currency_mgr.h"
#include "flow/fail_wnd.h"
#include "flow/game_state.h"
#include "flow/in_game_wnd.h"
#include "flow/menu_wnd.h"
#include "flow/pause_wnd.h"
#include "flow/scenario_mgr.h"
#include "flow/snake_die_wnd.h"
#include "flow/win_wnd.h"
#include "foundation/event_mgr.h"
#include "platform/animation/animator.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/hud_mgr.h"
#include "platform/publishing/treasure_wnd.h"
#include "platform/scene/scene_manager.h"
#include "support/engine_fixture.h"
#include "ui/in_game_group.h"
#include "ui/menu_group.h"
#include "ui/ui_mgr.h"

namespace tumble {
namespace {

// Where the scenes below place their buttons: one row across the screen's middle, 100 x 100 each.
constexpr float kRowY = 360;
// These come to 190, 490, 790 and 1090. Neighbours are 300 apart and the buttons 100 wide, so a
// tap at a column's centre cannot reach the next button.
constexpr float kCol1 = 640 - 450, kCol2 = 640 - 150, kCol3 = 640 + 150, kCol4 = 640 + 450;
// Matches the pause button's offset of 560 from the centre at 640. Its left edge is at 1150, just
// past the right edge of the fourth column at 1140.
constexpr float kPauseX = 1200;

// Takes x as a screen position and writes the offset from the centre, so 190 becomes -450. The id
// is spliced in without escaping and must therefore contain no quotes or backslashes.
std::string ButtonJson(const std::string& id, float x) {
    return R"({"name": ")" + id + R"(", "id": ")" + id +
           R"(", "components": [{"type": "UIRect", "sizeDelta": [100, 100], "anchoredPosition": [)" +
           std::to_string(x - 640) + R"(, 0]}, {"type": "Image"}, {"type": "Button"}]})";
}

// A full-screen window of class `type` whose fields name the buttons given (field, id, x).
struct ButtonSpec {
    std::string field, id;
    float x;
};
std::string WindowJson(const std::string& type, const std::vector<ButtonSpec>& buttons) {
    std::string fields, children;
    for (const ButtonSpec& b : buttons) {
        // The leading comma is needed because the fields follow the type entry. A spec of StartBtn
        // and MenuStart adds a StartBtn field with the value #MenuStart, which refers to the child
        // built on the next line under that id.
        fields += R"(, ")" + b.field + R"(": "#)" + b.id + R"(")";
        children += (children.empty() ? "" : ", ") + ButtonJson(b.id, b.x);
    }
    // The window starts inactive, so it is seen only once something opens it. The stretched
    // anchors with a zero size delta make it fill its parent.
    return R"({"name": ")" + type + R"(", "id": ")" + type + R"(", "active": false, "components": [)" +
           R"({"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, )" +
           R"({"type": ")" + type + R"(")" + fields + "}], \"children\": [" + children + "]}";
}

// The open and close arguments are lists of quoted references, already separated by commas, and go
// between the array brackets as they are. An empty string thus gives an empty array.
std::string GroupJson(const std::string& type, const std::string& open, const std::string& close,
                      const std::string& windows) {
    return R"({"name": ")" + type +
           R"(", "components": [{"type": "Canvas"}, {"type": "UIRect"}, {"type": ")" + type +
           R"(", "OpenWindowArr": [)" + open + R"(], "CloseWindowArr": [)" + close + "]}], \"children\": [" +
           windows + "]}";
}

std::string MenuSceneJson() {
    return R"({"nodes": [)" +
           GroupJson("MenuGroup", R"("#MenuWnd")", "",
                     WindowJson("MenuWnd", {{"StartBtn", "MenuStart", 640}})) +
           "]}";
}

// A level: its game state and the in-game group with every in-game window, as the shipped levels hold them.
std::string LevelSceneJson() {
    // Written out by hand because its button is not named by a field of the window: it carries a
    // PauseBtn component of its own, which WindowJson cannot express.
    const std::string inGame =
        R"({"name": "InGameWnd", "id": "InGameWnd", "active": false, "components": [)"
        R"({"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},)"
        R"( {"type": "InGameWnd"}], "children": [{"name": "PauseBtn", "components": [)"
        R"({"type": "UIRect", "sizeDelta": [100, 100], "anchoredPosition": [560, 0]},)"
        R"( {"type": "Image"}, {"type": "Button"}, {"type": "PauseBtn"}]}]})";
    const std::string windows = inGame + ", " +
                                WindowJson("PauseWnd", {{"returnToMainMenuButton", "PauseReturn", kCol1},
                                                        {"restartGameButton", "PauseRestart", kCol2},
                                                        {"continueGameButton", "PauseContinue", kCol3}}) +
                                ", " +
                                WindowJson("WinWnd", {{"returnToMainMenuButton", "WinReturn", kCol1},
                                                      {"restartGameButton", "WinRestart", kCol2},
                                                      {"continueGameButton", "WinContinue", kCol3}}) +
                                ", " +
                                WindowJson("FailWnd", {{"btn_Return", "FailReturn", kCol1},
                                                       {"btn_Retry", "FailRetry", kCol2},
                                                       {"btn_Revive", "FailRevive", kCol3},
                                                       {"btn_Restart", "FailRestart", kCol4}}) +
                                ", " +
                                WindowJson("SnakeDieWnd", {{"btn_Return", "SnakeReturn", kCol1},
                                                           {"btn_Retry", "SnakeRetry", kCol2},
                                                           {"btn_Revive", "SnakeRevive", kCol3},
                                                           {"btn_Restart", "SnakeRestart", kCol4}});
    // GameState is a root node of its own, which is where the fixture's State looks for it.
    return R"({"nodes": [{"name": "GameState", "components": [{"type": "GameState"}]}, )" +
           GroupJson("InGameGroup", R"("#InGameWnd")",
                     R"("#PauseWnd", "#WinWnd", "#FailWnd", "#SnakeDieWnd")", windows) +
           "]}";
}

std::string ScenePath(ScenarioEnum scenario) {
    return "Scenes/Test" + EnumName(scenario);
}

// How a case reaches an in-level window, and where a button of it leads.
enum class Opener { Pause, Win, Fail, SnakeDie };
enum class Leads { Stay, Menu, Restart };

// The build list with the test menu and levels; the loading window is the shipped one.
class ScreenFlow : public testing::EngineFixture {
protected:
    ScreenFlow() : EngineFixture(testing::ContentSettings()) {
        engine.Project().scenes.clear();
        for (ScenarioEnum scenario : EnumTraits<ScenarioEnum>::Values()) {
            // Default gets an empty scene so that the menu and the levels keep their build
            // indices.
            const std::string json = scenario == ScenarioEnum::Menu      ? MenuSceneJson()
                                     : scenario == ScenarioEnum::Default ? std::string(R"({"nodes": []})")
                                                                         : LevelSceneJson();
            engine.Project().scenes.push_back(ScenePath(scenario));
            engine.Resources().RegisterSource(ScenePath(scenario), Json::parse(json));
        }
        EventMgr::AddHandler(EventId::TransportStart, Delegate<void()>([this] {
                                 ++transports;
                                 // Records the time scale at the moment of the request, which
                                 // shows whether a paused game was set running before the switch
                                 // began rather than after it.
                                 timeScaleAtTransport = Time::timeScale();
                             }));
        EventMgr::AddHandler(EventId::GameStart, Delegate<void()>([this] { ++gameStarts; }));
        EventMgr::AddHandler(EventId::PlayerRevive, Delegate<void()>([this] { ++revives; }));
        AdMgr& ads = AdMgr::Install();
        // Half a second, or 25 frames at 0.02 s, keeps the advertisement short yet long enough to
        // see the window waiting for it.
        ads.rewardSeconds = 0.5f;
        ads.treasureAvailable = false;  // the shipped policy offers the chest; the cases that want it say so
        // The starting stamina is above zero, so a button that wrongly spends some shows up as a
        // lower count.
        CurrencyMgr::SetCurrency(CurrencyType::Power, 5);
    }
    // The currency values are class state and would otherwise carry over into the next case.
    void TearDown() override { CurrencyMgr::ResetClassState(); }
    static int32_t Stamina() { return CurrencyMgr::GetCurrency(CurrencyType::Power); }

    void StartIn(ScenarioEnum scenario) {
        engine.LoadScene(static_cast<int32_t>(scenario));
        Frame();
    }
    // Here n is a total since the start of the case; the counter is not reset between switches.
    void UntilGameStart(int32_t n) {
        FramesUntil([&] { return gameStarts >= n; }, 400);
    }
    void Click(float x) { Tap({x, kRowY}); }

    std::string ActiveScene() { return std::string(engine.ActiveScene().Name()); }
    // Looks only at the roots of the active scene and gives null where there is no such node, as
    // in the menu.
    GameState* State() {
        for (SceneNode* root : engine.ActiveScene().Roots())
            if (root->Name() == "GameState") return root->GetComponent<GameState>();
        return nullptr;
    }
    // A window that UIMgr cannot find counts as not shown, so this can be asked in any scene.
    template <typename W>
    static bool Shown() {
        W* window = UIMgr::GetWindow<W>();
        return window && window->Visible();
    }

    // Opens the window as the game does and returns whether it shows.
    bool Open(Opener opener) {
        // Null outside a level, and the win and snake endings use it directly, so a level must
        // have been started first.
        GameState* state = State();
        switch (opener) {
            case Opener::Pause:
                // Pausing goes through a real tap, so it needs the in-game window to be up with
                // nothing covering its button.
                Click(kPauseX);
                return Shown<PauseWnd>();
            case Opener::Win:
                state->FinishWin();
                return Shown<WinWnd>();
            case Opener::Fail:
                EventMgr::CallEvent(EventId::PlayerDeath);
                // 51 frames at 0.02 s make 1.02 s, one frame past the delay.
                Frames(51);  // the game state opens the fail window a second later
                return Shown<FailWnd>();
            case Opener::SnakeDie:
                state->SnakeDie();
                return Shown<SnakeDieWnd>();
        }
        return false;
    }
    static bool AnyResultShown() {
        return Shown<PauseWnd>() || Shown<WinWnd>() || Shown<FailWnd>() || Shown<SnakeDieWnd>();
    }

    int32_t transports = 0, gameStarts = 0, revives = 0;
    float timeScaleAtTransport = -1;
};

// The tap's effects are checked before any further wait: the menu is closed, stamina has gone from
// 5 to 4 and the switch is running by the time Click returns.
TEST_F(ScreenFlow, StartClosesTheMenuSpendsOneStaminaAndPlaysLevel1) {
    StartIn(ScenarioEnum::Menu);
    ASSERT_TRUE(Shown<MenuWnd>());
    Click(640);
    EXPECT_FALSE(Shown<MenuWnd>());
    EXPECT_EQ(Stamina(), 4);
    EXPECT_TRUE(ScenarioMgr::Instance()->IsSwitching());
    UntilGameStart(1);
    EXPECT_EQ(ActiveScene(), "TestLevel1");
    EXPECT_TRUE(UIMgr::GetGroup<InGameGroup>()->Visible());
    EXPECT_FALSE(UIMgr::GetGroup<MenuGroup>()->Visible());
    EXPECT_TRUE(Shown<InGameWnd>());
    EXPECT_EQ(transports, 1);
}

// Two fingers on start in one frame, and a second start while the first one's switch runs (the loading
// window covers the button then, so it comes from a wired or scripted call): one stamina, one load.
TEST_F(ScreenFlow, ADoubleTapOnStartSpendsOnceAndLoadsOnce) {
    StartIn(ScenarioEnum::Menu);
    // Pointers 0 and 1 go down and up before a frame is run, so both presses reach the button in
    // the same frame.
    Down({640, kRowY}, 0);
    Down({640, kRowY}, 1);
    Up(0);
    Up(1);
    Frame();
    EXPECT_EQ(Stamina(), 4);
    ASSERT_TRUE(ScenarioMgr::Instance()->IsSwitching());
    auto* menu = UIMgr::GetWindow<MenuWnd>();
    // The menu is opened again so that its closing can be seen a second time, and the handler is
    // then called directly, bypassing the covered button.
    UIMgr::OpenWnd<MenuWnd>();
    menu->StartBtnOnClick();
    EXPECT_FALSE(menu->Visible()) << "the window closes whatever follows";
    EXPECT_EQ(Stamina(), 4);
    UntilGameStart(1);
    // Another second of frames gives a wrongly accepted second request time to raise its events
    // before the counts are compared.
    Frames(50);
    EXPECT_EQ(transports, 1);
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(Stamina(), 4);
    EXPECT_EQ(ActiveScene(), "TestLevel1");
}

TEST_F(ScreenFlow, StartWithNoStaminaHidesTheMenuOffersStaminaAndLoadsNothing) {
    CurrencyMgr::SetCurrency(CurrencyType::Power, 0);
    StartIn(ScenarioEnum::Menu);
    Click(640);
    EXPECT_FALSE(Shown<MenuWnd>());
    ASSERT_NE(HUDMgr::Current(), nullptr);
    EXPECT_EQ(HUDMgr::Current()->title, "体力不足");
    EXPECT_FALSE(ScenarioMgr::Instance()->IsSwitching());
    // 300 frames are 6 s, longer than a whole switch with its loading window, so a late start
    // would be noticed.
    Frames(300);
    EXPECT_EQ(transports, 0);
    EXPECT_EQ(ActiveScene(), "TestMenu");
    EXPECT_EQ(Stamina(), 0);
}

// One button of an in-level window: how the window is reached, where its button is and what it leads to.
struct ButtonCase {
    const char* name;
    Opener opener;
    float x;
    Leads leads;
    // Whether the in-game window is back directly after the click, before any scene has loaded. It
    // tells apart buttons that end in the same scene.
    bool opensInGameGroupFirst;
};

// Makes Google Test print the case by name instead of dumping the bytes of the struct.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelWindowButton : public ScreenFlow, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(LevelWindowButton, ClosesItsWindowAndLeadsWhereItSays) {
    const ButtonCase& c = GetParam();
    StartIn(ScenarioEnum::Level1);
    Frame();
    // Turns false when its scene is unloaded. That is how a restart is told from staying in the
    // level, since both end with Level1 active.
    const Ref<GameState> firstRun(State());
    ASSERT_TRUE(firstRun);
    ASSERT_TRUE(Open(c.opener));
    // Taken after the window is open, because opening it may itself change the state. A button
    // that stays must leave this later value untouched.
    const GameStateType stateBefore = firstRun->State();
    // The in-game group re-opening shows its InGameWnd at once; hide it to see whether that happens.
    UIMgr::CloseWnd<InGameWnd>();
    Frame();

    Click(c.x);
    EXPECT_FALSE(AnyResultShown());
    EXPECT_EQ(Shown<InGameWnd>(), c.opensInGameGroupFirst);
    // Checked for each window, though the pause window is the one shown here to stop time; the
    // others must not leave it altered either.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(ScenarioMgr::Instance()->IsSwitching(), c.leads != Leads::Stay);

    if (c.leads == Leads::Stay) {
        // Waits well beyond the length of a switch, so that the zero count of transports means
        // none was merely delayed.
        Frames(300);
        EXPECT_EQ(transports, 0);
        EXPECT_TRUE(firstRun) << "the player stays in the level";
        EXPECT_EQ(firstRun->State(), stateBefore);
    } else {
        UntilGameStart(1);
        EXPECT_EQ(transports, 1);
        EXPECT_EQ(timeScaleAtTransport, 1.0f);
        EXPECT_FALSE(firstRun) << "the level scene was unloaded";
        if (c.leads == Leads::Menu) {
            EXPECT_EQ(ActiveScene(), "TestMenu");
            EXPECT_TRUE(Shown<MenuWnd>());
            EXPECT_FALSE(UIMgr::GetGroup<InGameGroup>()->Visible());
        } else {
            EXPECT_EQ(ActiveScene(), "TestLevel1");
            ASSERT_NE(State(), nullptr);
            // Read from the new scene's GameState, as the one from the first run is gone.
            EXPECT_EQ(State()->State(), GameStateType::Wait);
            EXPECT_TRUE(GameState::isGameActive);
            EXPECT_TRUE(Shown<InGameWnd>());
        }
    }
    EXPECT_EQ(Stamina(), 5) << "no screen button but start costs stamina";
    EXPECT_EQ(revives, 0);
}

// The third column of the fail and snake windows is left out because it revives through an
// advertisement, which has its own case. Among the buttons that restart, only SnakeRetry does so
// without first bringing the in-game group back.
INSTANTIATE_TEST_SUITE_P(
    Screens, LevelWindowButton,
    ::testing::Values(ButtonCase{"PauseReturn", Opener::Pause, kCol1, Leads::Menu, false},
                      ButtonCase{"PauseRestart", Opener::Pause, kCol2, Leads::Restart, true},
                      ButtonCase{"PauseContinue", Opener::Pause, kCol3, Leads::Stay, false},
                      ButtonCase{"WinReturn", Opener::Win, kCol1, Leads::Menu, false},
                      ButtonCase{"WinRestart", Opener::Win, kCol2, Leads::Restart, true},
                      ButtonCase{"WinContinue", Opener::Win, kCol3, Leads::Stay, false},
                      ButtonCase{"FailReturn", Opener::Fail, kCol1, Leads::Menu, false},
                      ButtonCase{"FailRetry", Opener::Fail, kCol2, Leads::Restart, true},
                      ButtonCase{"FailRestart", Opener::Fail, kCol4, Leads::Restart, true},
                      ButtonCase{"SnakeReturn", Opener::SnakeDie, kCol1, Leads::Menu, false},
                      ButtonCase{"SnakeRetry", Opener::SnakeDie, kCol2, Leads::Restart, false},
                      ButtonCase{"SnakeRestart", Opener::SnakeDie, kCol4, Leads::Restart, true}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenFlow, PauseStopsGameTimeAndItsCloseRestoresFullSpeedAfterSlowMotion) {
    StartIn(ScenarioEnum::Level1);
    Frame();
    // Any scale other than 0 and 1 would do. It shows that closing the pause window sets full
    // speed and does not put back the 0.3 that was in force before.
    Time::SetTimeScale(0.3f);  // slow motion
    Click(kPauseX);
    ASSERT_TRUE(Shown<PauseWnd>());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Opened from hidden, its show runs twice.
    EXPECT_EQ(AdMgr::Instance()->nativesShown(),
              (std::vector<NativeAdKind>{NativeAdKind::Pause, NativeAdKind::Pause}));
    EXPECT_EQ(AdMgr::Instance()->CurrentSdk().bannersShown(), 2);
    // The countdown serves as a clock: it must be equal after 20 paused frames and lower after 5
    // running ones, so a countdown that never moves fails too.
    const float countdown = GameState::remainingTime;
    Frames(20);
    EXPECT_EQ(GameState::remainingTime, countdown) << "game time stands still while paused";
    Click(kCol3);
    EXPECT_FALSE(Shown<PauseWnd>());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Frames(5);
    EXPECT_LT(GameState::remainingTime, countdown);
}

// A completed rewarded advertisement closes the window and raises PlayerRevive; the game state goes back to
// play. One closed early or without fill leaves the window open and the state as it was.
TEST_F(ScreenFlow, OnlyACompletedAdvertisementRevives) {
    struct Case {
        Opener opener;
        AdOutcome outcome;
        // A completed advertisement gives 1 for the fail window and 2 for the snake window. The
        // other outcomes give 0 for both.
        int32_t revivesRaised;  // the snake ending's state raises PlayerRevive once more as it revives
    };
    for (const Case& c :
         {Case{Opener::Fail, AdOutcome::Complete, 1}, Case{Opener::Fail, AdOutcome::ClosedEarly, 0},
          Case{Opener::Fail, AdOutcome::NoFill, 0}, Case{Opener::SnakeDie, AdOutcome::Complete, 2},
          Case{Opener::SnakeDie, AdOutcome::ClosedEarly, 0}, Case{Opener::SnakeDie, AdOutcome::NoFill, 0}}) {
        SCOPED_TRACE(std::string(c.opener == Opener::Fail ? "fail " : "snake ") +
                     std::string(EnumName(c.outcome)));
        // Reset for each row, since the handler keeps adding for as long as the fixture lives.
        revives = 0;
        StartIn(ScenarioEnum::Level1);
        Frame();
        ASSERT_TRUE(Open(c.opener));
        GameState* state = State();
        const GameStateType before = state->State();
        // Must come before the click, which is what requests the advertisement and uses up the
        // forced outcome.
        AdMgr::ForceNextOutcome(c.outcome);
        Click(kCol3);
        EXPECT_TRUE(AnyResultShown()) << "the window waits for the advertisement";
        FramesUntil([] { return !AdMgr::Instance()->IsShowingReward(); });
        // Two more frames let the result of the finished advertisement reach the window and the
        // game state.
        Frames(2);
        // Confirms that the forced outcome was the one played; without this, a row could pass on a
        // different ending.
        EXPECT_EQ(AdMgr::Instance()->outcomes().back(), c.outcome);
        EXPECT_EQ(revives, c.revivesRaised);
        if (c.outcome == AdOutcome::Complete) {
            EXPECT_FALSE(AnyResultShown());
            EXPECT_EQ(state->State(), GameStateType::Wait);
            EXPECT_TRUE(GameState::isGameActive);
        } else {
            EXPECT_TRUE(AnyResultShown());
            EXPECT_EQ(state->State(), before);
            EXPECT_FALSE(GameState::isGameActive);
        }
        EXPECT_EQ(transports, 0);
        // The rows that end without a revive leave their window open, and it must not count as
        // shown in the next row.
        UIMgr::CloseAllWindows();
    }
}

// The win window offers the treasure chest on the VivoApk channel only, when the layer allows it.
TEST_F(ScreenFlow, TheWinWindowOpensTheTreasureChestOnlyOnVivoApkWhenAllowed) {
    // The first two rows each meet one of the two conditions and the last meets both, so neither
    // the platform nor the availability is enough alone.
    struct Case {
        AdPlatform platform;
        bool available;
        bool opens;
    };
    // The chest stays open once opened, so the case that opens it comes last.
    for (const Case& c : {Case{AdPlatform::VivoApk, false, false}, Case{AdPlatform::Default, true, false},
                          Case{AdPlatform::VivoApk, true, true}}) {
        SCOPED_TRACE(std::string(EnumName(c.platform)) + (c.available ? " available" : " unavailable"));
        StartIn(ScenarioEnum::Level1);
        Frame();
        // Both values are set before the win window is opened, because the offer is decided as it
        // shows.
        AdMgr::Instance()->platform = c.platform;
        AdMgr::Instance()->treasureAvailable = c.available;
        ASSERT_TRUE(Open(Opener::Win));
        EXPECT_EQ(TreasureWnd::IsOpen(), c.opens);
        UIMgr::CloseAllWindows();
    }
}

// The shipped scenes and windows, played with taps: start, a death and a revive, then pause and back.
class ShippedScreens : public testing::EngineFixture {
protected:
    ShippedScreens() : EngineFixture(testing::ContentSettings()) {
        EventMgr::AddHandler(EventId::GameStart, Delegate<void()>([this] { ++gameStarts; }));
        AdMgr::Install().rewardSeconds = 0.5f;
    }

    // Visible becomes true while the opening animation still runs. Waiting until the animator has
    // left OnShow means that the next tap meets a window that has settled.
    template <typename W>
    bool OpenedFully() {
        W* window = UIMgr::GetWindow<W>();
        return window && window->Visible() && !window->anim->IsCurrentState("OnShow");
    }

    int32_t gameStarts = 0;
};

// Stamina starts at 3, drops to 2 with the start button and must still be 2 at the end, as neither
// the revive nor the return to the menu costs any.
TEST_F(ShippedScreens, FromTheMenuIntoLevel1ThroughAReviveAndBackByThePauseWindow) {
    AdMgr::Install().treasureAvailable = false;
    CurrencyMgr::SetCurrency(CurrencyType::Power, 3);
    engine.LoadScene(static_cast<int32_t>(ScenarioEnum::Menu));
    FramesUntil([&] { return OpenedFully<MenuWnd>(); });
    Tap({640, 380});  // start
    FramesUntil([&] { return gameStarts == 1; }, 400);
    EXPECT_EQ(engine.ActiveScene().Name(), "Level1");
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Power), 2);
    FramesUntil([&] { return OpenedFully<InGameWnd>(); });

    EventMgr::CallEvent(EventId::PlayerDeath);
    // The cap of 100 frames is 2 s: one for the delay before the fail window opens, the rest for
    // its animation.
    FramesUntil([&] { return OpenedFully<FailWnd>(); }, 100);
    AdMgr::Instance()->ForceNextReward(true);
    Tap({640, 420});  // revive
    // The advertisement lasts 0.5 s, about 25 frames, before the window can close, so the wait is
    // on the window and not on a fixed number of frames.
    FramesUntil([&] { return !UIMgr::GetWindow<FailWnd>()->Visible(); }, 100);
    EXPECT_TRUE(GameState::isGameActive);

    Tap({1210, 650});  // pause
    // Time stops with the tap itself, yet the wait below still ends, so the window's opening
    // animation must advance while the time scale is 0.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    FramesUntil([&] { return OpenedFully<PauseWnd>(); });
    Tap({640, 220});  // return to the menu
    EXPECT_EQ(Time::timeScale(), 1.0f);
    FramesUntil([&] { return gameStarts == 2; }, 400);
    EXPECT_EQ(engine.ActiveScene().Name(), "Menu");
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Power), 2);
    EXPECT_TRUE(UIMgr::GetWindow<MenuWnd>()->Visible());
    EXPECT_FALSE(UIMgr::GetGroup<InGameGroup>()->Visible());
    // The shipped content has to get through the whole journey without logging an error; warnings
    // are not checked here.
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty()) << ::testing::PrintToString(log.Lines(LogLevel::Error));
}

}  // namespace
}  // namespace tumble
