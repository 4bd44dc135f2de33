/*
 * Checks that the entity manager makes entities from templates, takes released ones back into
 * queues and hands them out again. CreateEntity first looks in the queue for the exact class and
 * copies the template only when that queue has nothing usable. The small entity classes here exist
 * to tell those queues apart, and their templates are registered as JSON before each test.
 * SpawnBomb covers the hard case, in which an entity destroys the manager or itself while
 * CreateEntity is still running.
 */
#include <gtest/gtest.h>

#include "entities/entity_manager.h"
#include "entities/entity_rig.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"

namespace tumble {

class Goblin : public Entity {};
// Derives from Goblin so that a queue lookup by base class would wrongly hand a chief out as a
// goblin.
class GoblinChief : public Goblin {};
// No template is ever registered for this class, which makes it the failing case for CreateEntity.
class Wraith : public Entity {};
TUMBLE_REGISTER(Goblin) {
    t.Base<Entity>();
}
TUMBLE_REGISTER(GoblinChief) {
    t.Base<Goblin>();
}
TUMBLE_REGISTER(Wraith) {
    t.Base<Entity>();
}

// Destroys the manager's node or its own at once the next time it goes live, as a spawned entity that tears
// down its spawner (or itself) would. It fires once.
class SpawnBomb : public Component {
public:
    enum class Target { Nothing, Manager, Itself };
    // Static, so a test can arm the bomb before the component that will read it exists.
    static inline Target target = Target::Nothing;

protected:
    void OnEnable() override {
        // The target is copied and cleared before anything is destroyed. Clearing it lets the
        // fresh copy made later in the same CreateEntity call go live unharmed after a reused
        // entity has destroyed itself. No member may be touched after DestroyImmediate, since
        // either target takes this component with it.
        const Target t = target;
        target = Target::Nothing;
        if (t == Target::Manager) DestroyImmediate(&EntityManager::Instance()->Node());
        if (t == Target::Itself) DestroyImmediate(&Node());
    }
};
TUMBLE_REGISTER(SpawnBomb) {
    t.Base<Component>();
}

namespace {

// The type string must match a registered class name. The Core child is part of the template
// because the tests expect Core() to be set on the finished entity.
Json Template(const char* name, const char* type) {
    return Json{{"node",
                 {{"name", name},
                  {"components", {{{"type", type}, {"TeamID", "Team5"}}}},
                  {"children", {{{"name", "Core"}, {"components", {{{"type", "Core"}}}}}}}}}};
}

class EntityManagerTest : public testing::EngineFixture {
protected:
    // The last part of each path is the class name, while the chief's node is called "Chief", so
    // finding the template cannot depend on the node's name.
    void SetUp() override {
        engine.Resources().RegisterSource("Templates/Entity/Enemy/Goblin", Template("Goblin", "Goblin"));
        engine.Resources().RegisterSource("Templates/Entity/Enemy/GoblinChief",
                                          Template("Chief", "GoblinChief"));
    }
};

TEST_F(EntityManagerTest, MakesEntitiesFromTheClasssTemplateUnderItsOwnNode) {
    EntityManager* manager = EntityManager::Instance();
    Goblin* goblin = manager->CreateEntity<Goblin>();
    ASSERT_NE(goblin, nullptr);
    EXPECT_EQ(goblin->Node().Parent(), &manager->Node());
    EXPECT_EQ(goblin->TeamID, TeamId::Team5);
    EXPECT_NE(goblin->Core(), nullptr) << "initialised like any entity";
    EXPECT_TRUE(manager->entityDictionary.count(typeid(Goblin)));
    Goblin* another = manager->CreateEntity<Goblin>(Vector3(3, 4, 0));
    ASSERT_NE(another, nullptr);
    EXPECT_NE(another, goblin);
    EXPECT_EQ(another->Node().Position(), Vector3(3, 4, 0));
    // The same pointer is expected from both calls: the manager gives out the loaded template
    // itself, not a copy of it.
    EXPECT_EQ(manager->GetEntityTemplate<Goblin>(),
              Resources::Load<SceneNode>("Templates/Entity/Enemy/Goblin"));
}

TEST_F(EntityManagerTest, ReleasedEntitiesComeBackReactivatedInReleaseOrder) {
    EntityManager* manager = EntityManager::Instance();
    Goblin* first = manager->CreateEntity<Goblin>();
    Goblin* second = manager->CreateEntity<Goblin>();
    // Deactivated by hand so that the later ActiveSelf check proves that CreateEntity switched the
    // node back on.
    first->Node().SetActive(false);
    second->Node().SetActive(false);
    manager->RealseEntity(first);
    manager->RealseEntity(second);
    // Counted while both goblins sit in the queue. The two reuses below must leave the number
    // unchanged.
    const size_t children = manager->Node().ChildCount();
    Goblin* again = manager->CreateEntity<Goblin>(Vector3(1, 0, 0));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(first->Node().ActiveSelf());
    EXPECT_EQ(first->Node().Position(), Vector3(1, 0, 0));
    EXPECT_EQ(manager->CreateEntity<Goblin>(), second);
    EXPECT_EQ(manager->Node().ChildCount(), children) << "no template was copied";
    // The queue is empty by now, so this third request has to copy the template.
    Goblin* fresh = manager->CreateEntity<Goblin>();
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
}

TEST_F(EntityManagerTest, AQueueServesOnlyItsExactClass) {
    EntityManager* manager = EntityManager::Instance();
    GoblinChief* chief = manager->CreateEntity<GoblinChief>();
    ASSERT_NE(chief, nullptr);
    manager->RealseEntity(chief);
    Goblin* goblin = manager->CreateEntity<Goblin>();
    EXPECT_NE(static_cast<Entity*>(goblin), static_cast<Entity*>(chief))
        << "a chief is not handed out as a goblin";
    EXPECT_EQ(manager->CreateEntity<GoblinChief>(), chief);
    // Released through its base pointer, it still goes to its own class's queue.
    manager->RealseEntity(static_cast<Entity*>(goblin));
    // Exactly one entry: the goblin was filed by its dynamic type although it was passed as an
    // Entity pointer, and the chief never entered this queue.
    EXPECT_EQ(manager->entityDictionary[typeid(Goblin)].size(), 1u);
}

TEST_F(EntityManagerTest, AClassWithoutATemplateGivesNothing) {
    EntityManager* manager = EntityManager::Instance();
    EXPECT_EQ(manager->CreateEntity<Wraith>(), nullptr);
    EXPECT_EQ(manager->CreateEntity<Wraith>(Vector3(1, 1, 1)), nullptr);
    // A failed creation must not leave an empty node behind under the manager.
    EXPECT_EQ(manager->Node().ChildCount(), 0u);
}

TEST_F(EntityManagerTest, AReleasedEntityDestroyedMeanwhileIsSkipped) {
    EntityManager* manager = EntityManager::Instance();
    Goblin* doomed = manager->CreateEntity<Goblin>();
    Goblin* kept = manager->CreateEntity<Goblin>();
    manager->RealseEntity(doomed);
    manager->RealseEntity(kept);
    // The destroyed goblin was released first and so stands at the front of the queue. The next
    // request has to step over it and return the second one.
    DestroyImmediate(&doomed->Node());
    EXPECT_EQ(manager->CreateEntity<Goblin>(), kept);
}

// The copy's creation calls, or a reused entity's reactivation, may destroy the manager or the entity at
// once: CreateEntity then gives nothing and leaves the freed manager alone, except that a reused entity that
// destroyed itself is skipped like one destroyed while queued, and a fresh copy is made.
TEST_F(EntityManagerTest, AnEntityThatDestroysTheManagerOrItselfAsItGoesLiveGivesNothing) {
    Json bomb = Template("Bomber", "Goblin");
    bomb["node"]["components"].push_back({{"type", "SpawnBomb"}});
    // Registering the same path again replaces the plain goblin from SetUp, so the goblins made
    // below carry a bomb.
    engine.Resources().RegisterSource("Templates/Entity/Enemy/Goblin", bomb);
    using Target = SpawnBomb::Target;
    struct Case {
        const char* name;
        bool reused;  // the entity comes back from the queue rather than from the template
        Target target;
    };
    const Case cases[] = {
        {"a fresh copy destroys the manager", false, Target::Manager},
        {"a fresh copy destroys itself", false, Target::Itself},
        {"a reused entity destroys the manager", true, Target::Manager},
        {"a reused entity destroys itself", true, Target::Itself},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityManager* manager = EntityManager::Instance();
        // A Ref tests false once its node is destroyed, so it can be checked after the manager may
        // be gone. The raw manager pointer must not be used after the second creation.
        const Ref<SceneNode> managerNode(&manager->Node());
        if (c.reused) {
            // The bomb is still unarmed here, so this first creation succeeds. The node is then
            // deactivated because only a real change back to active runs OnEnable again.
            Goblin* released = manager->CreateEntity<Goblin>();
            ASSERT_NE(released, nullptr);
            released->Node().SetActive(false);
            manager->RealseEntity(released);
        }
        // Armed only after the queue is prepared, so that the bomb goes off in the creation under
        // test and not in the setup.
        SpawnBomb::target = c.target;
        Goblin* made = manager->CreateEntity<Goblin>(Vector3(1, 2, 0));
        EXPECT_EQ(SpawnBomb::target, Target::Nothing) << "the bomb went off";
        EXPECT_EQ(static_cast<bool>(managerNode), c.target == Target::Itself);
        // The one case that still yields an entity: the queued goblin destroys itself, is skipped,
        // and the manager, still alive, copies the template at the requested position.
        if (c.reused && c.target == Target::Itself) {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->Node().Parent(), managerNode.get()) << "a fresh copy";
            EXPECT_EQ(made->Node().Position(), Vector3(1, 2, 0));
        } else {
            EXPECT_EQ(made, nullptr);
        }
        // Removes a surviving manager together with its queue, so that the next case starts with a
        // new one.
        if (managerNode) DestroyImmediate(managerNode.get());
    }
}

}  // namespace
}  // namespace tumble
