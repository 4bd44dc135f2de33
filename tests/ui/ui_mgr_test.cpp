/*
 * Exercises the window and group registry on small test classes: registration, opening and
 * closing, duplicates, destruction and the root canvas. Activating a group node makes the group
 * register itself and collect its windows; after that UIMgr finds both by class name and runs
 * their hooks. The registry is static, so tests compare its dictionaries and opened list directly,
 * next to a shared list of hook calls whose exact order matters. The last two tests use a UIMgr
 * component through its interface, where the event subscriptions work and the other members throw.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "flow/fail_wnd.h"
#include "flow/pause_wnd.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/core/errors.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"
#include "ui/in_game_group.h"
#include "ui/menu_group.h"
#include "ui/ui_manager.h"
#include "ui/ui_mgr.h"
#include "ui/ui_test_windows.h"

namespace tumble {
// A window that destroys a node at once from one of its hooks, as a window that closes its whole screen
// would. It fires once.
class DestroyingWnd : public UIWindowEntity {
public:
    // Name of the hook that sets off the destruction. It is emptied on firing, and while empty it
    // matches no hook.
    std::string killOn;
    // Node to destroy. The reference does not keep it alive and reads as null once the node is
    // gone.
    Ref<SceneNode> victim;
    void OnInit() override {
        // The base hook may end with this window destroyed. The local reference lives on the stack
        // and turns null in that case, so no member is touched afterwards.
        const Ref<DestroyingWnd> self(this);
        UIWindowEntity::OnInit();
        if (self) Fire("OnInit");
    }
    void OnShow() override {
        const Ref<DestroyingWnd> self(this);
        UIWindowEntity::OnShow();
        if (self) Fire("OnShow");
    }
    void OnHide() override {
        const Ref<DestroyingWnd> self(this);
        UIWindowEntity::OnHide();
        if (self) Fire("OnHide");
    }

protected:
    void OnDisable() override {
        UIWindowEntity::OnDisable();
        Fire("OnDisable");
    }

private:
    // Destroys the victim when the named hook is the chosen one. The name is cleared first because
    // destruction can run further hooks on this same window, and destroying comes last because
    // this object may be gone when the call returns.
    void Fire(const char* hook) {
        if (killOn != hook) return;
        killOn.clear();
        DestroyImmediate(victim.get());
    }
};
TUMBLE_REGISTER_NAMED(DestroyingWnd, "DestroyingWnd") {
    t.Base<UIWindowEntity>();
}

namespace {

using testing::AddWindow;
using testing::AlphaWnd;
using testing::BackGroup;
using testing::BetaWnd;
using testing::FrontGroup;
using testing::GammaWnd;
using testing::UIHooks;
using Lines = std::vector<std::string>;

// Wraps the text in the tag the logger puts on warnings, since the tests compare whole lines.
std::string Warning(const std::string& text) {
    return "<color=yellow>GameLog:</color> " + text;
}
// The same for errors, which carry a red tag.
std::string Error(const std::string& text) {
    return "<color=red>GameLog:</color> " + text;
}

class UIMgrTest : public testing::EngineFixture {
protected:
    // The hook list is shared between tests, so calls left by an earlier one are dropped here.
    UIMgrTest() { UIHooks().clear(); }

    // A group node whose windows are added before the group component, as a loaded scene has them.
    template <typename G>
    G* MakeGroup(const std::string& name, const std::function<void(SceneNode&)>& addWindows) {
        SceneNode* node = SceneNode::Create(name);
        // Kept inactive while it is put together, so that no creation call runs early. The group
        // collects the windows it finds when it registers, and one added later would be left out.
        node->SetActive(false);
        addWindows(*node);
        G* group = node->AddComponent<G>();
        node->SetActive(true);  // the creation call registers the group
        return group;
    }
};

// Each failed open or close gives null and one warning, in call order. The lookups must not leave
// empty entries behind in the dictionaries either.
TEST_F(UIMgrTest, AMissingWindowOrGroupIsAWarningAndNoResult) {
    EXPECT_EQ(UIMgr::OpenWnd<PauseWnd>(), nullptr);
    EXPECT_EQ(UIMgr::CloseWnd<FailWnd>(), nullptr);
    EXPECT_EQ(UIMgr::OpenGroup<InGameGroup>(), nullptr);
    EXPECT_EQ(UIMgr::CloseGroup<MenuGroup>(), nullptr);
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (Lines{Warning("未找到UI窗口：PauseWnd"), Warning("未找到UI窗口：FailWnd"),
                     Warning("未找到UI组：InGameGroup"), Warning("未找到UI组：MenuGroup")}));
    EXPECT_TRUE(UIMgr::windowDict.empty());
    EXPECT_TRUE(UIMgr::groupDict.empty());
    EXPECT_TRUE(UIMgr::GetOpenedGroups().empty());
    // The quiet lookups say nothing.
    log.Clear();
    // Get differs from Open and Close here: a miss is an ordinary answer and logs nothing.
    EXPECT_EQ(UIMgr::GetWindow<PauseWnd>(), nullptr);
    EXPECT_EQ(UIMgr::GetGroup<MenuGroup>(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UIMgrTest, AGroupRegistersItselfAndItsWindowsHiddenThenShowsItsOpenList) {
    AlphaWnd* alpha = nullptr;
    BetaWnd* beta = nullptr;
    FrontGroup* group = MakeGroup<FrontGroup>("Front", [&](SceneNode& node) {
        // Starts active on purpose, so finding it inactive afterwards proves that registration
        // hides it.
        alpha = AddWindow<AlphaWnd>(node, "Alpha", /*active=*/true);
        beta = AddWindow<BetaWnd>(node, "Beta");
    });
    EXPECT_EQ(UIMgr::GetGroup<FrontGroup>(), group);
    EXPECT_EQ(UIMgr::GetWindow<AlphaWnd>(), alpha);
    EXPECT_EQ(UIMgr::GetWindow<BetaWnd>(), beta);
    EXPECT_EQ(alpha->CurrentGroup(), group);
    EXPECT_EQ(beta->CurrentGroup(), group);
    ASSERT_EQ(group->windowArr.size(), 2u);
    EXPECT_EQ(group->windowArr[0].get(), alpha);  // hierarchy order
    // Collected windows are hidden, the group shows itself; an empty open list shows none.
    EXPECT_FALSE(alpha->Visible());
    EXPECT_FALSE(alpha->Node().ActiveSelf());
    EXPECT_FALSE(beta->Node().ActiveSelf());
    EXPECT_TRUE(group->Visible());
    EXPECT_TRUE(group->Node().ActiveSelf());
    // Registering moves the node into the scene that outlives scene loads, so a group stays
    // available after its own scene is gone.
    EXPECT_EQ(group->Node().GetScene(), &engine.SurvivorScene());
    // Registration alone does not count as opening.
    EXPECT_TRUE(UIMgr::GetOpenedGroups().empty());
}

