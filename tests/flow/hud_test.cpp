/*
 * Tests three pieces of the in-game display on small hand-built scenes: the interaction prompt
 * window, the distance label that follows the finish, and the score text's event subscription.
 * Nodes are mostly built inactive, given their references and then activated, because the
 * components set themselves up on waking. The finish tests move nodes and let a frame pass before
 * they read the label. Raw pointers are used while the scene lives, and Ref where a test destroys
 * what it looks at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/controller_wnd.h"
#include "flow/finish_text.h"
#include "flow/score_text.h"
#include "foundation/event_mgr.h"
#include "input/interact_btn.h"
#include "platform/content/registration.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "support/engine_fixture.h"

namespace tumble {

// Destroys its victim at once the first time it is enabled, as a panel's widget that closes the screen would.
class DestroyVictimOnEnable : public Component {
public:
    Ref<SceneNode> victim;

protected:
    void OnEnable() override {
        Component::OnEnable();
        // The victim may be an ancestor of this component's own node, so DestroyImmediate can take
        // this object with it. The field is therefore emptied beforehand, which also makes it a
        // single use, and no member is touched afterwards.
        if (SceneNode* target = victim.get()) {
            victim = {};
            DestroyImmediate(target);
        }
    }
};
TUMBLE_REGISTER_NAMED(DestroyVictimOnEnable, "DestroyVictimOnEnable") {
    t.Base<Component>();
}

namespace {

// The rect goes on before the widget, and the tests read sizes and positions through the widget's
// GetRect(). The node belongs to the scene; the returned pointer is only good while that node
// lives.
template <typename T>
T* AddUI(SceneNode& parent, const std::string& name) {
    SceneNode* node = SceneNode::Create(name, &parent);
    node->AddComponent<UIRect>();
    return node->AddComponent<T>();
}

// A ControllerWnd with every part: the prompt panel and its text, the crosshair and the interact button.
class ControllerWndTest : public testing::EngineFixture {
protected:
    ControllerWndTest() {
        SceneNode* canvas = SceneNode::Create("Canvas");
        canvas->AddComponent<Canvas>();
        root = SceneNode::Create("ControllerWnd", canvas);
        // Stays inactive after construction, so a test can still change fields or take parts away
        // before it activates the root and OnInit runs.
        root->SetActive(false);
        root->AddComponent<UIRect>();
        panel = SceneNode::Create("InteractionPanel", root);
        text = AddUI<Text>(*panel, "InteractText");
        crosshair = AddUI<Image>(*root, "Crosshair");
        Button* button = AddUI<Button>(*root, "InteractBtn");
        interact = button->Node().AddComponent<InteractBtn>();
        interact->interactButton = button;
        wnd = root->AddComponent<ControllerWnd>();
        wnd->interactionPanel = panel;
        wnd->interactButton = interact;
        wnd->interactText = text;
        wnd->crosshair = crosshair;
    }

    SceneNode* root = nullptr;
    SceneNode* panel = nullptr;
    Text* text = nullptr;
    Image* crosshair = nullptr;
    InteractBtn* interact = nullptr;
    ControllerWnd* wnd = nullptr;
};

TEST_F(ControllerWndTest, InitSizesTheCrosshairAndHidesThePrompt) {
    wnd->crosshairSize = 32;
    root->SetActive(true);  // the creation call runs OnInit
    EXPECT_EQ(crosshair->GetRect()->SizeDelta(), Vector2(32, 32));
    EXPECT_EQ(crosshair->color, Color(1, 1, 1, 1));
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(interact->interactButton->interactable);
    EXPECT_EQ(text->text, "按 E 交互");
    EXPECT_FALSE(wnd->isInteractable);
}

TEST_F(ControllerWndTest, ThePromptFollowsTheTarget) {
    root->SetActive(true);
    wnd->SetInteractionVisible(true, "按 E 操作开关");
    EXPECT_TRUE(wnd->isInteractable);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(interact->interactButton->interactable);
    EXPECT_EQ(crosshair->color, Color(0, 1, 0, 1));
    EXPECT_EQ(text->text, "按 E 操作开关");

    wnd->SetInteractionVisible(false, "按 E 交互");
    EXPECT_FALSE(wnd->isInteractable);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(interact->interactButton->interactable);
    EXPECT_EQ(crosshair->color, Color(1, 1, 1, 1));
    EXPECT_EQ(text->text, "按 E 交互");
}

// The references are emptied before activation, so both OnInit and the later call run without
// them. The parts themselves stay in the scene, which lets the test see that they were left as
// built: the crosshair keeps its 100x100 rect and the text stays empty.
TEST_F(ControllerWndTest, MissingPartsAreSkipped) {
    wnd->interactionPanel = {};
    wnd->interactButton = {};
    wnd->interactText = {};
    wnd->crosshair = {};
    root->SetActive(true);
    wnd->SetInteractionVisible(true, "按 E 操作开关");
    EXPECT_TRUE(wnd->isInteractable);
    // Nothing it was not given changed.
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(interact->interactButton->interactable);
    EXPECT_EQ(crosshair->GetRect()->SizeDelta(), Vector2(100, 100));
    EXPECT_EQ(text->text, "");
}

TEST_F(ControllerWndTest, APanelThatDestroysTheWindowAsItShowsEndsTheCall) {
    root->SetActive(true);
    // The window's setup has already hidden the panel, so OnEnable waits until the prompt is shown
    // and the victim can be set first. Showing the panel then destroys the root in the middle of
    // SetInteractionVisible.
    panel->AddComponent<DestroyVictimOnEnable>()->victim = root;
    // Ref turns empty when its object is destroyed. The raw wnd and text pointers would dangle
    // after the call, so the checks go through these.
    const Ref<ControllerWnd> window(wnd);
    const Ref<Text> prompt(text);
    wnd->SetInteractionVisible(true, "按 E 操作开关");
    EXPECT_FALSE(window);
    EXPECT_FALSE(prompt);
}

// An orthographic main camera whose view is the screen itself: world (x, y) lands on screen pixel
// (x + 640, y + 360). The distance text is 200 wide, so it stays 50 px inside the edges.
class FinishTextTest : public testing::EngineFixture {
protected:
    FinishTextTest() {
        SceneNode* cameraNode = SceneNode::Create("Main Camera");
        cameraNode->SetTag("MainCamera");
        auto* camera = cameraNode->AddComponent<Camera>();
        camera->orthographic = true;
        // The orthographic size is half the view height: 360 covers 720 pixels, so one world unit
        // is one pixel and the origin lands at (640, 360).
        camera->orthographicSize = 360;
        SceneNode* canvas = SceneNode::Create("Canvas");
        canvas->AddComponent<Canvas>();
        label = AddUI<Text>(*canvas, "DistanceText");
        label->GetRect()->SetSizeDelta({200, 40});
        player = SceneNode::Create("Player");
        SceneNode* finishNode = SceneNode::Create("Finish");
        finishNode->SetActive(false);
        finish = finishNode->AddComponent<FinishText>();
        finish->uiText = label;
        finish->player = player;
        finishNode->SetActive(true);
    }

    Text* label = nullptr;
    SceneNode* player = nullptr;
    FinishText* finish = nullptr;
};

TEST_F(FinishTextTest, ShowsTheDistanceWithTwoDecimalsInMetres) {
    finish->Node().SetPosition({0, 0, 10});
    // A 3-4-5 triangle: the extra 0.001 in z disappears in the two decimals. Values are rounded,
    // not cut, so 9.996 further down becomes 10.00.
    player->SetPosition({3, 4, 10.001f});
    Frame();
    EXPECT_EQ(finish->edgeBuffer, 50);
    EXPECT_EQ(finish->mainCamera.get(), Camera::Main());
    EXPECT_EQ(label->text, "距离终点: 5.00米");
    player->SetPosition({0, 0, 10 - 12.345f});
    Frame();
    EXPECT_EQ(label->text, "距离终点: 12.35米");
    // The same distance next frame keeps the text; a text written over it is put right again.
    Frame();
    EXPECT_EQ(label->text, "距离终点: 12.35米");
    label->text = "overwritten";
    Frame();
    EXPECT_EQ(label->text, "距离终点: 12.35米");
    player->SetPosition({0, 0, 10 - 9.996f});
    Frame();
    EXPECT_EQ(label->text, "距离终点: 10.00米");
}

TEST_F(FinishTextTest, FollowsTheFinishOnScreenAndPinsItInsideTheEdges) {
    struct Case {
        const char* name;
        Vector3 finish;
        Vector3 expected;
    };
    // The left case lands at -2000 + 640 = -1360 and is pinned to 50; the far limits are 1280 - 50
    // = 1230 and 720 - 50 = 670. Each axis is clamped by itself, and z passes through. At -589 the
    // label lands on 51, just inside, and is not moved.
    const std::vector<Case> cases{
        {"on screen", {-140, 60, 10}, {500, 420, 10}},
        {"off the left", {-2000, 0, 10}, {50, 360, 10}},
        {"off the right", {2000, 0, 7}, {1230, 360, 7}},
        {"off the top", {0, 900, 10}, {640, 670, 10}},
        {"off the bottom left", {-700, -400, 3}, {50, 50, 3}},
        {"just inside the left margin", {-589, 0, 10}, {51, 360, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finish->Node().SetPosition(c.finish);
        Frame();
        const Vector3 at = label->GetRect()->Position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-3);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3);
        EXPECT_NEAR(at.z, c.expected.z, 1e-3);
    }
}

TEST_F(FinishTextTest, WithoutAPlayerItLeavesTheTextAlone) {
    finish->player = {};
    label->text = "unchanged";
    const Vector3 before = label->GetRect()->Position();
    // This position would pin the label to x = 50 if the component still placed it, so an
    // unchanged position means something.
    finish->Node().SetPosition({-2000, 0, 10});
    Frames(2);
    EXPECT_EQ(label->text, "unchanged");
    EXPECT_EQ(label->GetRect()->Position(), before);
}

TEST_F(FinishTextTest, WithoutACameraItStillCountsTheDistance) {
    // The fixture's FinishText already found the camera when it woke, so a second one is made
    // after the camera is switched off. The first is then deactivated, or both would write to the
    // same label.
    Camera::Main()->Node().SetActive(false);
    SceneNode* other = SceneNode::Create("Finish2");
    other->SetActive(false);
    auto* lone = other->AddComponent<FinishText>();
    lone->uiText = label;
    lone->player = player;
    other->SetActive(true);
    finish->Node().SetActive(false);
    other->SetPosition({0, 0, 0});
    player->SetPosition({0, 2, 0});
    const Vector3 before = label->GetRect()->Position();
    Frame();
    EXPECT_EQ(lone->mainCamera.get(), nullptr);
    EXPECT_EQ(label->text, "距离终点: 2.00米");
    EXPECT_EQ(label->GetRect()->Position(), before);
}

class ScoreTextTest : public testing::EngineFixture {};

TEST_F(ScoreTextTest, ListensToScoreAddFromItsFirstFrameUntilDestroyedAndWritesNothing) {
    SceneNode* node = SceneNode::Create("Score");
    node->AddComponent<UIRect>();
    auto* label = node->AddComponent<Text>();
    label->text = "0";
    auto* score = node->AddComponent<ScoreText>();
    EXPECT_EQ(score->text.get(), label);
    // Adding the component finds the Text at once but does not subscribe yet; the handler appears
    // with the first frame.
    EXPECT_EQ(EventMgr::eventHandlerDict.count(EventId::ScoreAdd), 0u);
    Frame();
    ASSERT_EQ(EventMgr::eventHandlerDict.count(EventId::ScoreAdd), 1u);
    // Casting to a reference throws if the entry was made for another argument type, so this also
    // checks that ScoreAdd carries an int32_t.
    auto& entry = dynamic_cast<EventInfo<int32_t>&>(*EventMgr::eventHandlerDict.at(EventId::ScoreAdd));
    EXPECT_FALSE(entry.actions.Empty());
    EventMgr::CallEvent<int32_t>(EventId::ScoreAdd, 7);
    EXPECT_EQ(label->text, "0");
    Destroy(node);
    Frame();
    // The dictionary entry outlives its listener, so the reference is still valid and just holds
    // no actions.
    EXPECT_TRUE(entry.actions.Empty());
}

}  // namespace
}  // namespace tumble
