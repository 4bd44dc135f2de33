/*
 * Checks what Instantiate copies and in which order the copy comes to life, for templates loaded
 * from content and for nodes made in code. A template stays outside the scene and runs no hooks;
 * its copy joins the active scene. References to objects within the copied tree are redirected to
 * their copies, while references to objects outside it are kept.
 */
#include <gtest/gtest.h>

#include "platform/content/resources.h"
#include "platform/content/test_types.h"
#include "platform/engine/engine.h"
#include "support/recorder.h"

namespace tumble {
namespace {

using testing::Spinner;

class InstantiateTest : public ::testing::Test {
protected:
    Engine engine;

    // The wheel refers to its Hub child in three ways: as a node, as a component and as the target
    // of a wired call. The copy test needs all three to see that each one is redirected.
    SceneNode* LoadTemplate() {
        engine.Resources().RegisterSource(
            "Templates/Wheel",
            Json{{"node",
                  {{"name", "Wheel"},
                   {"id", "wheel"},
                   {"position", {5, 0, 0}},
                   {"components",
                    {{{"type", "Spinner"},
                      {"speed", 3},
                      {"target", "#hub"},
                      {"peer", {{"ref", "#hub"}, {"component", "Spinner"}}},
                      {"onSpin", {{{"target", "#hub"}, {"method", "Hit"}}}},
                      {"effects", {{{"type", "Burn"}, {"ticks", 2}}}}}}},
                   {"children",
                    {{{"name", "Hub"}, {"id", "hub"}, {"components", {{{"type", "Spinner"}}}}}}}}}});
        return Resources::Load<SceneNode>("Templates/Wheel");
    }
};

TEST_F(InstantiateTest, TemplatesAreNeverActiveAndRunNoHooks) {
    SceneNode* tmpl = LoadTemplate();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(tmpl->IsTemplate());
    EXPECT_FALSE(tmpl->ActiveInHierarchy());
    EXPECT_FALSE(tmpl->GetComponent<Spinner>()->createdSeen);
    // Even a search that passes true must not find components of a template.
    EXPECT_TRUE(FindObjectsOfType<Spinner>(true).empty());
}

TEST_F(InstantiateTest, ACopyGetsFreshIdentitiesAndReferencesIntoItself) {
    SceneNode* tmpl = LoadTemplate();
    SceneNode* copy = Instantiate(*tmpl);
    ASSERT_NE(copy, tmpl);
    EXPECT_EQ(copy->Name(), "Wheel");
    EXPECT_EQ(copy->GetScene(), &engine.ActiveScene());
    EXPECT_EQ(copy->LocalPosition(), Vector3(5, 0, 0));
    auto* spinner = copy->GetComponent<Spinner>();
    SceneNode* hub = copy->Find("Hub");
    ASSERT_NE(hub, nullptr);
    EXPECT_NE(hub, tmpl->Find("Hub"));
    // Target and peer must lead to the copied hub. If they still led to the template's hub, copies
    // would share and change the template's state.
    EXPECT_EQ(spinner->target.get(), hub);
    EXPECT_EQ(spinner->peer.get(), hub->GetComponent<Spinner>());
    EXPECT_FLOAT_EQ(spinner->speed, 3);
    ASSERT_EQ(spinner->effects.size(), 1u);
    // Effects are owned objects, so the copy needs new ones with the same values and not the same
    // pointers.
    EXPECT_NE(spinner->effects[0].get(), tmpl->GetComponent<Spinner>()->effects[0].get());
    EXPECT_EQ(dynamic_cast<testing::Burn&>(*spinner->effects[0]).ticks, 2);
    // The wired call is redirected too: the copied hub records the Hit and the template's hub
    // stays empty.
    spinner->onSpin.Invoke();
    EXPECT_EQ(hub->GetComponent<Spinner>()->received, (std::vector<std::string>{"Hit"}));
    EXPECT_TRUE(tmpl->Find("Hub")->GetComponent<Spinner>()->received.empty());
}

TEST_F(InstantiateTest, CreationCallsRunInsideInstantiateAndReferencesOutsideTheCopyStay) {
    SceneNode* outside = SceneNode::Create("outside");
    SceneNode* original = SceneNode::Create("original");
    auto* s = original->AddComponent<Spinner>();
    s->target = outside;
    // A turn of 90 degrees about z points the right axis from +x to +y, so Right().y becomes 1.
    SceneNode* copy = Instantiate(*original, Vector3(1, 2, 3), math::Euler(0, 0, 90), outside);
    auto* copied = copy->GetComponent<Spinner>();
    // Creation has already run here although no frame has been run.
    EXPECT_TRUE(copied->createdSeen);
    EXPECT_EQ(copied->target.get(), outside);
    EXPECT_EQ(copy->Parent(), outside);
    EXPECT_NEAR(copy->Position().y, 2, 1e-5);
    EXPECT_NEAR(copy->Right().y, 1, 1e-5);
}

TEST_F(InstantiateTest, UnderAParentTheTemplatesLocalPlacementIsKept) {
    SceneNode* parent = SceneNode::Create("parent");
    // The template's local (5, 0, 0) under a parent at (0, 10, 0) gives the world position (5, 10,
    // 0).
    parent->SetLocalPosition({0, 10, 0});
    SceneNode* copy = Instantiate(*LoadTemplate(), parent);
    EXPECT_EQ(copy->LocalPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(copy->Position(), Vector3(5, 10, 0));
}

TEST_F(InstantiateTest, OrderWithinOneInstantiateIsCreateThenEnablePerComponent) {
    testing::Calls().clear();
    SceneNode* original = SceneNode::Create("o");
    original->SetActive(false);
    original->AddComponent<testing::Probe>("a")->label = "a";
    original->AddComponent<testing::Probe>("b")->label = "b";
    original->SetActive(true);  // the copy takes the original's active flag
    // Activating the original has just run its own hooks, so they are cleared to leave only those
    // of the copy.
    testing::Calls().clear();
    Instantiate(*original);
    // Probe's label is not a registered field, so copies use the default label.
    EXPECT_EQ(testing::Calls(), (std::vector<std::string>{"probe.OnCreate", "probe.OnEnable",
                                                          "probe.OnCreate", "probe.OnEnable"}));
}

}  // namespace
}  // namespace tumble
