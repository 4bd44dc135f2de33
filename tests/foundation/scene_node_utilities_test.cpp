/*
 * Checks how AddDependenciesToGO brings the DepPart components of one node in line with a list of
 * class descriptors: a component of exactly the listed class is kept, a missing one is added and
 * an unlisted part is destroyed. The small class tree is registered first, so that descriptors,
 * base checks and log messages have something to work on. The fixture makes a new node per test,
 * and the two Classes overloads turn the node and the returned list into class names for
 * comparison. Removal takes effect at the end of a frame, so several tests look again after
 * Frame().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/scene_node_utilities.h"
#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"

namespace tumble {

// Parts a node assembles itself from (the role weapon and projectile components play).
class DepPart : public Component {};
class DepA : public DepPart {};
class DepB : public DepPart {};
class DepC : public DepPart {};
// Derives from DepB so that a lookup accepting subclasses would wrongly take it for the listed
// DepB.
class DepBPlus : public DepB {};
// The pure virtual Fire() keeps this class from being instantiated, which gives the tests a real
// DepPart that passes the base check but cannot be added.
class DepAbstract : public DepPart {
public:
    virtual void Fire() = 0;
};
class DepOther : public Component {};

TUMBLE_REGISTER(DepPart) {
    t.Base<Component>();
}
TUMBLE_REGISTER(DepA) {
    t.Base<DepPart>();
}
TUMBLE_REGISTER(DepB) {
    t.Base<DepPart>();
}
TUMBLE_REGISTER(DepC) {
    t.Base<DepPart>();
}
TUMBLE_REGISTER(DepBPlus) {
    t.Base<DepB>();
}
TUMBLE_REGISTER(DepAbstract) {
    t.Base<DepPart>();
}
TUMBLE_REGISTER(DepOther) {
    t.Base<Component>();
}

namespace {

const TypeInfo* kA = &TypeRegistry::Of<DepA>();
const TypeInfo* kB = &TypeRegistry::Of<DepB>();
const TypeInfo* kC = &TypeRegistry::Of<DepC>();

// The node's components that are not on their way out, as class names, in order.
std::vector<std::string> Classes(const SceneNode& node) {
    std::vector<std::string> names;
    // A component marked for destruction can still be counted by the node until the frame ends, so
    // it is skipped here.
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (!node.ComponentAt(i)->IsBeingDestroyed()) names.push_back(node.ComponentAt(i)->GetType().name);
    return names;
}

std::vector<std::string> Classes(const std::vector<DepPart*>& parts) {
    std::vector<std::string> names;
    for (const DepPart* p : parts)
        names.push_back(p ? p->GetType().name : "null");
    return names;
}

class AddDependenciesTest : public testing::EngineFixture {
protected:
    SceneNode* node = SceneNode::Create("Weapon");
};

TEST_F(AddDependenciesTest, ReusesAddsAndRemovesSoThatEachListedClassHasOneComponentInListOrder) {
    Ref<DepA> a = node->AddComponent<DepA>();
    DepOther* other = node->AddComponent<DepOther>();
    DepB* b = node->AddComponent<DepB>();

    // kB is listed twice on purpose: the result has two entries, not three. DepB is the existing
    // component, DepC is added, and DepA is absent from the list and so goes away.
    std::vector<DepPart*> parts = SceneNodeUtilities::AddDependenciesToGO<DepPart>(node, {kB, kC, kB});

    ASSERT_EQ(Classes(parts), (std::vector<std::string>{"DepB", "DepC"}));
    EXPECT_EQ(parts[0], b);
    EXPECT_EQ(parts[1], node->GetComponent<DepC>());
    EXPECT_TRUE(a->IsBeingDestroyed());  // at the end of the frame
    EXPECT_EQ(Classes(*node), (std::vector<std::string>{"DepOther", "DepB", "DepC"}));
    Frame();
    // The Ref reads as false once its component is really gone, so the removal flagged above was
    // carried out during Frame().
    EXPECT_FALSE(a);
    EXPECT_EQ(node->GetComponent<DepOther>(), other);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AddDependenciesTest, ASecondCallWithTheSameListChangesNothingInTheSameFrameOrLater) {
    node->AddComponent<DepA>();
    node->AddComponent<DepC>();
    const std::vector<const TypeInfo*> wanted{kC, kB};
    std::vector<DepPart*> first = SceneNodeUtilities::AddDependenciesToGO<DepPart>(node, wanted);
    // This count is not filtered the way Classes is, so a component that a second call added would
    // show up here even if it were already marked for destruction.
    const size_t countAfterFirst = node->ComponentCount();

    EXPECT_EQ(SceneNodeUtilities::AddDependenciesToGO<DepPart>(node, wanted), first);
    EXPECT_EQ(node->ComponentCount(), countAfterFirst);
    Frame();
    EXPECT_EQ(SceneNodeUtilities::AddDependenciesToGO<DepPart>(node, wanted), first);
    EXPECT_EQ(Classes(*node), (std::vector<std::string>{"DepC", "DepB"}));
    EXPECT_EQ(Classes(first), (std::vector<std::string>{"DepC", "DepB"}));
}

TEST_F(AddDependenciesTest, AnEmptyListRemovesEveryPartAndLeavesOtherComponents) {
    node->AddComponent<DepA>();
    node->AddComponent<DepOther>();
    node->AddComponent<DepBPlus>();
    EXPECT_TRUE(SceneNodeUtilities::AddDependenciesToGO<DepPart>(node, {}).empty());
    Frame();
    EXPECT_EQ(Classes(*node), (std::vector<std::string>{"DepOther"}));
}

TEST_F(AddDependenciesTest, OnlyTheExactClassIsReusedNotASubclass) {
    Ref<DepBPlus> derived = node->AddComponent<DepBPlus>();
    std::vector<DepPart*> parts = SceneNodeUtilities::AddDependenciesToGO<DepPart>(node, {kB});
    ASSERT_EQ(Classes(parts), (std::vector<std::string>{"DepB"}));
    // The DepBPlus is a DepB by inheritance, yet a separate DepB is made and the derived one is
    // dropped as an unlisted part.
    EXPECT_NE(parts[0], derived.get());
    Frame();
    EXPECT_FALSE(derived);
    EXPECT_EQ(Classes(*node), (std::vector<std::string>{"DepB"}));
}

TEST_F(AddDependenciesTest, ClassesThatAreNotPartsOrCannotBeMadeAreLoggedAndLeftOut) {
    struct Case {
        const char* name;
        const TypeInfo* dependency;
        std::string error;
    };
    const Case cases[] = {
        {"not a part", &TypeRegistry::Of<DepOther>(),
         "AddDependenciesToGO: DepOther is not a DepPart (on Weapon)"},
        {"null", nullptr, "AddDependenciesToGO: a dependency of Weapon is null"},
        {"abstract", &TypeRegistry::Of<DepAbstract>(),
         "Cannot add a DepAbstract to Weapon: the class cannot be made empty"},
    };
    // The cases share one node, so from the second case on DepA and DepC are already there and get
    // reused. The bad entry sits in the middle to show that the entries after it are still
    // handled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check below compares the full list of error lines, so those of the previous case
        // must be gone.
        log.Clear();
        std::vector<DepPart*> parts =
            SceneNodeUtilities::AddDependenciesToGO<DepPart>(node, {kA, c.dependency, kC});
        EXPECT_EQ(Classes(parts), (std::vector<std::string>{"DepA", "DepC"}));
        EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{c.error}));
        EXPECT_EQ(Classes(*node), (std::vector<std::string>{"DepA", "DepC"}));
    }
}

}  // namespace
}  // namespace tumble
