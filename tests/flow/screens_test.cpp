#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/pause_btn.h"
#include "flow/pause_wnd.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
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
    other->Node().SetActive(false);
    SceneNode* node = SceneNode::Create("Holder", &button->Node());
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

}  // namespace
}  // namespace tumble