// Puts one window in each list and leaves Gamma in neither. The null entries, one after and one
// before a real window, must be skipped without ending the walk.
TEST_F(UIMgrTest, ShowingAGroupOpensItsOpenListThenHidesItsCloseList) {
    FrontGroup* group = MakeGroup<FrontGroup>("Front", [&](SceneNode& node) {
        AddWindow<AlphaWnd>(node, "Alpha");
        AddWindow<BetaWnd>(node, "Beta", /*active=*/true);
        AddWindow<GammaWnd>(node, "Gamma");
    });
    group->OpenWindowArr = {UIMgr::GetWindow<AlphaWnd>(), nullptr};
    group->CloseWindowArr = {nullptr, UIMgr::GetWindow<BetaWnd>()};
    UIHooks().clear();
    // Expected order: Alpha's OnShow twice, Beta's OnHide, then the group's own entry last. Beta
    // was already hidden when it was collected, yet its hook runs again.
    group->OnShow();
    // Alpha opens from hidden: its enable hook runs OnShow inside the first call.
    EXPECT_EQ(UIHooks(),
              (Lines{"AlphaWnd.OnShow", "AlphaWnd.OnShow", "BetaWnd.OnHide", "FrontGroup.OnShow"}));
    EXPECT_TRUE(UIMgr::GetWindow<AlphaWnd>()->Visible());
    EXPECT_FALSE(UIMgr::GetWindow<BetaWnd>()->Visible());
    // A window in neither list is left as it was.
    EXPECT_FALSE(UIMgr::GetWindow<GammaWnd>()->Node().ActiveSelf());

    // With an empty open list the close list is not applied either.
    group->OpenWindowArr.clear();
    UIHooks().clear();
    // Beta is still in the close list, so the missing BetaWnd.OnHide shows that an empty open list
    // skips both walks.
    group->OnShow();
    EXPECT_EQ(UIHooks(), (Lines{"FrontGroup.OnShow"}));
}

