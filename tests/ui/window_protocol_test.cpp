#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"
#include "ui/ui_mgr.h"
#include "ui/ui_state_behaviours.h"
#include "ui/ui_test_windows.h"

namespace tumble {
namespace {

using testing::AlphaWnd;
using testing::BetaWnd;
using testing::FrontGroup;
using testing::UIHooks;
using Lines = std::vector<std::string>;

constexpr float kDt = 0.05f;
const std::string kAlphaOpened = "<color=green>GameLog:</color> AlphaWnd打开界面动画结束";

// Windows driven by the animator with the game's own window controllers from content.
class WindowProtocol : public testing::EngineFixture {
protected:
    // The window controllers' timings are counted in frames of kDt.
    WindowProtocol() : EngineFixture(testing::ContentSettings(), kDt) { UIHooks().clear(); }

    FrontGroup* group = nullptr;

    AnimatorController* Controller(const std::string& path) {
        AnimatorController* controller = Resources::Load<AnimatorController>(path);
        EXPECT_NE(controller, nullptr) << path;
        return controller;
    }

    // A group holding an inactive AlphaWnd animated by `controller`, and a BetaWnd without an animator.
    AlphaWnd* MakeGroup(AnimatorController* controller) {
        SceneNode* node = SceneNode::Create("Front");
        node->SetActive(false);
        SceneNode* alphaNode = SceneNode::Create("Alpha", node);
        alphaNode->SetActive(false);
        Animator* animator = alphaNode->AddComponent<Animator>();
        animator->SetController(controller);
        AlphaWnd* alpha = alphaNode->AddComponent<AlphaWnd>();
        SceneNode::Create("Beta", node)->AddComponent<BetaWnd>();
        group = node->AddComponent<FrontGroup>();
        node->SetActive(true);
        return alpha;
    }
};

TEST_F(WindowProtocol, AWindowOpensAndClosesThroughItsAnimations) {
    AlphaWnd* alpha = MakeGroup(Controller("UI/Anims/WndFade"));
    Animator* anim = alpha->anim.get();
    ASSERT_NE(anim, nullptr);  // found on the node at OnInit
    EXPECT_FALSE(alpha->Node().ActiveSelf());

    ASSERT_EQ(UIMgr::OpenWnd<AlphaWnd>(), alpha);
    EXPECT_TRUE(alpha->Visible());
    EXPECT_TRUE(alpha->Node().ActiveInHierarchy());
    EXPECT_TRUE(anim->IsCurrentState("OnShow"));
    // The open animation lasts 0.25 s: it ends at the fifth update, its end state reports at the sixth.
    const int opened = FramesUntil([&] { return log.Contains(kAlphaOpened); });
    EXPECT_EQ(opened, 6);
    // Then the idle state switches the animator off.
    EXPECT_EQ(FramesUntil([&] { return !anim->Enabled(); }, 3), 1);
    EXPECT_TRUE(anim->IsCurrentState("Empty"));
    EXPECT_TRUE(alpha->Visible());
    EXPECT_EQ(log.Count(kAlphaOpened), 1u);

    ASSERT_EQ(UIMgr::CloseWnd<AlphaWnd>(), alpha);
    EXPECT_TRUE(anim->Enabled());
    EXPECT_TRUE(anim->IsCurrentState("OnHide"));
    // Visible through the hide animation (0.2 s), hidden when its end state is entered.
    Frame();
    Frame();
    EXPECT_TRUE(alpha->Visible());
    EXPECT_TRUE(alpha->Node().ActiveSelf());
    const int closed = FramesUntil([&] { return !alpha->Node().ActiveSelf(); });
    EXPECT_EQ(closed, 3);
    EXPECT_FALSE(alpha->Visible());
}

TEST_F(WindowProtocol, OpeningFromHiddenRunsOnShowTwiceButPlaysTheAnimationOnce) {
    AlphaWnd* alpha = MakeGroup(Controller("UI/Anims/WndFade"));
    UIHooks().clear();
    UIMgr::OpenWnd<AlphaWnd>();
    EXPECT_EQ(UIHooks(), (Lines{"AlphaWnd.OnShow", "AlphaWnd.OnShow"}));
    // Asked twice in a row, the state was not restarted: it ends on time, once.
    EXPECT_EQ(FramesUntil([&] { return log.Contains(kAlphaOpened); }), 6);
    Frames(10);
    EXPECT_EQ(log.Count(kAlphaOpened), 1u);
    EXPECT_TRUE(alpha->Visible());
}

TEST_F(WindowProtocol, OpeningAnOpenWindowPlaysItsOpenAnimationAgain) {
    AlphaWnd* alpha = MakeGroup(Controller("UI/Anims/WndFade"));
    UIMgr::OpenWnd<AlphaWnd>();
    Frames(10);
    ASSERT_FALSE(alpha->anim->Enabled());
    UIHooks().clear();
    UIMgr::OpenWnd<AlphaWnd>();
    EXPECT_EQ(UIHooks(), (Lines{"AlphaWnd.OnShow"}));  // already active: no enable hook
    EXPECT_TRUE(alpha->anim->Enabled());
    EXPECT_TRUE(alpha->anim->IsCurrentState("OnShow"));
    EXPECT_EQ(FramesUntil([&] { return log.Count(kAlphaOpened) == 2; }), 6);
}

TEST_F(WindowProtocol, SettingVisibleToItsValueLeavesTheAnimationAlone) {
    AlphaWnd* alpha = MakeGroup(Controller("UI/Anims/WndFade"));
    UIMgr::OpenWnd<AlphaWnd>();
    Frames(10);
    ASSERT_TRUE(alpha->anim->IsCurrentState("Empty"));
    UIHooks().clear();
    alpha->SetVisible(true);
    EXPECT_FALSE(alpha->anim->Enabled());
    EXPECT_TRUE(alpha->anim->IsCurrentState("Empty"));
    EXPECT_TRUE(UIHooks().empty());
    // Not even the node is touched: deactivated from outside, it stays so while the flag already says true.
    alpha->Node().SetActive(false);
    alpha->SetVisible(true);
    EXPECT_FALSE(alpha->Node().ActiveSelf());
    EXPECT_TRUE(alpha->Visible());
}

TEST_F(WindowProtocol, AnAnimatorSetInContentIsKept) {
    SceneNode* node = SceneNode::Create("Front");
    node->SetActive(false);
    SceneNode* alphaNode = SceneNode::Create("Alpha", node);
    alphaNode->SetActive(false);
    alphaNode->AddComponent<Animator>();  // the node's own, which the window must not take instead
    Animator* chosen = SceneNode::Create("Body", alphaNode)->AddComponent<Animator>();
    chosen->SetController(Controller("UI/Anims/WndFade"));
    AlphaWnd* alpha = alphaNode->AddComponent<AlphaWnd>();
    alpha->anim = chosen;
    node->AddComponent<FrontGroup>();
    node->SetActive(true);
    EXPECT_EQ(alpha->anim.get(), chosen);
    UIMgr::OpenWnd<AlphaWnd>();
    EXPECT_EQ(alpha->anim.get(), chosen);  // the window's own creation call ran OnInit again
    EXPECT_TRUE(chosen->IsCurrentState("OnShow"));
}

TEST_F(WindowProtocol, WindowAnimationsRunWhileTheGameIsFrozen) {
    // The pause screen freezes the game; its own animations must still play out for it to close.
    AlphaWnd* alpha = MakeGroup(Controller("UI/Anims/WndPop"));
    alpha->anim->updateMode = AnimatorUpdateMode::UnscaledTime;  // as the content windows have it
    Time::SetTimeScale(0);
    UIMgr::OpenWnd<AlphaWnd>();
    FramesUntil([&] { return log.Contains(kAlphaOpened); });
    UIMgr::CloseWnd<AlphaWnd>();
    FramesUntil([&] { return !alpha->Visible(); });
}

TEST_F(WindowProtocol, AControllerWithoutAHideStateLeavesTheWindowVisible) {
    engine.Resources().RegisterSource("UI/Anims/NoHide",
                                      Json{{"type", "AnimatorController"},
                                           {"defaultState", "Empty"},
                                           {"states",
                                            {{{"name", "Empty"}, {"behaviours", {{{"type", "OnUIEmpty"}}}}},
                                             {{"name", "OnShow"}, {"length", 0.1}, {"next", "Opened"}},
                                             {{"name", "Opened"},
                                              {"length", 0},
                                              {"next", "Empty"},
                                              {"behaviours", {{{"type", "OnUIOpen"}}}}}}}});
    AlphaWnd* alpha = MakeGroup(Controller("UI/Anims/NoHide"));
    UIMgr::OpenWnd<AlphaWnd>();
    Frames(10);
    UIMgr::CloseWnd<AlphaWnd>();
    Frames(20);
    EXPECT_TRUE(alpha->Visible());
    EXPECT_TRUE(alpha->Node().ActiveSelf());
}

TEST_F(WindowProtocol, AWindowWithoutAnAnimatorOpensAndHidesAtOnce) {
    MakeGroup(Controller("UI/Anims/WndFade"));
    BetaWnd* beta = UIMgr::GetWindow<BetaWnd>();
    EXPECT_EQ(beta->anim.get(), nullptr);
    UIMgr::OpenWnd<BetaWnd>();
    EXPECT_TRUE(beta->Node().ActiveSelf());
    EXPECT_TRUE(log.Lines().empty());  // no animation, so no open-finish line
    UIMgr::CloseWnd<BetaWnd>();
    EXPECT_FALSE(beta->Visible());
    EXPECT_FALSE(beta->Node().ActiveSelf());
}

TEST_F(WindowProtocol, ObserversHearEachVisibilityChangeOnceAfterTheNodeFollowed) {
    AlphaWnd* alpha = MakeGroup(Controller("UI/Anims/WndFade"));
    Lines heard;
    const Delegate<void(UIWindowEntity*, bool)> observer = [&heard](UIWindowEntity* window, bool shown) {
        heard.push_back(std::string(window->WindowName()) + (shown ? " shown" : " hidden") +
                        (window->Node().ActiveSelf() == shown ? "" : " before its node"));
    };
    UIWindowEntity::OnVisibilityChanged.Add(observer);
    UIMgr::OpenWnd<AlphaWnd>();  // from hidden: OnShow runs twice, the change happens once
    UIMgr::OpenWnd<AlphaWnd>();
    UIMgr::OpenWnd<BetaWnd>();
    UIMgr::CloseWnd<AlphaWnd>();  // animated: hidden when the hide animation ends
    EXPECT_EQ(heard, (Lines{"Alpha shown", "Beta shown"}));
    FramesUntil([&] { return !alpha->Visible(); });
    UIMgr::CloseWnd<BetaWnd>();
    EXPECT_EQ(heard, (Lines{"Alpha shown", "Beta shown", "Alpha hidden", "Beta hidden"}));
    UIWindowEntity::OnVisibilityChanged.Remove(observer);
}

TEST_F(WindowProtocol, AnObserverThatDestroysTheWindowEndsTheOpeningThere) {
    AlphaWnd* alpha = MakeGroup(Controller("UI/Anims/WndFade"));
    const Ref<AlphaWnd> watched(alpha);
    const Delegate<void(UIWindowEntity*, bool)> observer = [](UIWindowEntity* window, bool) {
        DestroyImmediate(&window->Node());
    };
    UIWindowEntity::OnVisibilityChanged.Add(observer);
    UIMgr::OpenWnd<AlphaWnd>();
    EXPECT_FALSE(watched);
    UIWindowEntity::OnVisibilityChanged.Remove(observer);
    Frames(3);
}

TEST_F(WindowProtocol, AWindowOpenedUnderAHiddenGroupAnimatesWhenTheGroupIsShown) {
    AlphaWnd* alpha = MakeGroup(Controller("UI/Anims/WndFade"));
    UIMgr::CloseGroup<FrontGroup>();
    UIMgr::OpenWnd<AlphaWnd>();
    EXPECT_TRUE(alpha->Visible());
    EXPECT_TRUE(alpha->Node().ActiveSelf());
    Frames(10);
    EXPECT_FALSE(log.Contains(kAlphaOpened));  // nothing is seen or played under a hidden group
    UIHooks().clear();
    UIMgr::OpenGroup<FrontGroup>();
    // The activation runs the window's enable hook, which asks for the open animation.
    EXPECT_EQ(UIHooks(), (Lines{"AlphaWnd.OnShow", "FrontGroup.OnShow"}));
    EXPECT_TRUE(alpha->anim->IsCurrentState("OnShow"));
    EXPECT_EQ(FramesUntil([&] { return log.Contains(kAlphaOpened); }), 6);
}

TEST_F(WindowProtocol, TheStateBehavioursDoNothingWithoutAWindow) {
    SceneNode* node = SceneNode::Create("Bare");
    Animator* animator = node->AddComponent<Animator>();
    animator->SetController(Controller("UI/Anims/WndFade"));
    animator->Play("OnShow");
    Frames(10);
    EXPECT_TRUE(animator->Enabled());  // nobody switched it off
    animator->Play("OnHide");
    Frames(10);
    EXPECT_TRUE(node->ActiveSelf());
    EXPECT_EQ(animator->GetBehaviour<OnUIEmpty>()->baseWnd.get(), nullptr);
}

TEST_F(WindowProtocol, AnimResetFindsOrAddsTheAnimatorOnce) {
    SceneNode* node = SceneNode::Create("Whatever");
    AlphaWnd* window = node->AddComponent<AlphaWnd>();
    window->anim = nullptr;
    window->HM_Reset();
    ASSERT_NE(window->anim.get(), nullptr);
    EXPECT_EQ(node->GetComponents<Animator>().size(), 1u);
    EXPECT_EQ(node->Name(), "Whatever");
    window->Reset();
    EXPECT_EQ(log.Lines(LogLevel::Info), (Lines{"AlphaWnd_Anim_已经初始化"}));
    EXPECT_EQ(node->Name(), "AlphaWnd");
    EXPECT_EQ(window->WindowName(), "AlphaWnd");
    EXPECT_EQ(node->GetComponents<Animator>().size(), 1u);
}

}  // namespace
}  // namespace tumble
