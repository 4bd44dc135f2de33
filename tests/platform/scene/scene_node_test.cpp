/*
 * Checks how scene nodes are searched, placed, switched off and moved between scenes. The tests
 * build small trees through SceneNode::Create, and the lookup tests compare results with the
 * pointers AddComponent returned. Result order is part of the expectation: a parent before its
 * children, siblings as created, components as added. Nodes are made without naming an engine, so
 * the fixture's Engine has to exist first; gtest builds a new fixture per test, which keeps one
 * test's nodes out of the next.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "support/recorder.h"

namespace tumble {
namespace {

struct Shape : Component {};
struct Box : Shape {};
struct Circle : Shape {};
struct Hittable {
    virtual ~Hittable() = default;
};
struct Target : Component, Hittable {};

class SceneNodeTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(SceneNodeTest, LookupsMatchDerivedClassesAndInterfaces) {
    SceneNode* node = SceneNode::Create("n");
    Box* box = node->AddComponent<Box>();
    Circle* circle = node->AddComponent<Circle>();
    Target* target = node->AddComponent<Target>();
    EXPECT_EQ(node->GetComponent<Shape>(), box);
    EXPECT_EQ(node->GetComponents<Shape>(), (std::vector<Shape*>{box, circle}));
    EXPECT_EQ(node->GetComponent<Circle>(), circle);
    // Hittable is a second base of Target and not a Component, so the lookup has to return the
    // Hittable part of the object. The static_cast yields that same adjusted pointer for the
    // comparison.
    EXPECT_EQ(node->GetComponent<Hittable>(), static_cast<Hittable*>(target));
    EXPECT_EQ(node->GetComponent(TypeRegistry::Of<Shape>()), box);
}

// root(Box) -> a(inactive, Box) -> a1(Box); root -> b(Circle, Box)
struct Tree {
    SceneNode* root;
    SceneNode* a;
    SceneNode* a1;
    SceneNode* b;
    Box* rootBox;
    Box* aBox;
    Box* a1Box;
    Circle* bCircle;
    Box* bBox;
};

Tree MakeTree() {
    Tree t;
    t.root = SceneNode::Create("root");
    t.a = SceneNode::Create("a", t.root);
    t.a1 = SceneNode::Create("a1", t.a);
    t.b = SceneNode::Create("b", t.root);
    t.rootBox = t.root->AddComponent<Box>();
    t.aBox = t.a->AddComponent<Box>();
    t.a1Box = t.a1->AddComponent<Box>();
    t.bCircle = t.b->AddComponent<Circle>();
    t.bBox = t.b->AddComponent<Box>();
    // Switched off last and on a alone: a1 keeps its own active flag and is inactive through its
    // parent, which the lookups have to notice.
    t.a->SetActive(false);
    return t;
}

TEST_F(SceneNodeTest, ChildrenLookupsFollowHierarchyOrderAndSkipInactiveUnlessAsked) {
    Tree t = MakeTree();
    EXPECT_EQ(t.root->GetComponentsInChildren<Shape>(), (std::vector<Shape*>{t.rootBox, t.bCircle, t.bBox}));
    EXPECT_EQ(t.root->GetComponentsInChildren<Shape>(true),
              (std::vector<Shape*>{t.rootBox, t.aBox, t.a1Box, t.bCircle, t.bBox}));
    // The start node is filtered too: a is inactive, so even its own Box stays hidden until
    // inactive nodes are asked for.
    EXPECT_EQ(t.a->GetComponentInChildren<Box>(), nullptr);
    EXPECT_EQ(t.a->GetComponentInChildren<Box>(true), t.aBox);
    EXPECT_EQ(t.b->GetComponentInChildren<Shape>(), t.bCircle);
    // The walk goes a1, a, root. The Circle sits on b, a sibling of a, so it is not on that path.
    EXPECT_EQ(t.a1->GetComponentInParent<Circle>(), nullptr);
    // The upward search begins at the node itself, and it finds a1Box although a1 is inactive in
    // the hierarchy.
    EXPECT_EQ(t.a1->GetComponentInParent<Box>(), t.a1Box);
    EXPECT_EQ(t.bBox->GetComponentInParent<Box>(), t.bBox);
}

TEST_F(SceneNodeTest, FindObjectsOfTypeSeesActiveNodesInHierarchyOrder) {
    Tree t = MakeTree();
    SceneNode* other = SceneNode::Create("other");
    Box* otherBox = other->AddComponent<Box>();
    EXPECT_EQ(FindObjectsOfType<Box>(), (std::vector<Box*>{t.rootBox, t.bBox, otherBox}));
    EXPECT_EQ(FindObjectsOfType<Box>(true),
              (std::vector<Box*>{t.rootBox, t.aBox, t.a1Box, t.bBox, otherBox}));
    // Into a kept vector: what it held before is gone, survivors' nodes are found too.
    std::vector<Box*> kept{otherBox, otherBox, otherBox, otherBox, otherBox, otherBox};
    other->DontDestroyOnLoad();
    engine.FindObjectsOfType(kept);
    EXPECT_EQ(kept, (std::vector<Box*>{t.rootBox, t.bBox, otherBox}));
    EXPECT_EQ(FindObjectOfType<Circle>(), t.bCircle);
    t.b->SetTag("Player");
    EXPECT_EQ(engine.FindWithTag("Player"), t.b);
    t.b->SetActive(false);
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
}

TEST_F(SceneNodeTest, FindTakesChildNamesAndPathsIncludingInactiveChildren) {
    Tree t = MakeTree();
    EXPECT_EQ(t.root->Find("a"), t.a);
    EXPECT_EQ(t.root->Find("a/a1"), t.a1);
    EXPECT_EQ(t.root->Find("a1"), nullptr);  // not a direct child
    EXPECT_EQ(t.root->Find("a/missing"), nullptr);
    EXPECT_TRUE(t.a1->IsChildOf(*t.root));
    EXPECT_TRUE(t.a1->IsChildOf(*t.a1));
    EXPECT_FALSE(t.root->IsChildOf(*t.a1));
}

TEST_F(SceneNodeTest, WorldPlacementComposesParentsAndSurvivesReparenting) {
    SceneNode* parent = SceneNode::Create("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    SceneNode* child = SceneNode::Create("child", parent);
    child->SetLocalPosition({0, 0, 1});
    Vector3 world = child->Position();
    // A yaw of 90 degrees turns +z into +x, so the child's local (0, 0, 1) becomes (1, 0, 0), and
    // adding the parent's (10, 0, 0) gives (11, 0, 0).
    EXPECT_NEAR(world.x, 11, 1e-4);
    EXPECT_NEAR(world.z, 0, 1e-4);
    EXPECT_NEAR(child->Forward().x, 1, 1e-4);
    child->SetParent(nullptr);  // keeps the world placement
    EXPECT_NEAR(child->Position().x, 11, 1e-4);
    EXPECT_NEAR(child->Forward().x, 1, 1e-4);
    // As a root the child had local x equal to world x, 11. Keeping the world placement here would
    // instead bring local x back to 0.
    child->SetParent(parent, false);  // keeps the local placement
    EXPECT_NEAR(child->LocalPosition().x, 11, 1e-4);
}

TEST_F(SceneNodeTest, ReparentingUnderAnInactiveNodeDisables) {
    // The call record is shared beyond this fixture, so entries of earlier tests have to go before
    // the exact comparison below.
    testing::Calls().clear();
    SceneNode* off = SceneNode::Create("off");
    off->SetActive(false);
    SceneNode* node = SceneNode::Create("n");
    node->AddComponent<testing::Probe>("p");
    node->SetParent(off);
    EXPECT_FALSE(node->ActiveInHierarchy());
    EXPECT_EQ(testing::Calls(), (std::vector<std::string>{"p.OnCreate", "p.OnEnable", "p.OnDisable"}));
}

TEST_F(SceneNodeTest, SurvivorsAreMovedByTheirRoot) {
    SceneNode* root = SceneNode::Create("root");
    SceneNode* child = SceneNode::Create("child", root);
    child->DontDestroyOnLoad();
    // The call was made on the child, yet its root moves and takes the whole tree along, leaving
    // the active scene without roots.
    EXPECT_EQ(root->GetScene(), &engine.SurvivorScene());
    EXPECT_EQ(child->GetScene(), &engine.SurvivorScene());
    EXPECT_EQ(engine.ActiveScene().RootCount(), 0u);
}

}  // namespace
}  // namespace tumble
