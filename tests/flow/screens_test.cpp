/*
 * Drives the pause button and the time display through the engine fixture: scenes are built in
 * code, frames are run, and taps or label text are checked. A tap at the screen's centre must
 * travel from the Button through PauseBtn to the PauseWnd, whose visibility the tests read back.
 * The time tests set the static GameState::remainingTime and compare what GameTimeText writes to
 * the Text on its node. Both fixtures assemble their nodes while inactive and activate them last,
 * because components wake on activation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/game_state.h"
#include "flow/game_time_text.h"
#include "flow/pause_btn.h"
#include "flow/pause_wnd.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "support/engine_fixture.h"
#include "ui/in_game_group.h"
#include "ui/ui_mgr.h"

namespace tumble {
namespace {

// A 100 x 100 button at the screen's centre.
Button* AddCentredButton(SceneNode& parent, const std::string& name) {
    SceneNode* node = SceneNode::Create(name, &parent);
    node->AddComponent<UIRect>()->SetSizeDelta({100, 100});
    node->AddComponent<Image>();
    return node->AddComponent<Button>();
}

class PauseBtnTest : public testing::EngineFixture {
protected:
    // An in-game group holding a hidden pause window, with the pause button beside it.
    PauseBtnTest() {
        // The group stays inactive while it is assembled, so its components wake at the final
        // SetActive(true), when the window and the button are already in place.
        SceneNode* group = SceneNode::Create("InGameGroup");
        group->SetActive(false);
        group->AddComponent<Canvas>();
        group->AddComponent<UIRect>();
        SceneNode* pauseNode = SceneNode::Create("PauseWnd", group);
        pauseNode->SetActive(false);
        pause = pauseNode->AddComponent<PauseWnd>();
        button = AddCentredButton(*group, "PauseButton");
        group->AddComponent<InGameGroup>();
        group->SetActive(true);
    }

    PauseWnd* pause = nullptr;
    Button* button = nullptr;
};

TEST_F(PauseBtnTest, TakesTheButtonOnItsNodeAndOpensThePauseWindowOnClick) {
    auto* pauseBtn = button->Node().AddComponent<PauseBtn>();
    EXPECT_EQ(pauseBtn->button.get(), button);
    Frame();
    ASSERT_FALSE(pause->Visible());
    Tap({640, 360});
    EXPECT_TRUE(pause->Visible());
    EXPECT_TRUE(pause->Node().ActiveInHierarchy());
}

TEST_F(PauseBtnTest, AButtonSetInContentIsKept) {
    Button* other = AddCentredButton(button->Node(), "Other");
    // Hidden at first, so the first tap reaches the plain button behind it.
    other->Node().SetActive(false);
    SceneNode* node = SceneNode::Create("Holder", &button->Node());
    // Inactive until its button is set: PauseBtn then wakes with the field filled and must not
    // replace it.
    node->SetActive(false);
    auto* pauseBtn = node->AddComponent<PauseBtn>();
    pauseBtn->button = other;
    node->SetActive(true);
    Frame();
    EXPECT_EQ(pauseBtn->button.get(), other);
    Tap({640, 360});  // the plain button under it is not the pause button's
    EXPECT_FALSE(pause->Visible());
    other->Node().SetActive(true);
    Frame();
    Tap({640, 360});
    EXPECT_TRUE(pause->Visible());
}

TEST_F(PauseBtnTest, WithoutAButtonItDoesNothing) {
    SceneNode* node = SceneNode::Create("Lone");
    auto* pauseBtn = node->AddComponent<PauseBtn>();
    Frame();
    EXPECT_EQ(pauseBtn->button.get(), nullptr);
    Tap({640, 360});
    EXPECT_FALSE(pause->Visible());
}

class GameTimeTextTest : public testing::EngineFixture {
protected:
    GameTimeText* MakeText(bool showMinutes) {
        SceneNode* node = SceneNode::Create("Time");
        // Inactive until showMinutes is set, because the text is already written on enabling.
        node->SetActive(false);
        label = node->AddComponent<Text>();
        auto* time = node->AddComponent<GameTimeText>();
        time->showMinutes = showMinutes;
        node->SetActive(true);
        return time;
    }

    Text* label = nullptr;
};

// The countdown only falls from 0, so the minutes display runs below zero.
TEST_F(GameTimeTextTest, ShowsTheCountdownAsMinutesAndSecondsOrWholeSeconds) {
    struct Case {
        float remaining;
        bool showMinutes;
        const char* shown;
    };
    // Minutes are rounded down and the seconds counted up from there: -30 gives minute -1 and 30
    // seconds left over, so -01:30, and -0.5 gives -1 and 59.5, shown as -01:59. In whole seconds
    // a half goes up: -2.5 shows -2 and 2.5 shows 3.
    for (const Case& c :
         {Case{0, true, "00:00"}, Case{90, true, "01:30"}, Case{-30, true, "-01:30"},
          Case{-0.5f, true, "-01:59"}, Case{-150, true, "-03:30"}, Case{-600, true, "-10:00"},
          Case{0, false, "0"}, Case{-2.5f, false, "-2"}, Case{2.5f, false, "3"}, Case{-125, false, "-125"}}) {
        SCOPED_TRACE(std::to_string(c.remaining) + (c.showMinutes ? " minutes" : " seconds"));
        GameState::remainingTime = c.remaining;
        GameTimeText* time = MakeText(c.showMinutes);
        EXPECT_EQ(label->text, c.shown) << "written as it is enabled";
        engine.DestroyImmediate(&time->Node());
    }
}

TEST_F(GameTimeTextTest, FollowsTheCountdownEveryFrameAndWhenEnabledAgain) {
    GameTimeText* time = MakeText(true);
    SceneNode::Create("GameState")->AddComponent<GameState>();
    FramesUntil([] { return GameState::remainingTime < 0; });
    // One more frame lets the text catch up, whichever of the two components updates first.
    Frame();
    EXPECT_EQ(label->text, "-01:59");
    time->Node().SetActive(false);
    GameState::remainingTime = -90;
    time->Node().SetActive(true);
    // No frame runs in between, so enabling alone wrote this: -90 is minute -2 plus 30 seconds.
    EXPECT_EQ(label->text, "-02:30");
}

TEST_F(GameTimeTextTest, WithoutATextItWritesNothing) {
    SceneNode* node = SceneNode::Create("Time");
    node->AddComponent<GameTimeText>();
    GameState::remainingTime = -3;
    Frames(2);
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
}

}  // namespace
}  // namespace tumble
