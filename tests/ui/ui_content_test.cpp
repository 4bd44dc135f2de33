/*
 * Runs the in-game and menu screens in a live engine and checks what a player would meet: which
 * windows show, which object a point on the screen hits, what the texts say in each language and
 * what a second copy of a group does. A group has to be placed or loaded before UIMgr can find it
 * and its windows by class. Input arrives as taps or direct calls, time advances in stepped
 * frames, and the outcome is read from the windows, the raycast and the captured log, whose lines
 * also tell when an opening animation has ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency_menu_wnd.h"
#include "flow/controller_wnd.h"
#include "flow/fail_wnd.h"
#include "flow/in_game_wnd.h"
#include "flow/menu_wnd.h"
#include "flow/pause_wnd.h"
#include "flow/snake_die_wnd.h"
#include "flow/win_wnd.h"
#include "localization/localization_manager.h"
#include "platform/animation/animator.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/input/pointer_feed.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "ui/in_game_group.h"
#include "ui/menu_group.h"
#include "ui/ui_manager.h"
#include "ui/ui_mgr.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

// Seconds per stepped frame, so ten frames cover half a second.
constexpr float kDt = 0.05f;

// Builds the log line a window writes when its opening animation ends. Tests wait for it or count
// it, so the colour tag and the wording have to match the logged text.
std::string Opened(const std::string& window) {
    return "<color=green>GameLog:</color> " + window + "打开界面动画结束";
}

// The game's UI content on a 1280x720 screen, driven by taps the way a finger would.
class UIContent : public testing::EngineFixture {
protected:
    // Frames long enough that the windows' animations end within the counts below.
    UIContent() : EngineFixture(testing::ContentSettings(), kDt) {}

    // Loads a template and puts a copy of it in the scene. A failed load is recorded together with
    // the captured errors and gives null. EXPECT is used because a fatal ASSERT cannot stand in a
    // function that returns a value, so the calling test runs on unless it checks the result.
    SceneNode* Place(const std::string& path) {
        SceneNode* source = Resources::Load<SceneNode>(path);
        EXPECT_NE(source, nullptr) << path << ": " << ::testing::PrintToString(log.Lines(LogLevel::Error));
        return source ? Instantiate(*source) : nullptr;
    }

    // Names the object a pointer at this place would reach. A miss gives "none", so a failed
    // comparison prints something readable instead of dereferencing null.
    std::string HitName(Vector2 point) {
        SceneNode* hit = EventSystem::Current().Raycast(point);
        return hit ? std::string(hit->Name()) : "none";
    }
};

TEST_F(UIContent, TheInGameGroupOpensItsScreensAndHidesTheOthers) {
    ASSERT_NE(Place("UI/InGameGroup"), nullptr);
    // The cast gives null for a missing entry and for a registered object of another class, so the
    // next check covers both.
    auto* group = dynamic_cast<InGameGroup*>(UIMgr::GetGroup<InGameGroup>());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->windowArr.size(), 7u);  // with the coin counter
    // The menu group's canvas has order 0, so 200 with its own sorting puts this group in front
    // when both are shown.
    EXPECT_EQ(group->GetComponent<Canvas>()->sortingOrder, 200);
    EXPECT_TRUE(group->GetComponent<Canvas>()->overrideSorting);
    InGameWnd* inGame = UIMgr::GetWindow<InGameWnd>();
    ASSERT_NE(inGame, nullptr);
    EXPECT_EQ(inGame->CurrentGroup(), group);
    // The vector type is spelled out because the two pointers have different classes and a bare
    // list could not deduce a common one.
    for (UIWindowEntity* shown : std::vector<UIWindowEntity*>{inGame, UIMgr::GetWindow<ControllerWnd>()}) {
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->Visible()) << shown->ShortName();
    }
    // These windows belong to the group but start closed: the visible flag and the node's own
    // active state must both be off, while the animator is already bound for the first opening.
    for (UIWindowEntity* hidden :
         std::vector<UIWindowEntity*>{UIMgr::GetWindow<PauseWnd>(), UIMgr::GetWindow<WinWnd>(),
                                      UIMgr::GetWindow<FailWnd>(), UIMgr::GetWindow<SnakeDieWnd>()}) {
        ASSERT_NE(hidden, nullptr);
        SCOPED_TRACE(hidden->ShortName());
        EXPECT_FALSE(hidden->Visible());
        EXPECT_FALSE(hidden->Node().ActiveSelf());
        EXPECT_NE(hidden->anim.get(), nullptr);
    }
    // Steps frames until the in-game screen reports the end of its opening. By then a pause screen
    // that had wrongly opened along with it could have logged its own line.
    FramesUntil([&] { return log.Contains(Opened("InGameWnd")); });
    EXPECT_FALSE(log.Contains(Opened("PauseWnd")));
    // The touch controls are laid out on the in-game screen and start without complaint.
    EXPECT_NE(inGame->Node().Find("TouchControls"), nullptr);
    // Checked last, so problems logged while loading, at start or during the stepped frames count
    // too.
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
}

TEST_F(UIContent, TappingPauseOpensThePauseScreenAndContinueClosesIt) {
    Place("UI/InGameGroup");
    PauseWnd* pause = UIMgr::GetWindow<PauseWnd>();
    ASSERT_NE(pause, nullptr);
    // Lets half a second pass so the in-game screen can settle before it is tapped.
    Frames(10);
    // The centre of the button, with y counted upwards from the bottom: 1280 - 20 - 50 = 1210 and
    // 720 - 20 - 50 = 650.
    const Vector2 pauseButton{1210, 650};    // 100 x 100, 20 px from the top right corner
    // The middle of the screen is at 640, 360, and 60 px above it gives 420.
    const Vector2 continueButton{640, 420};  // centred, 60 px above the middle
    EXPECT_EQ(HitName(pauseButton), "PauseButton");

    Tap(pauseButton);
    EXPECT_TRUE(pause->Visible());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Either state is accepted: the animation may still be running after the tap or may already
    // have ended, depending on how long the tap took.
    EXPECT_TRUE(pause->anim->IsCurrentState("OnShow") || log.Contains(Opened("PauseWnd")));
    // Its animation runs in unscaled time, so it opens while game time stands still.
    FramesUntil([&] { return log.Contains(Opened("PauseWnd")); });
    // The pause screen covers the in-game screen: its backdrop takes the taps now.
    EXPECT_EQ(HitName(pauseButton), "PauseWnd");
    // The same point as the first tap now lands on the backdrop, so the pause screen must not open
    // a second time and its opening line stays at one.
    Tap(pauseButton);
    EXPECT_EQ(log.Count(Opened("PauseWnd")), 1u);

    EXPECT_EQ(HitName(continueButton), "ContinueButton");
    Tap(continueButton);
    // Game time resumes as soon as the button is tapped, before the hide animation has finished.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(pause->Visible());  // through its hide animation
    EXPECT_TRUE(pause->anim->IsCurrentState("OnHide"));
    // The window stays visible until the animation ends; then its node is switched off and the
    // pause button below can be hit again.
    FramesUntil([&] { return !pause->Visible(); });
    EXPECT_FALSE(pause->Node().ActiveSelf());
    EXPECT_EQ(HitName(pauseButton), "PauseButton");
}

// Every button field of the shipped windows names its own button, and a tap at the button's place reaches it.
TEST_F(UIContent, TheWindowsButtonsAreWiredAndWhereTheyShow) {
    Place("UI/MenuGroup");
    Place("UI/InGameGroup");
    auto* pause = UIMgr::GetWindow<PauseWnd>();
    auto* win = UIMgr::GetWindow<WinWnd>();
    auto* fail = UIMgr::GetWindow<FailWnd>();
    auto* snake = UIMgr::GetWindow<SnakeDieWnd>();
    auto* menu = UIMgr::GetWindow<MenuWnd>();
    // The table below reads the button fields through these pointers, so a missing window has to
    // end the test here.
    ASSERT_TRUE(pause && win && fail && snake && menu);
    struct Case {
        UIWindowEntity* window;
        Button* button;
        const char* name;
        Vector2 at;
    };
    // Button centres in a column 100 px apart, from the top down. The windows share these places,
    // so a case is told apart by its window as well as by its point.
    const Vector2 first{640, 420}, second{640, 320}, third{640, 220}, fourth{640, 120};
    const Case cases[] = {
        {pause, pause->continueGameButton.get(), "ContinueButton", first},
        {pause, pause->restartGameButton.get(), "RestartButton", second},
        {pause, pause->returnToMainMenuButton.get(), "ReturnButton", third},
        {win, win->continueGameButton.get(), "ContinueButton", first},
        {win, win->restartGameButton.get(), "RestartButton", second},
        {win, win->returnToMainMenuButton.get(), "ReturnButton", third},
        {fail, fail->btn_Revive.get(), "ReviveButton", first},
        {fail, fail->btn_Retry.get(), "RetryButton", second},
        {fail, fail->btn_Restart.get(), "RestartButton", third},
        {fail, fail->btn_Return.get(), "ReturnButton", fourth},
        {snake, snake->btn_Revive.get(), "ReviveButton", first},
        {snake, snake->btn_Retry.get(), "RetryButton", second},
        {snake, snake->btn_Restart.get(), "RestartButton", third},
        {snake, snake->btn_Return.get(), "ReturnButton", fourth},
        {menu, menu->StartBtn.get(), "StartButton", {640, 380}},
        {menu, menu->SelectLevelBtn.get(), "SelectLevelButton", {640, 270}},
    };
    // The in-game group draws over the menu, so it stays closed except while one of its own
    // windows is being checked. Otherwise the two menu cases would hit its controls.
    UIMgr::CloseGroup<InGameGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window->ShortName()) + " " + c.name);
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->Node().Name(), c.name);
        // The name alone is not enough: "RestartButton" exists in four windows, so a field could
        // name a button of the wrong one.
        EXPECT_TRUE(c.button->Node().IsChildOf(c.window->Node()));
        // The group has to be shown first, because a window under an inactive group node cannot be
        // hit even when its own flag says visible.
        if (c.window != menu) UIMgr::OpenGroup<InGameGroup>();
        c.window->SetVisible(true);
        EXPECT_EQ(HitName(c.at), c.name);
        // Hidden again before the next case, since the windows overlap and one left open could
        // take the next hit.
        c.window->SetVisible(false);
        if (c.window != menu) UIMgr::CloseGroup<InGameGroup>();
    }
}

// Every text a shown window shows follows the language; a window shown later shows the current one.
TEST_F(UIContent, TheWindowsTextsFollowTheLanguage) {
    Place("UI/MenuGroup");
    Place("UI/InGameGroup");
    UIMgr::OpenWnd<PauseWnd>();
    UIMgr::OpenWnd<FailWnd>();
    Frame();
    // Reads the text at a path below the window. A missing node gives a string with the path in
    // it, so the failed comparison says which one; a node that is found must carry a Text.
    auto textOf = [](UIWindowEntity* window, const char* path) {
        SceneNode* node = window->Node().Find(path);
        return node ? node->GetComponent<Text>()->text : std::string("(missing ") + path + ")";
    };
    auto* pause = UIMgr::GetWindow<PauseWnd>();
    auto* fail = UIMgr::GetWindow<FailWnd>();
    auto* menu = UIMgr::GetWindow<MenuWnd>();
    EXPECT_EQ(textOf(pause, "Title"), "暂停") << "the configured language";
    // One language with the expected text of four labels from three windows. "復活" is the same in
    // Japanese and Traditional Chinese, so that column alone cannot tell the two apart; the pause
    // title can.
    struct Case {
        LanguageEnum language;
        const char* pause;
        const char* revive;
        const char* start;
        const char* music;
    };
    for (const Case& c : {Case{LanguageEnum::English, "Pause", "Revive", "Start Game", "Music"},
                          Case{LanguageEnum::Japanese, "一時停止", "復活", "ゲームスタート", "音楽"},
                          Case{LanguageEnum::ChineseTraditional, "暫停", "復活", "開始遊戲", "音樂"}}) {
        SCOPED_TRACE(EnumName(c.language));
        // No frame is stepped before the texts are read, so the change has to reach the shown
        // windows within this call.
        LocalizationManager::Instance()->SetCurrentLanguage(c.language);
        EXPECT_EQ(textOf(pause, "Title"), c.pause);
        EXPECT_EQ(textOf(fail, "ReviveButton/Label"), c.revive);
        EXPECT_EQ(textOf(menu, "StartButton/Label"), c.start);
        EXPECT_EQ(textOf(menu, "Settings/MusicLabel"), c.music);
    }
    // The dropdown lists the languages by their own names.
    auto* dropdown = menu->Node().Find("Settings/LanguageDropdown")->GetComponent<Dropdown>();
    ASSERT_EQ(dropdown->options.size(), 4u);
    EXPECT_EQ(dropdown->options[2].text, "English");
    // The loop ended in Traditional Chinese, so choosing index 3, the fourth entry, is a real
    // change. It must pass through the language manager and reach the open pause screen.
    dropdown->SetValue(3);
    EXPECT_EQ(LocalizationManager::Instance()->CurrentLanguage(), LanguageEnum::Japanese);
    EXPECT_EQ(textOf(pause, "Title"), "一時停止");
    auto* win = UIMgr::GetWindow<WinWnd>();
    // The win screen was not open during any of the changes, so its Japanese title shows that
    // opening applies the current language.
    UIMgr::OpenWnd<WinWnd>();
    Frame();
    EXPECT_EQ(textOf(win, "Title"), "クリア！");
    // A window hidden through a change shows the new language when it opens again.
    pause->SetVisible(false);
    // Changed while the pause screen is hidden, when its title still dates from the Japanese
    // setting.
    LocalizationManager::Instance()->SetCurrentLanguage(LanguageEnum::English);
    UIMgr::OpenWnd<PauseWnd>();
    Frame();
    EXPECT_EQ(textOf(pause, "Title"), "Pause");
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty()) << ::testing::PrintToString(log.Lines(LogLevel::Error));
}

TEST_F(UIContent, TheInGameGroupDrawsAboveTheMenuGroup) {
    Place("UI/MenuGroup");
    Place("UI/InGameGroup");
    EXPECT_EQ(UIMgr::GetGroup<MenuGroup>()->GetComponent<Canvas>()->sortingOrder, 0);
    EXPECT_TRUE(UIMgr::GetWindow<MenuWnd>()->Visible());
    EXPECT_TRUE(UIMgr::GetWindow<CurrencyMenuWnd>()->Visible());
    const Vector2 startButton{640, 380};
    // The in-game screen's touch controls lie over the menu's start button.
    EXPECT_NE(HitName(startButton), "StartButton");
    // With the group in front closed, the same point reaches the menu's button, which shows that
    // it was covered and not absent.
    UIMgr::CloseGroup<InGameGroup>();
    EXPECT_EQ(HitName(startButton), "StartButton");
    UIMgr::OpenGroup<InGameGroup>();
    UIMgr::OpenWnd<FailWnd>();
    // The revive button is centred at 640, 420, and this point, 40 px lower, still lies on it.
    EXPECT_EQ(HitName(startButton), "ReviveButton");
    // Left of the button column the fail screen's own backdrop takes the hit, so nothing behind it
    // can be tapped.
    EXPECT_EQ(HitName({200, 380}), "FailWnd");
}

TEST_F(UIContent, AGroupInASceneLoadedTwiceKeepsItsFirstCopy) {
    // Wraps the menu template's node in a scene of its own, so loading that scene brings a fresh
    // menu group each time.
    Json menuScene{{"nodes", Json::array({engine.Resources().ReadJson("UI/MenuGroup")["node"]})}};
    engine.Resources().RegisterSource("Scenes/MenuTest", menuScene);
    engine.Project().scenes = {"Scenes/MenuTest"};
    engine.LoadScene(0);
    UIGroupEntity* first = UIMgr::GetGroup<MenuGroup>();
    MenuWnd* menu = UIMgr::GetWindow<MenuWnd>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());

    // The second load brings another copy while the first is still registered. The frame lets the
    // refused copy be destroyed before the groups are counted.
    engine.LoadScene(0);
    Frame();
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (Lines{"<color=yellow>GameLog:</color> UI组已经注册：MenuGroup"}));
    EXPECT_EQ(UIMgr::GetGroup<MenuGroup>(), first);
    EXPECT_EQ(UIMgr::GetWindow<MenuWnd>(), menu);
    EXPECT_EQ(FindObjectsOfType<MenuGroup>(true).size(), 1u);
    UIMgr::CloseWnd<MenuWnd>();
    // Closing plays out over several frames. Waiting for its end makes the next opening start from
    // hidden, and it must still reach the first copy.
    FramesUntil([&] { return !menu->Visible(); });
    EXPECT_EQ(UIMgr::OpenWnd<MenuWnd>(), menu);
    EXPECT_TRUE(menu->Node().ActiveInHierarchy());
}

TEST_F(UIContent, TheRootCanvasComesFromContent) {
    SceneNode* root = UIMgr::RootCanvas();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponent<Canvas>(), nullptr);
    EXPECT_NE(root->GetComponent<UIManager>(), nullptr);
    // A second request returns the node already made, not another copy of the template.
    EXPECT_EQ(UIMgr::RootCanvas(), root);
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace tumble
