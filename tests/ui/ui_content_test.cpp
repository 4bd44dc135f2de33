#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency_menu_wnd.h"
#include "flow/fail_wnd.h"
#include "flow/in_game_wnd.h"
#include "flow/menu_wnd.h"
#include "flow/pause_wnd.h"
#include "flow/win_wnd.h"
#include "platform/animation/animator.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/input/pointer_feed.h"
#include "platform/log/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "support/engine_fixture.h"
#include "ui/in_game_group.h"
#include "ui/menu_group.h"
#include "ui/ui_manager.h"
#include "ui/ui_mgr.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

constexpr float kDt = 0.05f;

std::string Opened(const std::string& window) {
    return "<color=green>GameLog:</color> " + window + "打开界面动画结束";
}

// The game's UI content on a 1280x720 screen, driven by taps the way a finger would.
class UIContent : public testing::EngineFixture {
protected:
    // Frames long enough that the windows' animations end within the counts below.
    UIContent() : EngineFixture(testing::ContentSettings(), kDt) {}

    SceneNode* Place(const std::string& path) {
        SceneNode* source = Resources::Load<SceneNode>(path);
        EXPECT_NE(source, nullptr) << path << ": " << ::testing::PrintToString(log.Lines(LogLevel::Error));
        return source ? Instantiate(*source) : nullptr;
    }

    std::string HitName(Vector2 point) {
        SceneNode* hit = EventSystem::Current().Raycast(point);
        return hit ? std::string(hit->Name()) : "none";
    }
};

TEST_F(UIContent, TheInGameGroupOpensItsScreenAndHidesTheOthers) {
    ASSERT_NE(Place("UI/InGameGroup"), nullptr);
    auto* group = dynamic_cast<InGameGroup*>(UIMgr::GetGroup<InGameGroup>());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->windowArr.size(), 5u);  // with the coin counter
    EXPECT_EQ(group->GetComponent<Canvas>()->sortingOrder, 200);
    EXPECT_TRUE(group->GetComponent<Canvas>()->overrideSorting);
    InGameWnd* inGame = UIMgr::GetWindow<InGameWnd>();
    ASSERT_NE(inGame, nullptr);
    EXPECT_TRUE(inGame->Visible());
    EXPECT_EQ(inGame->CurrentGroup(), group);
    for (UIWindowEntity* hidden : std::vector<UIWindowEntity*>{
             UIMgr::GetWindow<PauseWnd>(), UIMgr::GetWindow<WinWnd>(), UIMgr::GetWindow<FailWnd>()}) {
        ASSERT_NE(hidden, nullptr);
        SCOPED_TRACE(hidden->ShortName());
        EXPECT_FALSE(hidden->Visible());
        EXPECT_FALSE(hidden->Node().ActiveSelf());
        EXPECT_NE(hidden->anim.get(), nullptr);
    }
    FramesUntil([&] { return log.Contains(Opened("InGameWnd")); });
    EXPECT_FALSE(log.Contains(Opened("PauseWnd")));
    // The touch controls are laid out on the in-game screen and start without complaint.
    EXPECT_NE(inGame->Node().Find("TouchControls"), nullptr);
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
}

TEST_F(UIContent, TappingPauseOpensThePauseScreenAndResumeClosesIt) {
    Place("UI/InGameGroup");
    PauseWnd* pause = UIMgr::GetWindow<PauseWnd>();
    ASSERT_NE(pause, nullptr);
    Frames(10);
    const Vector2 pauseButton{1210, 650};  // 100 x 100, 20 px from the top right corner
    const Vector2 resumeButton{640, 320};  // centred, 40 px below the middle
    EXPECT_EQ(HitName(pauseButton), "PauseButton");

    Tap(pauseButton);
    EXPECT_TRUE(pause->Visible());
    EXPECT_TRUE(pause->anim->IsCurrentState("OnShow") || log.Contains(Opened("PauseWnd")));
    FramesUntil([&] { return log.Contains(Opened("PauseWnd")); });
    // The pause screen covers the in-game screen: its backdrop takes the taps now.
    EXPECT_EQ(HitName(pauseButton), "PauseWnd");
    Tap(pauseButton);
    EXPECT_EQ(log.Count(Opened("PauseWnd")), 1u);

    EXPECT_EQ(HitName(resumeButton), "ResumeButton");
    Tap(resumeButton);
    EXPECT_TRUE(pause->Visible());  // through its hide animation
    EXPECT_TRUE(pause->anim->IsCurrentState("OnHide"));
    FramesUntil([&] { return !pause->Visible(); });
    EXPECT_FALSE(pause->Node().ActiveSelf());
    EXPECT_EQ(HitName(pauseButton), "PauseButton");
}

TEST_F(UIContent, TheInGameGroupDrawsAboveTheMenuGroup) {
    Place("UI/MenuGroup");
    Place("UI/InGameGroup");
    EXPECT_EQ(UIMgr::GetGroup<MenuGroup>()->GetComponent<Canvas>()->sortingOrder, 0);
    EXPECT_TRUE(UIMgr::GetWindow<MenuWnd>()->Visible());
    EXPECT_TRUE(UIMgr::GetWindow<CurrencyMenuWnd>()->Visible());
    const Vector2 startButton{500, 250};  // inside the start button, beside the result screens' buttons
    // The in-game screen's touch controls lie over the menu's start button.
    EXPECT_EQ(HitName(startButton), "MoveStick");
    UIMgr::CloseGroup<InGameGroup>();
    EXPECT_EQ(HitName(startButton), "StartButton");
    UIMgr::OpenGroup<InGameGroup>();
    UIMgr::OpenWnd<FailWnd>();
    EXPECT_EQ(HitName(startButton), "FailWnd");
}

TEST_F(UIContent, AGroupInASceneLoadedTwiceKeepsItsFirstCopy) {
    Json menuScene{{"nodes", Json::array({engine.Resources().ReadJson("UI/MenuGroup")["node"]})}};
    engine.Resources().RegisterSource("Scenes/MenuTest", menuScene);
    engine.Project().scenes = {"Scenes/MenuTest"};
    engine.LoadScene(0);
    UIGroupEntity* first = UIMgr::GetGroup<MenuGroup>();
    MenuWnd* menu = UIMgr::GetWindow<MenuWnd>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());

    engine.LoadScene(0);
    Frame();
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (Lines{"<color=yellow>GameLog:</color> UI组已经注册：MenuGroup"}));
    EXPECT_EQ(UIMgr::GetGroup<MenuGroup>(), first);
    EXPECT_EQ(UIMgr::GetWindow<MenuWnd>(), menu);
    EXPECT_EQ(FindObjectsOfType<MenuGroup>(true).size(), 1u);
    UIMgr::CloseWnd<MenuWnd>();
    FramesUntil([&] { return !menu->Visible(); });
    EXPECT_EQ(UIMgr::OpenWnd<MenuWnd>(), menu);
    EXPECT_TRUE(menu->Node().ActiveInHierarchy());
}

TEST_F(UIContent, TheRootCanvasComesFromContent) {
    SceneNode* root = UIMgr::RootCanvas();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponent<Canvas>(), nullptr);
    EXPECT_NE(root->GetComponent<UIManager>(), nullptr);
    EXPECT_EQ(UIMgr::RootCanvas(), root);
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace tumble