TEST_F(UIMgrTest, ASecondGroupOfAClassIsRefusedAndRemovesItselfLeavingTheFirstWorking) {
    AlphaWnd* first = nullptr;
    FrontGroup* registered =
        MakeGroup<FrontGroup>("Front", [&](SceneNode& node) { first = AddWindow<AlphaWnd>(node, "Alpha"); });
    AlphaWnd* second = nullptr;
    FrontGroup* duplicate =
        MakeGroup<FrontGroup>("Front", [&](SceneNode& node) { second = AddWindow<AlphaWnd>(node, "Alpha"); });
    EXPECT_EQ(log.Lines(LogLevel::Warning), (Lines{Warning("UI组已经注册：FrontGroup")}));
    // The refusal comes before the windows are collected: the copy's list stays empty and its
    // window has no group, so destroying the copy cannot take away the first group's entries.
    EXPECT_TRUE(duplicate->windowArr.empty());
    EXPECT_EQ(second->CurrentGroup(), nullptr);

    // Watches the node without keeping it alive, which lets the test see it disappear.
    Ref<SceneNode> duplicateNode(&duplicate->Node());
    Frame();  // the refused copy goes at the end of the frame
    EXPECT_FALSE(duplicateNode);
    EXPECT_EQ(UIMgr::GetGroup<FrontGroup>(), registered);
    EXPECT_EQ(UIMgr::GetWindow<AlphaWnd>(), first);
    // Opening still reaches the first window once the copy is gone, so the cleanup has not touched
    // the registry.
    EXPECT_EQ(UIMgr::OpenWnd<AlphaWnd>(), first);
    EXPECT_TRUE(first->Node().ActiveInHierarchy());
}

TEST_F(UIMgrTest, DuplicateRegistrationIsRefusedWithAWarningAndKeepsTheRegisteredInstance) {
    MakeGroup<FrontGroup>("Front", [&](SceneNode& node) { AddWindow<AlphaWnd>(node, "Alpha"); });
    AlphaWnd* registered = UIMgr::GetWindow<AlphaWnd>();
    // A window outside any group, used as a second instance of a class that is already registered.
    SceneNode* stray = SceneNode::Create("Stray");
    AlphaWnd* other = stray->AddComponent<AlphaWnd>();
    EXPECT_FALSE(UIMgr::TryRegisterWindow(other));
    // Even the registered group itself is refused when offered again: the test is whether the
    // class has a live entry, not which object asks.
    EXPECT_FALSE(UIMgr::TryRegisterGroup(UIMgr::GetGroup<FrontGroup>()));
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (Lines{Warning("UI窗口已经注册：AlphaWnd"), Warning("UI组已经注册：FrontGroup")}));
    EXPECT_EQ(UIMgr::GetWindow<AlphaWnd>(), registered);
    // Unregistering by another instance of the class removes the entry all the same.
    UIMgr::UnRegisterWindow(other);
    // Removal goes by class name, so a call with the wrong instance takes the entry away from the
    // registered window.
    EXPECT_EQ(UIMgr::GetWindow<AlphaWnd>(), nullptr);
    // Null is accepted by both and must simply return.
    UIMgr::UnRegisterWindow(nullptr);
    UIMgr::UnRegisterGroup(nullptr);
}

// Front is created first and so holds the Alpha entry. Back brings another Alpha that is refused,
// followed by a Beta that has to be registered all the same.
TEST_F(UIMgrTest, AWindowClassInTwoGroupsStaysWithTheFirstGroupThatRegisteredIt) {
    AlphaWnd* first = nullptr;
    AlphaWnd* second = nullptr;
    FrontGroup* front =
        MakeGroup<FrontGroup>("Front", [&](SceneNode& node) { first = AddWindow<AlphaWnd>(node, "Alpha"); });
    BackGroup* back = MakeGroup<BackGroup>("Back", [&](SceneNode& node) {
        second = AddWindow<AlphaWnd>(node, "Alpha", /*active=*/true);
        AddWindow<BetaWnd>(node, "Beta");
    });
    EXPECT_EQ(log.Lines(LogLevel::Warning), (Lines{Warning("UI窗口已经注册：AlphaWnd")}));
    // The refusal does not stop the group: it still owns its copy and registers the rest.
    EXPECT_EQ(second->CurrentGroup(), back);
    EXPECT_NE(UIMgr::GetWindow<BetaWnd>(), nullptr);
    EXPECT_EQ(UIMgr::GetWindow<AlphaWnd>(), first);
    // The refusal must not move the registered window to the other group.
    EXPECT_EQ(first->CurrentGroup(), front);
}

