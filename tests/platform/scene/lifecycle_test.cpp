/*
 * Pins down the order in which component hooks run, from creation to destruction. Probe components
 * write their label and hook name to the shared Calls list, and the tests compare that list after
 * activating, enabling, destroying or running frames. Create and enable run inside the call that
 * makes a component active, start waits for the next frame, and Destroy waits for the end of the
 * frame. Frames of 0 s run no physics step, which keeps the expected lists short where physics
 * does not matter.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/lifecycle.h"
#include "platform/log/log.h"
#include "support/recorder.h"

namespace tumble {
namespace {

using testing::Calls;
using testing::Probe;
using Lines = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    // The list of calls is shared between tests, so lines left by an earlier test have to be
    // removed.
    void SetUp() override { Calls().clear(); }
    Engine engine;
};

TEST_F(Lifecycle, AddComponentOnAnActiveNodeRunsCreateThenEnableInsideTheCall) {
    SceneNode* node = SceneNode::Create("n");
    node->AddComponent<Probe>("a");
    EXPECT_EQ(Calls(), (Lines{"a.OnCreate", "a.OnEnable"}));
    Calls().clear();
    // The first frame runs start before the other hooks, and its 0.02 s is enough for one physics
    // step.
    engine.Frame(0.02f);
    EXPECT_EQ(Calls(), (Lines{"a.OnStart", "a.OnPhysicsStep", "a.OnFrame", "a.OnAfterFrame"}));
}

TEST_F(Lifecycle, ActivationRunsCreateAndEnablePerComponentDepthFirst) {
    SceneNode* parent = SceneNode::Create("parent");
    // With the parent inactive, adding components runs nothing, so the whole sequence comes from
    // the one SetActive call below.
    parent->SetActive(false);
    SceneNode* child = SceneNode::Create("child", parent);
    parent->AddComponent<Probe>("a");
    parent->AddComponent<Probe>("b");
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(Calls().empty());
    parent->SetActive(true);
    // A component is enabled before the next one is created, so b does not exist as far as hooks
    // go when a is enabled. The parent's components come before the child's.
    EXPECT_EQ(Calls(),
              (Lines{"a.OnCreate", "a.OnEnable", "b.OnCreate", "b.OnEnable", "c.OnCreate", "c.OnEnable"}));
}

TEST_F(Lifecycle, DeactivationDisablesAndReactivationEnablesWithoutASecondCreate) {
    SceneNode* node = SceneNode::Create("n");
    node->AddComponent<Probe>("a");
    Calls().clear();
    node->SetActive(false);
    node->SetActive(false);  // the same value again runs nothing
    node->SetActive(true);
    node->SetActive(true);
    EXPECT_EQ(Calls(), (Lines{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(Lifecycle, ANodeActivatedUnderAnInactiveParentWaitsForTheParent) {
    SceneNode* group = SceneNode::Create("group");
    SceneNode* window = SceneNode::Create("window", group);
    // The window is inactive before its component is added, so that component has not been created
    // when the group is activated at the end.
    window->SetActive(false);
    window->AddComponent<Probe>("w");
    group->SetActive(false);
    // This sets only the window's own flag. Hooks depend on the whole chain of parents, so they
    // wait for the group.
    window->SetActive(true);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_FALSE(window->ActiveInHierarchy());
    group->SetActive(true);
    EXPECT_EQ(Calls(), (Lines{"w.OnCreate", "w.OnEnable"}));
}

TEST_F(Lifecycle, ADisabledComponentIsCreatedButNotEnabled) {
    SceneNode* node = SceneNode::Create("n");
    node->SetActive(false);
    Probe* probe = node->AddComponent<Probe>("a");
    // Being disabled holds back enable, start and the frame hooks, but not create, which depends
    // only on the node being active.
    probe->SetEnabled(false);
    node->SetActive(true);
    EXPECT_EQ(Calls(), (Lines{"a.OnCreate"}));
    engine.Frame(0.02f);
    EXPECT_EQ(Calls(), (Lines{"a.OnCreate"}));  // no start and no frame hooks while disabled
    probe->SetEnabled(true);
    engine.Frame(0.02f);
    EXPECT_EQ(Calls(), (Lines{"a.OnCreate", "a.OnEnable", "a.OnStart", "a.OnPhysicsStep", "a.OnFrame",
                              "a.OnAfterFrame"}));
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstFrameHookAndNeverInsideTheActivation) {
    SceneNode* node = SceneNode::Create("n");
    Probe* probe = node->AddComponent<Probe>("a");
    (void)probe;
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "a.OnStart"), 0);
    engine.Frame(0.0f);
    // Switching the node off and on enables the component again but must not start it a second
    // time.
    node->SetActive(false);
    node->SetActive(true);
    engine.Frame(0.0f);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "a.OnStart"), 1);
}

TEST_F(Lifecycle, AComponentMadeDuringAFrameStartsNextFrameBeforeItsFirstFrameHook) {
    SceneNode* node = SceneNode::Create("n");
    Probe* maker = node->AddComponent<Probe>("maker");
    maker->onFrame = [](Probe& p) {
        // The check on the child count limits this to one new child; without it the second frame
        // would make another and change the expected list.
        if (p.Node().ChildCount() == 0) SceneNode::Create("made", &p.Node())->AddComponent<Probe>("new");
    };
    engine.Frame(0.0f);
    // The new component is created and enabled inside the maker's OnFrame, but gets neither a
    // frame hook nor an after-frame hook until it has started.
    EXPECT_EQ(Calls(), (Lines{"maker.OnCreate", "maker.OnEnable", "maker.OnStart", "maker.OnFrame",
                              "new.OnCreate", "new.OnEnable", "maker.OnAfterFrame"}));
    Calls().clear();
    engine.Frame(0.0f);
    // In the second frame the new component starts before the maker's OnFrame, although the maker
    // is older.
    EXPECT_EQ(Calls(), (Lines{"new.OnStart", "maker.OnFrame", "new.OnFrame", "maker.OnAfterFrame",
                              "new.OnAfterFrame"}));
}

TEST_F(Lifecycle, AfterFrameHooksRunAfterEveryFrameHook) {
    SceneNode* node = SceneNode::Create("n");
    node->AddComponent<Probe>("a");
    // A second node shows that the after-frame pass waits for components on other nodes as well,
    // not just for those on the same one.
    SceneNode::Create("m")->AddComponent<Probe>("b");
    engine.Frame(0.0f);
    Calls().clear();
    engine.Frame(0.0f);
    EXPECT_EQ(Calls(), (Lines{"a.OnFrame", "b.OnFrame", "a.OnAfterFrame", "b.OnAfterFrame"}));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameThenDisablesAndDestroys) {
    SceneNode* node = SceneNode::Create("n");
    Probe* a = node->AddComponent<Probe>("a");
    SceneNode* child = SceneNode::Create("child", node);
    child->AddComponent<Probe>("c");
    engine.Frame(0.0f);
    Calls().clear();
    // Destroy is called in the middle of the frame, yet parent and child still get their remaining
    // hooks. At the end the whole tree is disabled before the first OnDestroyed, so a component
    // can still count on the others existing while it is being disabled.
    a->onFrame = [](Probe& p) { Destroy(&p.Node()); };
    Ref<SceneNode> ref(node);
    engine.Frame(0.0f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Calls(), (Lines{"a.OnFrame", "c.OnFrame", "a.OnAfterFrame", "c.OnAfterFrame", "a.OnDisable",
                              "c.OnDisable", "a.OnDestroyed", "c.OnDestroyed"}));
    Calls().clear();
    engine.Frame(0.0f);
    EXPECT_TRUE(Calls().empty());  // nothing is called on a destroyed object
}

TEST_F(Lifecycle, DestroyImmediateTearsDownAtOnceAndTwiceIsHarmless) {
    SceneNode* node = SceneNode::Create("n");
    node->AddComponent<Probe>("a");
    Ref<SceneNode> ref(node);
    Calls().clear();
    // The teardown happens inside the call, so the Ref is already empty on the next line without a
    // frame having run.
    DestroyImmediate(node);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Calls(), (Lines{"a.OnDisable", "a.OnDestroyed"}));
    Destroy(ref.get());  // null: nothing to do
    engine.Frame(0.0f);
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsNode) {
    SceneNode* node = SceneNode::Create("n");
    Probe* a = node->AddComponent<Probe>("a");
    node->AddComponent<Probe>("b");
    Calls().clear();
    Destroy(a);
    EXPECT_EQ(node->ComponentCount(), 2u);  // still there until the end of the frame
    engine.Frame(0.0f);
    EXPECT_EQ(node->ComponentCount(), 1u);
    // Only the destroyed component is removed, so the lookup now finds the other one.
    EXPECT_EQ(node->GetComponent<Probe>()->label, "b");
    // Until the end of the frame the doomed component keeps running.
    EXPECT_EQ(Calls(), (Lines{"a.OnStart", "b.OnStart", "a.OnFrame", "b.OnFrame", "a.OnAfterFrame",
                              "b.OnAfterFrame", "a.OnDisable", "a.OnDestroyed"}));
}

TEST_F(Lifecycle, AComponentDestroyedBeforeItsTurnGetsNoMoreHooksThatFrame) {
    SceneNode* node = SceneNode::Create("n");
    Probe* a = node->AddComponent<Probe>("a");
    Probe* b = node->AddComponent<Probe>("b");
    engine.Frame(0.0f);
    Calls().clear();
    Ref<Probe> victim(b);
    // The hook keeps a Ref and not a plain pointer, because the component it names dies during the
    // call. b was due next in the same pass, and the pass must skip it there as well as in the
    // after-frame pass.
    a->onFrame = [victim](Probe&) { DestroyImmediate(victim.get()); };
    engine.Frame(0.0f);
    EXPECT_EQ(Calls(), (Lines{"a.OnFrame", "b.OnDisable", "b.OnDestroyed", "a.OnAfterFrame"}));
}

TEST_F(Lifecycle, AFailingHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    SceneNode* node = SceneNode::Create("Thrower");
    Probe* a = node->AddComponent<Probe>("a");
    node->AddComponent<Probe>("b");
    a->onFrame = [](Probe&) { throw std::runtime_error("boom"); };
    engine.Frame(0.0f);
    // The message names the hook, the node and the component type, so a failure can be traced to
    // its source.
    EXPECT_TRUE(log.Contains("OnFrame of Thrower (Probe) failed: boom"));
    // b comes after the throwing component in the same pass, so its call shows that the pass went
    // on.
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "b.OnFrame"), Calls().end());
}

// Each class overrides a different subset of the frame hooks; a subclass inherits its base's overrides.
struct OnlyFrame : Component {
    int frames = 0;

protected:
    void OnFrame() override { ++frames; }
};
struct OnlyAfterFrame : Component {
    int afterFrames = 0;

protected:
    void OnAfterFrame() override { ++afterFrames; }
};
struct InheritsFrame : OnlyFrame {};

TEST_F(Lifecycle, EachFrameHookReachesTheClassesThatOverrideIt) {
    SceneNode* node = SceneNode::Create("n");
    auto* frame = node->AddComponent<OnlyFrame>();
    auto* after = node->AddComponent<OnlyAfterFrame>();
    // This class adds no override of its own, so its count rises only if the override of its base
    // is recognised.
    auto* inherited = node->AddComponent<InheritsFrame>();
    engine.RunFrames(3, 0.02f);
    EXPECT_EQ(frame->frames, 3);
    EXPECT_EQ(after->afterFrames, 3);
    EXPECT_EQ(inherited->frames, 3);
}

// The passes skip a component for a hook its class does not override; it must be read right under every
// compiler, or the hook of an overriding class would never run.
TEST_F(Lifecycle, TheHooksAClassOverridesAreReadFromItsClass) {
    using detail::FrameHook;
    SceneNode* node = SceneNode::Create("n");
    struct Case {
        const char* what;
        Component* component;
        bool physicsStep, frame, afterFrame;
    };
    // A plain Component overrides none of the three hooks and Probe overrides them all; the others
    // cover a single hook, declared directly or inherited.
    const Case cases[] = {
        {"plain", node->AddComponent<Component>(), false, false, false},
        {"frame", node->AddComponent<OnlyFrame>(), false, true, false},
        {"after frame", node->AddComponent<OnlyAfterFrame>(), false, false, true},
        {"inherited", node->AddComponent<InheritsFrame>(), false, true, false},
        {"every hook", node->AddComponent<Probe>("p"), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(detail::Lifecycle::Overrides(*c.component, FrameHook::PhysicsStep), c.physicsStep);
        EXPECT_EQ(detail::Lifecycle::Overrides(*c.component, FrameHook::Frame), c.frame);
        EXPECT_EQ(detail::Lifecycle::Overrides(*c.component, FrameHook::AfterFrame), c.afterFrame);
    }
}

// Uses no fixture because the engine has to be destroyed before the calls are compared, which the
// inner block does at its closing brace.
TEST(LifecycleShutdown, EngineShutdownTearsDownEveryScene) {
    Calls().clear();
    {
        Engine engine;
        SceneNode::Create("n")->AddComponent<Probe>("a");
        SceneNode* kept = SceneNode::Create("kept");
        // Kept apart from the active scene so that it outlives a scene change, this node must
        // still be torn down with the engine, after the nodes of the active scene.
        kept->DontDestroyOnLoad();
        SceneNode::Create("kept-child", kept)->AddComponent<Probe>("k");
        // Removes the create and enable lines, so that only the shutdown is compared.
        Calls().clear();
    }
    EXPECT_EQ(Calls(), (Lines{"a.OnDisable", "a.OnDestroyed", "k.OnDisable", "k.OnDestroyed"}));
}

}  // namespace
}  // namespace tumble
