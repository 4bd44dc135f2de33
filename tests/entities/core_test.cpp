/*
 * Checks how a Core gathers the components on the active nodes below it, registers and initialises
 * them one by one, and then passes show, update and death calls to them in the same order.
 * Recording parts write each call into one static list, and the tests compare that list whole, so
 * an extra, missing or misplaced call fails them. Other parts destroy a sibling, a node or the
 * entire entity from inside a callback, to pin down where the Core skips a part or stops. The
 * remaining tests cover lookup by class, its error lines in the log, and the cache through which
 * parts reach their siblings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/entity_rig.h"
#include "platform/content/registration.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"

namespace tumble {

// Records what its Core does to it, as "label.Call", and how many components were registered at OnInit.
class RecordingPart : public CoreComponent {
public:
    // One list serves all recording parts, derived ones included, which is what makes the order
    // between different parts visible. It is returned by reference so that parts can append and
    // tests can clear it.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    std::string label = "part";
    size_t registeredAtInit = 0;

    // The base call comes first because it connects the part to its Core. The parameter type is
    // written tumble::Core because plain Core names the inherited member inside this class.
    void OnInit(tumble::Core& core) override {
        CoreComponent::OnInit(core);
        registeredAtInit = core.CoreComponentList().size();
        Calls().push_back(label + ".OnInit");
    }
    void OnShow() override { Calls().push_back(label + ".OnShow"); }
    void OnUpdate() override { Calls().push_back(label + ".OnUpdate"); }
    void OnDeath() override { Calls().push_back(label + ".OnDeath"); }
};
// Adds nothing to its base, so it can only be found by RecordingPart if the lookup accepts derived
// classes.
class DerivedPart : public RecordingPart {};
// Not added to an entity in these tests, so looking it up has to fail.
class AbsentPart : public CoreComponent {};
// Reaches a RecordingPart sibling through a cache, as every core component reaches its siblings.
class SeekingPart : public CoreComponent {
public:
    Ref<RecordingPart> cache;
    // The cache belongs to the caller and is passed by reference, so that Sibling can fill it and
    // find it again on the next call.
    RecordingPart* Find() { return Sibling(cache); }
};
// Destroys its whole entity at once from its first OnUpdate.
class SelfDestructingPart : public RecordingPart {
public:
    // The call is recorded first, because this part goes down with the entity's node. Nothing
    // after DestroyImmediate may touch a member.
    void OnUpdate() override {
        RecordingPart::OnUpdate();
        DestroyImmediate(&Entity->Node());
    }
};
// Destroys its victim at once from its OnInit, as a part that tears down a sibling's node would.
class DestroyingPart : public RecordingPart {
public:
    // Typed as Object so that one field can name either a single component or a whole node.
    Ref<Object> victim;
    // Its own call is recorded before the victim goes. When the victim is the root this part dies
    // too, so the destruction has to stay the last statement.
    void OnInit(tumble::Core& core) override {
        RecordingPart::OnInit(core);
        DestroyImmediate(victim.get());
    }
};

// Each registration here names the direct C++ base of its class, so a change of base class has to
// be made in both places.
TUMBLE_REGISTER(RecordingPart) {
    t.Base<CoreComponent>();
}
TUMBLE_REGISTER(DerivedPart) {
    t.Base<RecordingPart>();
}
TUMBLE_REGISTER(AbsentPart) {
    t.Base<CoreComponent>();
}
TUMBLE_REGISTER(SeekingPart) {
    t.Base<CoreComponent>();
}
TUMBLE_REGISTER(SelfDestructingPart) {
    t.Base<RecordingPart>();
}
TUMBLE_REGISTER(DestroyingPart) {
    t.Base<RecordingPart>();
}

namespace {

using testing::EntityRig;
using testing::MakeEntity;
using Strings = std::vector<std::string>;

// The label can be set after AddComponent because OnInit, the first call to record it, does not
// run until MakeEntity's build callback is done.
RecordingPart* Part(SceneNode& node, const std::string& label) {
    auto* part = node.AddComponent<RecordingPart>();
    part->label = label;
    return part;
}

class CoreTest : public testing::EngineFixture {
protected:
    void SetUp() override { RecordingPart::Calls().clear(); }  // the record outlives each test
};

TEST_F(CoreTest, RegistersInHierarchyOrderAndInitialisesWhileRegistering) {
    RecordingPart *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    EntityRig rig = MakeEntity({.body = false}, [&](EntityRig& r) {
        SceneNode* child = SceneNode::Create("Child", r.coreNode);
        SceneNode* grandChild = SceneNode::Create("GrandChild", child);
        SceneNode* second = SceneNode::Create("Second", r.coreNode);
        // Added in the order c, d, a, b, so that creation order cannot pass for hierarchy order.
        // Expected is depth first: the core node, Child, GrandChild, then Second.
        c = Part(*grandChild, "c");
        d = Part(*second, "d");
        a = Part(*r.coreNode, "a");
        b = Part(*child, "b");
    });
    // All OnInit calls come before the first OnShow, so by OnShow a part can count on its siblings
    // being initialised.
    EXPECT_EQ(RecordingPart::Calls(), (Strings{"a.OnInit", "b.OnInit", "c.OnInit", "d.OnInit", "a.OnShow",
                                               "b.OnShow", "c.OnShow", "d.OnShow"}));
    // Each part enters the list just before its own OnInit: the first sees 1 entry, the fourth
    // sees 4. During OnInit the list therefore does not yet hold the parts that come later.
    EXPECT_EQ(a->registeredAtInit, 1u);
    EXPECT_EQ(d->registeredAtInit, 4u);
    EXPECT_EQ(a->Core.get(), rig.core);
    EXPECT_EQ(c->Entity.get(), rig.entity);
    EXPECT_EQ(rig.core->Entity(), rig.entity);
    EXPECT_EQ(rig.entity->Core(), rig.core);

    RecordingPart::Calls().clear();
    Frame();
    rig.entity->OnDeath();
    EXPECT_EQ(RecordingPart::Calls(), (Strings{"a.OnUpdate", "b.OnUpdate", "c.OnUpdate", "d.OnUpdate",
                                               "a.OnDeath", "b.OnDeath", "c.OnDeath", "d.OnDeath"}));
}

TEST_F(CoreTest, APartOnAnInactiveChildIsNeverRegisteredEvenAfterActivation) {
    SceneNode* sleeping = nullptr;
    EntityRig rig = MakeEntity({.body = false}, [&](EntityRig& r) {
        Part(*r.coreNode, "awake");
        sleeping = SceneNode::Create("Sleeping", r.coreNode);
        Part(*sleeping, "asleep");
        // Switched off before the Core gathers its parts. Gathering happens once, so activating
        // the node later does not bring its part in.
        sleeping->SetActive(false);
    });
    sleeping->SetActive(true);
    Frame();
    EXPECT_EQ(RecordingPart::Calls(), (Strings{"awake.OnInit", "awake.OnShow", "awake.OnUpdate"}));
    EXPECT_EQ(rig.core->CoreComponentList().size(), 1u);
}

TEST_F(CoreTest, TwoPartsOfOneClassAreBothDrivenAndTheFirstInHierarchyOrderAnswers) {
    RecordingPart* first = nullptr;
    EntityRig rig = MakeEntity({.body = false}, [&](EntityRig& r) {
        SceneNode* child = SceneNode::Create("Child", r.coreNode);
        // Added before "first" but placed deeper, so the result shows that position in the
        // hierarchy decides and not the time of adding.
        Part(*child, "second");
        first = Part(*r.coreNode, "first");
    });
    Frame();
    EXPECT_EQ(RecordingPart::Calls(), (Strings{"first.OnInit", "second.OnInit", "first.OnShow",
                                               "second.OnShow", "first.OnUpdate", "second.OnUpdate"}));
    EXPECT_EQ(rig.core->GetCoreComponent<RecordingPart>(), first);
}

TEST_F(CoreTest, GetCoreComponentMatchesDerivedClasses) {
    DerivedPart* derived = nullptr;
    EntityRig rig =
        MakeEntity({.body = false}, [&](EntityRig& r) { derived = r.coreNode->AddComponent<DerivedPart>(); });
    EXPECT_EQ(rig.core->GetCoreComponent<RecordingPart>(), derived);
    EXPECT_EQ(rig.core->GetCoreComponent<CoreComponent>(), derived);
    // A match through a base class counts as a full success and leaves no error line.
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

TEST_F(CoreTest, AMissingPartLogsOncePerFailedCallAndReturnsNull) {
    EntityRig rig =
        MakeEntity({.name = "Goblin", .body = false}, [&](EntityRig& r) { Part(*r.coreNode, "a"); });
    Ref<AbsentPart> cache;
    EXPECT_EQ(rig.core->GetCoreComponent<AbsentPart>(), nullptr);
    // This overload takes a cache. After a failure the cache stays empty, so the next call
    // searches and logs again.
    EXPECT_EQ(rig.core->GetCoreComponent(cache), nullptr);
    EXPECT_FALSE(cache);
    EXPECT_EQ(rig.core->GetCoreComponent<Movement>(), nullptr);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (Strings{"Goblin 没有找到AbsentPart", "Goblin 没有找到AbsentPart", "Goblin 没有找到Movement"}));
}

TEST_F(CoreTest, RegisteringAComponentTwiceIsLoggedAndLeavesTheList) {
    RecordingPart* a = nullptr;
    EntityRig rig =
        MakeEntity({.name = "Goblin", .body = false}, [&](EntityRig& r) { a = Part(*r.coreNode, "a"); });
    // Entity and core node now have different names, which shows what the message is made of: the
    // entity's name first, then the name of the node that carries the component.
    rig.coreNode->SetName("CoreNode");
    rig.core->RegisterComponent(*a);
    EXPECT_EQ(rig.core->CoreComponentList().size(), 1u);
    EXPECT_EQ(log.Lines(LogLevel::Error), (Strings{"Goblin 已经存在CoreNode"}));

    SceneNode* late = SceneNode::Create("Late", rig.coreNode);
    RecordingPart* added = Part(*late, "late");
    // Registration is also open to parts made after initialisation: the list grows from 1 to 2.
    rig.core->RegisterComponent(*added);
    EXPECT_EQ(rig.core->CoreComponentList().size(), 2u);
}

TEST_F(CoreTest, ReinitialisingStartsFromAnEmptyListAndInitialisesEveryPartAgain) {
    EntityRig rig = MakeEntity({.body = false}, [&](EntityRig& r) { Part(*r.coreNode, "a"); });
    RecordingPart::Calls().clear();
    // The list stays at 1 because the Core empties it before gathering. Only OnInit is recorded,
    // so showing the parts is not done by this call.
    rig.core->OnInit(*rig.entity);
    EXPECT_EQ(rig.core->CoreComponentList().size(), 1u);
    EXPECT_EQ(RecordingPart::Calls(), (Strings{"a.OnInit"}));
}

// The gathered list is taken before any OnInit runs; a part destroyed by an earlier sibling's OnInit is
// neither registered nor initialised, whether it was a component or a whole node.
TEST_F(CoreTest, APartDestroyedByAnEarlierPartsOnInitIsSkipped) {
    struct Case {
        const char* name;
        bool wholeNode;
    };
    for (const Case& c : {Case{"component", false}, Case{"node", true}}) {
        SCOPED_TRACE(c.name);
        RecordingPart::Calls().clear();
        EntityRig rig = MakeEntity({.body = false}, [&](EntityRig& r) {
            // The killer sits on the core node, which comes before Child, so its OnInit runs while
            // both parts on Child are still waiting.
            auto* killer = r.coreNode->AddComponent<DestroyingPart>();
            killer->label = "killer";
            SceneNode* child = SceneNode::Create("Child", r.coreNode);
            RecordingPart* doomed = Part(*child, "doomed");
            Part(*child, "after");
            // Both branches are cast to Object because the conditional operator needs one common
            // type for a node and a component.
            killer->victim = c.wholeNode ? static_cast<Object*>(child) : static_cast<Object*>(doomed);
        });
        // Destroying the node takes "after" along and leaves 1 registered part. Destroying only
        // "doomed" lets "after" be initialised and shown as usual, which leaves 2.
        const Strings expected =
            c.wholeNode ? Strings{"killer.OnInit", "killer.OnShow"}
                        : Strings{"killer.OnInit", "after.OnInit", "killer.OnShow", "after.OnShow"};
        EXPECT_EQ(RecordingPart::Calls(), expected);
        EXPECT_EQ(rig.core->CoreComponentList().size(), c.wholeNode ? 1u : 2u);
        DestroyImmediate(rig.root);
    }
}

TEST_F(CoreTest, APartThatDestroysItsEntityFromOnUpdateEndsTheUpdateThere) {
    EntityRig rig = MakeEntity({.body = false}, [&](EntityRig& r) {
        r.coreNode->AddComponent<SelfDestructingPart>()->label = "bomb";
        // Comes after the bomb on the same node, so it would be the next to update if the Core
        // went on.
        Part(*r.coreNode, "after");
    });
    Ref<SceneNode> root(rig.root);
    // Removes the OnInit and OnShow entries, so the list below holds that one frame alone.
    RecordingPart::Calls().clear();
    Frame();
    EXPECT_FALSE(root);
    EXPECT_EQ(RecordingPart::Calls(), (Strings{"bomb.OnUpdate"}));
}

// An entity destroyed by one of its parts' OnInit is neither shown nor touched again.
TEST_F(CoreTest, APartThatDestroysItsEntityFromOnInitEndsTheInitialisationThere) {
    Ref<SceneNode> root;
    MakeEntity({.body = false}, [&](EntityRig& r) {
        // Taken inside the callback because the entity is already destroyed when MakeEntity
        // returns. Its result is ignored for the same reason: the pointers in it would be
        // dangling.
        root = r.root;
        auto* killer = r.coreNode->AddComponent<DestroyingPart>();
        killer->label = "killer";
        killer->victim = r.root;
        Part(*r.coreNode, "after");
    });
    EXPECT_FALSE(root);
    EXPECT_EQ(RecordingPart::Calls(), (Strings{"killer.OnInit"}));
}

TEST_F(CoreTest, ASiblingIsCachedWhileItLivesAndAskedForAgainOnceItIsGone) {
    SeekingPart* seeker = nullptr;
    RecordingPart *first = nullptr, *second = nullptr;
    MakeEntity({.name = "Goblin", .body = false}, [&](EntityRig& r) {
        seeker = r.coreNode->AddComponent<SeekingPart>();
        first = Part(*r.coreNode, "first");
        second = Part(*SceneNode::Create("Child", r.coreNode), "second");
    });
    EXPECT_EQ(seeker->Find(), first);
    EXPECT_EQ(seeker->cache.get(), first);
    // Only the component is destroyed. The cache then no longer counts as filled, and the search
    // moves on to the next match in hierarchy order.
    DestroyImmediate(first);
    EXPECT_EQ(seeker->Find(), second) << "the dead cache is filled again from the Core's list";
    DestroyImmediate(&second->Node());
    // Asked twice to show that a null result is not cached: both calls search, and both log a
    // line.
    EXPECT_EQ(seeker->Find(), nullptr);
    EXPECT_EQ(seeker->Find(), nullptr);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (Strings{"Goblin 没有找到RecordingPart", "Goblin 没有找到RecordingPart"}));

    // This part was never initialised by a Core, so there is no list to search. The error count
    // stays at 2.
    SeekingPart* loose = SceneNode::Create("Loose")->AddComponent<SeekingPart>();
    EXPECT_EQ(loose->Find(), nullptr) << "no Core before OnInit, and nothing to log";
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace tumble