TEST_F(UIMgrTest, OpenedGroupsKeepFirstOpeningOrderWithoutDuplicates) {
    FrontGroup* front = MakeGroup<FrontGroup>("Front", [](SceneNode&) {});
    BackGroup* back = MakeGroup<BackGroup>("Back", [](SceneNode&) {});
    // Taken before anything is opened. It refers to the manager's own list, so later changes show
    // through it.
    std::vector<Ref<UIGroupEntity>>& opened = UIMgr::GetOpenedGroups();
    UIHooks().clear();
    EXPECT_EQ(UIMgr::OpenGroup<BackGroup>(), back);
    EXPECT_EQ(UIMgr::OpenGroup<FrontGroup>(), front);
    // Back is opened a second time: its OnShow runs again, but it keeps its first place. Back,
    // Front, Back therefore leaves two entries, Back and then Front.
    EXPECT_EQ(UIMgr::OpenGroup<BackGroup>(), back);
    EXPECT_EQ(UIHooks(), (Lines{"BackGroup.OnShow", "FrontGroup.OnShow", "BackGroup.OnShow"}));
    ASSERT_EQ(opened.size(), 2u);  // the live list, seen through the reference taken before
    EXPECT_EQ(opened[0].get(), back);
    EXPECT_EQ(opened[1].get(), front);

    // Closing takes out this group's entry and leaves the rest in order.
    EXPECT_EQ(UIMgr::CloseGroup<BackGroup>(), back);
    EXPECT_FALSE(back->Visible());
    EXPECT_FALSE(back->Node().ActiveSelf());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].get(), front);

    // Unregistering also removes the group from the opened list, so no entry stays there for a
    // group that can no longer be looked up.
    UIMgr::UnRegisterGroup(front);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(UIMgr::GetGroup<FrontGroup>(), nullptr);
}

// The visible flag and the node's active state can drift apart when other code switches the node.
// Opening has to switch the node on regardless of the flag.
TEST_F(UIMgrTest, ShowingAGroupActivatesItsNodeEvenWhenItAlreadyCountsAsShown) {
    FrontGroup* group = MakeGroup<FrontGroup>("Front", [](SceneNode&) {});
    ASSERT_TRUE(group->Visible());
    group->Node().SetActive(false);  // from outside: the flag still says shown
    EXPECT_EQ(UIMgr::OpenGroup<FrontGroup>(), group);
    EXPECT_TRUE(group->Node().ActiveSelf());
}

// The group shows itself on registration without entering the opened list. Closing must work from
// that state too, and must not depend on finding the group in the list.
TEST_F(UIMgrTest, ClosingAGroupNeverOpenedHidesItAndItsWindowsAtOnce) {
    FrontGroup* group =
        MakeGroup<FrontGroup>("Front", [](SceneNode& node) { AddWindow<AlphaWnd>(node, "Alpha"); });
    UIMgr::OpenWnd<AlphaWnd>();
    UIHooks().clear();
    EXPECT_EQ(UIMgr::CloseGroup<FrontGroup>(), group);
    // No hide animation and no window hook: the windows are just made invisible.
    EXPECT_EQ(UIHooks(), (Lines{"FrontGroup.OnHide"}));
    // The window was open, and its flag is off now although its OnHide did not run.
    EXPECT_FALSE(UIMgr::GetWindow<AlphaWnd>()->Visible());
    EXPECT_TRUE(UIMgr::GetOpenedGroups().empty());
}

TEST_F(UIMgrTest, AWindowOpenedWhileItsGroupIsHiddenShowsWhenTheGroupIsShown) {
    FrontGroup* group =
        MakeGroup<FrontGroup>("Front", [](SceneNode& node) { AddWindow<AlphaWnd>(node, "Alpha"); });
    // Hides the group node first, so the window below can be switched on without becoming active
    // in the hierarchy.
    UIMgr::CloseGroup<FrontGroup>();
    UIHooks().clear();
    AlphaWnd* alpha = UIMgr::GetWindow<AlphaWnd>();
    EXPECT_EQ(UIMgr::OpenWnd<AlphaWnd>(), alpha);
    // Visible and active, but its group is not: no enable hook, so OnShow ran once.
    EXPECT_EQ(UIHooks(), (Lines{"AlphaWnd.OnShow"}));
    EXPECT_TRUE(alpha->Visible());
    EXPECT_TRUE(alpha->Node().ActiveSelf());
    EXPECT_FALSE(alpha->Node().ActiveInHierarchy());

    UIHooks().clear();
    // Activating the group node reaches the window before the group's own OnShow is recorded,
    // hence Alpha first.
    UIMgr::OpenGroup<FrontGroup>();
    EXPECT_TRUE(alpha->Node().ActiveInHierarchy());
    // Showing the group activates the window, whose enable hook runs its OnShow.
    EXPECT_EQ(UIHooks(), (Lines{"AlphaWnd.OnShow", "FrontGroup.OnShow"}));
    EXPECT_EQ(group->windowArr.size(), 1u);
}

TEST_F(UIMgrTest, OpenAndCloseRunTheHooksEveryTime) {
    MakeGroup<FrontGroup>("Front", [](SceneNode& node) { AddWindow<AlphaWnd>(node, "Alpha"); });
    // The first opening starts from hidden and would record OnShow twice, through the enable hook
    // and the direct call. It is done before the list is cleared so that the repeated opening
    // below counts on its own.
    UIMgr::OpenWnd<AlphaWnd>();
    UIHooks().clear();
    UIMgr::OpenWnd<AlphaWnd>();  // already open: one more OnShow
    UIMgr::CloseWnd<AlphaWnd>();
    UIMgr::CloseWnd<AlphaWnd>();  // already hidden: one more OnHide
    EXPECT_EQ(UIHooks(), (Lines{"AlphaWnd.OnShow", "AlphaWnd.OnHide", "AlphaWnd.OnHide"}));
    EXPECT_FALSE(UIMgr::GetWindow<AlphaWnd>()->Node().ActiveSelf());
}

// Entries are keyed by the exact class name. A registered AlphaWnd is not found through its base
// class, since "UIWindowEntity" is a different key.
TEST_F(UIMgrTest, LookupsNameTheConcreteClass) {
    MakeGroup<FrontGroup>("Front", [](SceneNode& node) { AddWindow<AlphaWnd>(node, "Alpha"); });
    EXPECT_EQ(UIMgr::GetWindow<UIWindowEntity>(), nullptr);
    EXPECT_EQ(UIMgr::GetGroup<UIGroupEntity>(), nullptr);
    EXPECT_EQ(UIMgr::OpenWnd<UIWindowEntity>(), nullptr);
    // One warning for three misses: the two Get calls are quiet and the open call reports.
    EXPECT_EQ(log.Lines(LogLevel::Warning), (Lines{Warning("未找到UI窗口：UIWindowEntity")}));
    EXPECT_EQ(UIMgr::KeyOf<AlphaWnd>(), "AlphaWnd");
    EXPECT_NE(UIMgr::GetWindow<AlphaWnd>(), nullptr);
}

TEST_F(UIMgrTest, DestroyingAGroupUnregistersItsWindowsButNotItself) {
    FrontGroup* group = MakeGroup<FrontGroup>("Front", [](SceneNode& node) {
        AddWindow<AlphaWnd>(node, "Alpha");
        AddWindow<BetaWnd>(node, "Beta");
    });
    // A second group with a window of its own, to show that the destruction below removes the
    // entries of the destroyed group and no others.
    MakeGroup<BackGroup>("Back", [](SceneNode& node) { AddWindow<GammaWnd>(node, "Gamma"); });
    DestroyImmediate(&group->Node());
    EXPECT_EQ(UIMgr::GetWindow<AlphaWnd>(), nullptr);
    EXPECT_EQ(UIMgr::GetWindow<BetaWnd>(), nullptr);
    EXPECT_NE(UIMgr::GetWindow<GammaWnd>(), nullptr);
    // The entries go, not just their objects: a lookup of a dead entry would read null all the same.
    EXPECT_EQ(UIMgr::windowDict.count("AlphaWnd"), 0u);
    EXPECT_EQ(UIMgr::windowDict.count("BetaWnd"), 0u);
    EXPECT_EQ(UIMgr::windowDict.count("GammaWnd"), 1u);
    // The key remains but its reference is dead, so the dictionary count is 1 while the lookup
    // below gives null.
    EXPECT_EQ(UIMgr::groupDict.count("FrontGroup"), 1u);
    // The entry of a destroyed group counts as absent, so a new copy can take its place.
    EXPECT_EQ(UIMgr::GetGroup<FrontGroup>(), nullptr);
    // Registers under the same key without a warning, because a dead entry does not count as a
    // duplicate.
    FrontGroup* replacement =
        MakeGroup<FrontGroup>("Front", [](SceneNode& node) { AddWindow<AlphaWnd>(node, "Alpha"); });
    EXPECT_EQ(UIMgr::GetGroup<FrontGroup>(), replacement);
    EXPECT_NE(UIMgr::GetWindow<AlphaWnd>(), nullptr);
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
}

// Any window hook the group calls may destroy the group at once (its node, windows and member lists with
// it); the group's walk then stops and nothing reads it again.
TEST_F(UIMgrTest, AWindowHookThatDestroysItsGroupAtOnceEndsTheGroupsWalk) {
    // One way for the walk to be cut short: the hook that destroys the group, the list that holds
    // the killer, and whether the group is hidden afterwards.
    struct Case {
        const char* hook;
        bool open;       // the killer is in the open list (the list shown at creation)
        bool close;      // the killer is in the close list, Alpha opens
        bool hideAfter;  // the killer is shown after creation, then the group hidden
    };
    const Case cases[] = {
        {"OnInit", false, false, false},
        {"OnShow", true, false, false},
        {"OnHide", false, true, false},
        {"OnDisable", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        // A destroyed group leaves its key behind, so each round starts from an empty registry.
        UIMgr::Clear();
        SceneNode* node = SceneNode::Create("Front");
        node->SetActive(false);
        auto* killer = AddWindow<DestroyingWnd>(*node, "Killer");
        auto* alpha = AddWindow<AlphaWnd>(*node, "Alpha");
        auto* beta = AddWindow<BetaWnd>(*node, "Beta");
        killer->killOn = c.hook;
        killer->victim = node;
        auto* group = node->AddComponent<FrontGroup>();
        // The lists are filled before activation, because the group walks them as soon as it is
        // created. The killer stands first, so there is still an entry to visit after the group is
        // gone.
        if (c.open) group->OpenWindowArr = {killer, alpha};
        if (c.close) {
            // Alpha has to be in the open list here, since an empty one would keep the close list
            // from being applied.
            group->OpenWindowArr = {alpha};
            group->CloseWindowArr = {killer, beta};
        }
        Ref<SceneNode> alive(node);
        // The first three cases destroy the group inside this call: while windows are initialised,
        // while the open list is shown, or while the close list is hidden.
        node->SetActive(true);
        if (c.hideAfter) {
            // In the OnDisable case creation must leave the group intact, because the two calls
            // below still use it.
            ASSERT_TRUE(alive);
            // Makes the killer active, so that hiding the group disables it and sets off its hook.
            killer->OnShow();
            group->OnHide();
        }
        // Proves that the killer fired in this case; without it a walk that was not cut short
        // would pass unnoticed.
        EXPECT_FALSE(alive);
        EXPECT_EQ(UIMgr::GetGroup<FrontGroup>(), nullptr);
    }
}

TEST_F(UIMgrTest, CloseAllAndClear) {
    MakeGroup<FrontGroup>("Front", [](SceneNode& node) { AddWindow<AlphaWnd>(node, "Alpha"); });
    MakeGroup<BackGroup>("Back", [](SceneNode& node) { AddWindow<BetaWnd>(node, "Beta"); });
    UIMgr::OpenGroup<FrontGroup>();
    UIMgr::OpenWnd<AlphaWnd>();
    UIMgr::OpenWnd<BetaWnd>();
    UIHooks().clear();
    // Windows are closed before their groups, while the group nodes are still active.
    UIMgr::CloseAllWindows();
    UIMgr::CloseAllGroups();
    // Key order.
    EXPECT_EQ(UIHooks(),
              (Lines{"AlphaWnd.OnHide", "BetaWnd.OnHide", "BackGroup.OnHide", "FrontGroup.OnHide"}));
    // Closing the groups empties the opened list but keeps them registered, which is why Back can
    // be opened again below.
    EXPECT_TRUE(UIMgr::GetOpenedGroups().empty());

    // A bare node is enough as the template; without a source the root canvas could not be made.
    engine.Resources().RegisterSource("UI/RootCanvas", Json{{"node", {{"name", "RootCanvas"}}}});
    Ref<SceneNode> canvas(UIMgr::RootCanvas());
    ASSERT_TRUE(canvas);
    UIMgr::OpenGroup<BackGroup>();
    UIHooks().clear();
    // Clearing closes everything first, so the hooks run once more even for windows that are
    // already hidden, and only then drops the entries.
    UIMgr::Clear();
    EXPECT_EQ(UIHooks(),
              (Lines{"AlphaWnd.OnHide", "BetaWnd.OnHide", "BackGroup.OnHide", "FrontGroup.OnHide"}));
    EXPECT_TRUE(UIMgr::windowDict.empty());
    EXPECT_TRUE(UIMgr::groupDict.empty());
    EXPECT_TRUE(UIMgr::GetOpenedGroups().empty());
    EXPECT_FALSE(UIMgr::rootCanvas);
    // The manager forgets the canvas at once, but the node itself goes at the end of the frame, so
    // one frame has to pass before the reference reads null.
    Frame();
    EXPECT_FALSE(canvas);
    // Nothing can be opened after a clear until a group registers again.
    EXPECT_EQ(UIMgr::OpenGroup<FrontGroup>(), nullptr);
}

TEST_F(UIMgrTest, TheRootCanvasIsMadeOnceAndSurvivesSceneLoads) {
    engine.Resources().RegisterSource(
        "UI/RootCanvas", Json{{"node", {{"name", "RootCanvas"}, {"components", {{{"type", "UIManager"}}}}}}});
    // The first call builds the node from the template and the next returns the same one. A single
    // UIManager in the scene confirms that no second copy was made along the way.
    SceneNode* first = UIMgr::RootCanvas();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UIMgr::RootCanvas(), first);
    EXPECT_EQ(FindObjectsOfType<UIManager>().size(), 1u);
    // Placed in the surviving scene, so loading another scene does not take it away.
    EXPECT_EQ(first->GetScene(), &engine.SurvivorScene());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UIMgrTest, AMissingRootCanvasTemplateIsAnErrorAndIsTriedAgain) {
    const std::string error = Error("无法加载RootCanvas预制体，路径：UI/RootCanvas");
    // A failure is not remembered: both calls try to load and each logs its own error.
    EXPECT_EQ(UIMgr::RootCanvas(), nullptr);
    EXPECT_EQ(UIMgr::RootCanvas(), nullptr);
    EXPECT_EQ(log.Lines(LogLevel::Error), (Lines{error, error}));
    engine.Resources().RegisterSource("UI/RootCanvas", Json{{"node", {{"name", "RootCanvas"}}}});
    // Works as soon as the template exists, with no reset of the manager needed.
    EXPECT_NE(UIMgr::RootCanvas(), nullptr);
}

// Every IUIMgr member outside the event subscriptions fails at once.
TEST_F(UIMgrTest, TheAssetNameInterfaceIsNotImplemented) {
    // The calls go through the interface, which the component implements as an instance, unlike
    // the static functions used in the tests above.
    UIMgr& mgr = *SceneNode::Create("mgr")->AddComponent<UIMgr>();
    IUIMgr& ui = mgr;
    // Held as std::any so that the calls below choose the user data overload. A plain 7 would pick
    // the one that takes a priority.
    const std::any data = 7;
    const std::vector<std::pair<const char*, std::function<void()>>> members = {
        {"UIGroupCount", [&] { (void)ui.UIGroupCount(); }},
        {"InstanceAutoReleaseInterval", [&] { (void)ui.InstanceAutoReleaseInterval(); }},
        {"SetInstanceAutoReleaseInterval", [&] { ui.SetInstanceAutoReleaseInterval(1); }},
        {"InstanceCapacity", [&] { (void)ui.InstanceCapacity(); }},
        {"SetInstanceCapacity", [&] { ui.SetInstanceCapacity(1); }},
        {"InstanceExpireTime", [&] { (void)ui.InstanceExpireTime(); }},
        {"SetInstanceExpireTime", [&] { ui.SetInstanceExpireTime(1); }},
        {"InstancePriority", [&] { (void)ui.InstancePriority(); }},
        {"SetInstancePriority", [&] { ui.SetInstancePriority(1); }},
        {"SetUIWndHelper", [&] { ui.SetUIWndHelper(nullptr); }},
        {"HasUIGroup", [&] { (void)ui.HasUIGroup("g"); }},
        {"GetUIGroup", [&] { (void)ui.GetUIGroup("g"); }},
        {"GetAllUIGroups", [&] { (void)ui.GetAllUIGroups(); }},
        {"GetAllUIGroups(list)",
         [&] {
             // The overload that fills a list needs a named vector to write to, so it has a block
             // of its own.
             std::vector<IUIGroup*> out;
             ui.GetAllUIGroups(out);
         }},
        {"AddUIGroup", [&] { (void)ui.AddUIGroup("g", nullptr); }},
        {"AddUIGroup(depth)", [&] { (void)ui.AddUIGroup("g", 1, nullptr); }},
        {"HasUIWnd(id)", [&] { (void)ui.HasUIWnd(1); }},
        {"HasUIWnd(name)", [&] { (void)ui.HasUIWnd("w"); }},
        {"GetUIWnd(id)", [&] { (void)ui.GetUIWnd(1); }},
        {"GetUIWnd(name)", [&] { (void)ui.GetUIWnd("w"); }},
        {"GetUIWnds", [&] { (void)ui.GetUIWnds("w"); }},
        {"GetUIWnds(list)",
         [&] {
             std::vector<IUIWnd*> out;
             ui.GetUIWnds("w", out);
         }},
        {"GetAllLoadedUIWnds", [&] { (void)ui.GetAllLoadedUIWnds(); }},
        {"GetAllLoadedUIWnds(list)",
         [&] {
             std::vector<IUIWnd*> out;
             ui.GetAllLoadedUIWnds(out);
         }},
        {"GetAllLoadingUIWndSerialIds", [&] { (void)ui.GetAllLoadingUIWndSerialIds(); }},
        {"GetAllLoadingUIWndSerialIds(list)",
         [&] {
             std::vector<int32_t> out;
             ui.GetAllLoadingUIWndSerialIds(out);
         }},
        {"IsLoadingUIWnd(id)", [&] { (void)ui.IsLoadingUIWnd(1); }},
        {"IsLoadingUIWnd(name)", [&] { (void)ui.IsLoadingUIWnd("w"); }},
        {"IsValidUIWnd", [&] { (void)ui.IsValidUIWnd(nullptr); }},
        {"OpenUIWnd", [&] { (void)ui.OpenUIWnd("w", "g"); }},
        {"OpenUIWnd(priority)", [&] { (void)ui.OpenUIWnd("w", "g", 3); }},
        {"OpenUIWnd(pause)", [&] { (void)ui.OpenUIWnd("w", "g", true); }},
        {"OpenUIWnd(data)", [&] { (void)ui.OpenUIWnd("w", "g", data); }},
        {"OpenUIWnd(priority, pause)", [&] { (void)ui.OpenUIWnd("w", "g", 3, true); }},
        {"OpenUIWnd(priority, data)", [&] { (void)ui.OpenUIWnd("w", "g", 3, data); }},
        {"OpenUIWnd(pause, data)", [&] { (void)ui.OpenUIWnd("w", "g", true, data); }},
        {"OpenUIWnd(priority, pause, data)", [&] { (void)ui.OpenUIWnd("w", "g", 3, true, data); }},
        {"CloseUIWnd(id)", [&] { ui.CloseUIWnd(1); }},
        {"CloseUIWnd(id, data)", [&] { ui.CloseUIWnd(1, data); }},
        {"CloseUIWnd(wnd)", [&] { ui.CloseUIWnd(static_cast<IUIWnd*>(nullptr)); }},
        {"CloseUIWnd(wnd, data)", [&] { ui.CloseUIWnd(static_cast<IUIWnd*>(nullptr), data); }},
        {"CloseAllLoadedUIWnds", [&] { ui.CloseAllLoadedUIWnds(); }},
        {"CloseAllLoadedUIWnds(data)", [&] { ui.CloseAllLoadedUIWnds(data); }},
        {"CloseAllLoadingUIWnds", [&] { ui.CloseAllLoadingUIWnds(); }},
        {"RefocusUIWnd", [&] { ui.RefocusUIWnd(nullptr); }},
        {"RefocusUIWnd(data)", [&] { ui.RefocusUIWnd(nullptr, data); }},
        {"SetUIWndInstanceLocked", [&] { ui.SetUIWndInstanceLocked(data, true); }},
        {"SetUIWndInstancePriority", [&] { ui.SetUIWndInstancePriority(data, 2); }},
    };
    for (const auto& [name, call] : members) {
        SCOPED_TRACE(name);
        // EXPECT lets the loop go on, so one run reports every member that does not throw, each
        // under its traced name.
        EXPECT_THROW(call(), NotImplementedError);
    }
}

TEST_F(UIMgrTest, TheEventSubscriptionsWorkThoughNothingRaisesThem) {
    UIMgr& mgr = *SceneNode::Create("mgr")->AddComponent<UIMgr>();
    IUIMgr& ui = mgr;
    std::vector<std::string> seen;
    // Kept in named variables because the same handler has to be passed again to remove it.
    UIEventHandler<OpenUIWndFailureEventArgs> onFailure(
        [&](Object*, const OpenUIWndFailureEventArgs& e) { seen.push_back(e.ErrorMessage()); });
    UIEventHandler<CloseUIWndCompleteEventArgs> onClose(
        [&](Object*, const CloseUIWndCompleteEventArgs&) { seen.push_back("closed"); });
    ui.AddOpenUIWndFailure(onFailure);
    ui.AddCloseUIWndComplete(onClose);
    // These three handlers do nothing; the checks below just confirm that each subscription lands
    // in its matching event.
    ui.AddOpenUIWndSuccess(
        UIEventHandler<OpenUIWndSuccessEventArgs>([](Object*, const OpenUIWndSuccessEventArgs&) {}));
    ui.AddOpenUIWndUpdate(
        UIEventHandler<OpenUIWndUpdateEventArgs>([](Object*, const OpenUIWndUpdateEventArgs&) {}));
    ui.AddOpenUIWndDependencyAsset(UIEventHandler<OpenUIWndDependencyAssetEventArgs>(
        [](Object*, const OpenUIWndDependencyAssetEventArgs&) {}));
    EXPECT_FALSE(mgr.OpenUIWndSuccess.Empty());
    EXPECT_FALSE(mgr.OpenUIWndUpdate.Empty());
    EXPECT_FALSE(mgr.OpenUIWndDependencyAsset.Empty());

    // An ordinary local record is enough, since the handler reads it during the call and copies
    // the message out.
    OpenUIWndFailureEventArgs args;
    args.SetErrorMessage("missing");
    // The test raises the events itself through the component's members. The order of the two
    // calls gives the expected "missing", then "closed".
    mgr.OpenUIWndFailure.Invoke(&mgr, args);
    mgr.CloseUIWndComplete.Invoke(&mgr, CloseUIWndCompleteEventArgs{});
    EXPECT_EQ(seen, (Lines{"missing", "closed"}));

    ui.RemoveOpenUIWndFailure(onFailure);
    ui.RemoveCloseUIWndComplete(onClose);
    // Each event had one handler, so removing it must leave the event empty; a handler that was
    // not recognised would still be there.
    EXPECT_TRUE(mgr.OpenUIWndFailure.Empty());
    EXPECT_TRUE(mgr.CloseUIWndComplete.Empty());
}

}  // namespace
}  // namespace tumble
