/*
 * Checks what follows when an entity's health runs out, and how effect nodes are placed and
 * reused. A killing hit lowers health, the health value raises its zero-or-less event, and the
 * Death component answers by raising its own event; the hurt box closes and the death effects
 * start. Most entities come from Frail, whose 5 health lets small hits kill. Because the health
 * event is raised again by a plain read, the order of hits, reads and checks matters in these
 * tests. The last test destroys the entity from handlers at several points along a hit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "entities/entity_rig.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

using testing::EntityRig;
using testing::MakeEntity;

class DeathTest : public testing::EngineFixture {
protected:
    // Health 5: vitality -19 takes MaxHealth from 100 to 5.
    EntityRig Frail(const std::string& name = "Frail") {
        return MakeEntity({.name = name, .body = false}, [](EntityRig& r) {
            auto* stats = r.coreNode->AddComponent<EntityStats>();
            // Set in the build callback, before initialisation, so that current health also starts
            // at the lowered maximum of 5.
            stats->vitality.baseValue = -19;
            r.coreNode->AddComponent<DamageComponent>();
            auto* hurtBox = r.coreNode->AddComponent<BoxCollider2D>();
            hurtBox->isTrigger = true;
            r.coreNode->AddComponent<Death>();
            r.coreNode->AddComponent<ParticleComponent>();
        });
    }
    void Hit(EntityRig& rig, float amount) {
        DamageData data;
        data.SetData(nullptr, amount, DamageType::Physical);
        // Forced before each hit, since a chance evasion would leave health untouched.
        engine.Random().ForceInt(99);
        rig.Get<DamageComponent>()->Damage(data);
    }
    // Root order is kept, so a test can compare the names that come after a count taken earlier.
    std::vector<std::string> RootNames() {
        std::vector<std::string> names;
        Scene& scene = engine.ActiveScene();
        for (size_t i = 0; i < scene.RootCount(); ++i)
            names.emplace_back(scene.Root(i)->Name());
        return names;
    }
};

TEST_F(DeathTest, AKillingHitRaisesTheDeathEventOnceAndEveryLaterReadRaisesItAgain) {
    EntityRig rig = Frail();
    auto* death = rig.Get<Death>();
    auto* stats = rig.Get<EntityStats>();
    ASSERT_EQ(stats->currentHealth.TotalValue(), 5);
    int deaths = 0;
    death->OnDeathEvent.Add([&] { ++deaths; });
    Hit(rig, 8);  // 5 -> -3
    // Has to be checked before health is read, as the read below raises the event once more.
    // IsDeath and isDead can be asked in between without adding to the count.
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(death->IsDeath());
    EXPECT_FALSE(stats->isDead()) << "dying through the health event does not mark the stats";
    EXPECT_EQ(stats->currentHealth.TotalValue(), -3);
    EXPECT_EQ(deaths, 2) << "level-triggered: a plain read dies again";
}

TEST_F(DeathTest, DeathClosesTheHurtBoxSoNoFurtherHitsArrive) {
    EntityRig rig = Frail();
    auto* hurtBox = rig.coreNode->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(hurtBox->Enabled()) << "opened at initialisation";
    // The entity has no body, so its hurt box is the only collider at the origin and the query can
    // return nothing else.
    EXPECT_EQ(Physics2D::OverlapCircle(Vector2(0, 0), 0.1f, Physics2D::kAllLayers), hurtBox);
    // 5 - 5 = 0: reaching exactly zero already counts as death.
    Hit(rig, 5);
    EXPECT_FALSE(hurtBox->Enabled());
    EXPECT_EQ(Physics2D::OverlapCircle(Vector2(0, 0), 0.1f, Physics2D::kAllLayers), nullptr);
}

TEST_F(DeathTest, DeathEffectsStartForTheSetEntriesInOrder) {
    EntityRig rig = Frail();
    auto* death = rig.Get<Death>();
    SceneNode* smoke = SceneNode::Create("Smoke");
    SceneNode* sparks = SceneNode::Create("Sparks");
    // The empty entry in the middle is skipped without ending the list: two effects start, not one
    // or three.
    death->deathParticles = {Ref<SceneNode>(smoke), Ref<SceneNode>(), Ref<SceneNode>(sparks)};
    rig.root->SetPosition(Vector3(2, 3, 0));
    // Taken after both templates exist, because they are root nodes with the same names. Only
    // roots from this index on are new effects.
    const size_t before = engine.ActiveScene().RootCount();
    death->Die();
    std::vector<std::string> names = RootNames();
    ASSERT_EQ(names.size(), before + 2);
    EXPECT_EQ(names[before], "Smoke");
    EXPECT_EQ(names[before + 1], "Sparks");
    EXPECT_EQ(engine.ActiveScene().Root(before)->Position(), Vector3(2, 3, 0));
}

TEST_F(DeathTest, TheEntitysTeardownUndoesTheSubscriptions) {
    EntityRig rig = Frail();
    auto* death = rig.Get<Death>();
    int deaths = 0;
    death->OnDeathEvent.Add([&] { ++deaths; });
    rig.entity->OnDeath();
    // 5 - 10 = -5 would normally raise the death event. After the teardown nothing listens to the
    // health value any more.
    rig.Get<EntityStats>()->currentHealth.AddModifierValue(-10);
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(death->IsDeath());
    // Die is called directly to test the other link: the hurt box no longer reacts to a death
    // either.
    death->Die();
    EXPECT_TRUE(rig.coreNode->GetComponent<BoxCollider2D>()->Enabled()) << "the hurt box no longer listens";
}

TEST_F(DeathTest, DestroyingTheDeathComponentAloneLeavesNoHandlerBehind) {
    EntityRig rig = Frail();
    // Destroyed without the entity's OnDeath, so the component has to unsubscribe by itself. A
    // handler left behind would be called on a freed object by the change below.
    DestroyImmediate(rig.Get<Death>());
    auto* stats = rig.Get<EntityStats>();
    stats->currentHealth.AddModifierValue(-10);
    EXPECT_TRUE(stats->currentHealth.TotalValueLess_thanOrEqualZeroEvent.Empty());
}

TEST_F(DeathTest, ParticlesArePlacedAtTheEntityWithOffsetsMirroredByFacing) {
    EntityRig rig = Frail();
    auto* particles = rig.Get<ParticleComponent>();
    rig.root->SetPosition(Vector3(4, 1, 0));
    SceneNode* effect = SceneNode::Create("Dust");
    struct Case {
        int32_t facing;
        Vector2 offset;
        Vector3 at;
    };
    // Facing -1 flips only the x offset. From the entity at (4, 1), offset (2, 0.5) gives x = 4 -
    // 2 = 2 and y = 1 + 0.5 = 1.5.
    const Case cases[] = {{1, {1, 0}, {5, 1, 0}}, {-1, {1, 0}, {3, 1, 0}}, {-1, {2, 0.5f}, {2, 1.5f, 0}}};
    for (const Case& c : cases) {
        rig.entity->SetFacingDirection(c.facing);
        SceneNode* made = particles->StartParticles(effect, c.offset);
        EXPECT_EQ(made->Position(), c.at) << c.facing << " (" << c.offset.x << ", " << c.offset.y << ")";
        // The identity rotation: facing mirrors the offset but does not turn the effect.
        EXPECT_EQ(made->Rotation(), Quaternion(1, 0, 0, 0));
        EXPECT_NE(made, effect) << "a new node, not the template";
    }
    engine.Random().ForceFloat(270);
    SceneNode* turned = particles->StartParticlesWithRandomRotation(effect, Vector2(0, 2));
    EXPECT_EQ(turned->Position(), Vector3(4, 3, 0));
    EXPECT_NEAR(turned->EulerAngles().z, 270, 1e-3f);
    // With an explicit rotation the point is absolute: the result is (7, 8), not shifted by the
    // entity's position or mirrored, although it still faces -1. A null template is accepted.
    SceneNode* placed = particles->StartParticles(nullptr, Vector2(7, 8), math::Euler(0, 0, 30));
    EXPECT_EQ(placed->Position(), Vector3(7, 8, 0));
    EXPECT_NEAR(placed->EulerAngles().z, 30, 1e-3f);
}

// Nobody keeps or removes an effect node: those of one frame are distinct, and from the next frame on they
// are handed out again, so a long fight does not pile empty nodes into the scene. A node a caller filled or
// destroyed is not handed out again.
TEST_F(DeathTest, EffectNodesAreDistinctWithinAFrameAndReusedAfterIt) {
    EntityRig rig = Frail();
    auto* particles = rig.Get<ParticleComponent>();
    SceneNode* dust = SceneNode::Create("Dust");
    SceneNode* first = particles->StartParticles(dust);
    SceneNode* second = particles->StartParticles(dust);
    SceneNode* unnamed = particles->StartParticles(nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Name(), "Dust");
    EXPECT_EQ(unnamed->Name(), "New Node");
    const size_t roots = engine.ActiveScene().RootCount();
    // Nodes become reusable only once a frame has passed, so this call has to come before the
    // loop.
    engine.Frame(0.02f);

    for (int frame = 0; frame < 5; ++frame) {
        SceneNode* a = particles->StartParticles(dust, Vector2(1, 0));
        SceneNode* b = particles->StartParticles(dust, Vector2(2, 0));
        SceneNode* c = particles->StartParticles(nullptr);
        // Which of the two nodes comes back first is left open, so either pairing passes.
        EXPECT_TRUE((a == first && b == second) || (a == second && b == first)) << frame;
        EXPECT_EQ(c, unnamed);
        EXPECT_EQ(b->Position(), Vector3(2, 0, 0)) << "placed anew";
        engine.Frame(0.02f);
    }
    // Five frames with three effects each added no root, so all of them reused the nodes from the
    // first frame.
    EXPECT_EQ(engine.ActiveScene().RootCount(), roots);

    const Ref<SceneNode> filled(particles->StartParticles(dust));
    const Ref<SceneNode> gone(particles->StartParticles(dust));
    // A child makes the node count as in use, so it must not be handed out again with the spark
    // still on it.
    SceneNode::Create("Spark", filled.get());
    Destroy(gone.get());
    engine.Frame(0.02f);
    SceneNode* fresh = particles->StartParticles(dust);
    EXPECT_NE(fresh, filled.get());
    EXPECT_NE(fresh, gone.get());
    EXPECT_FALSE(gone);
    EXPECT_EQ(fresh->ChildCount(), 0u);
}

// A handler anywhere along a hit may destroy its entity at once; the hit stops there and nothing reads the
// freed entity afterwards.
TEST_F(DeathTest, AHandlerThatDestroysTheEntityAtOnceEndsTheHitThere) {
    struct Case {
        const char* name;
        float amount;  // 0: TakeDamage(nullptr, 9) instead of a hit
        // Receives the action that destroys the entity and hooks it to one event, so the same loop
        // can test each point along a hit.
        std::function<void(EntityRig&, std::function<void()>)> subscribe;
    };
    // With 5 health, hits of 8 and the TakeDamage of 9 kill, while hits of 2 leave 3, so in those
    // cases the entity goes at the damage or change event and not through death.
    const Case cases[] = {
        {"a killing hit's death event", 8,
         [](EntityRig& r, std::function<void()> kill) { r.Get<Death>()->OnDeathEvent.Add(kill); }},
        {"a killing TakeDamage's death event", 0,
         [](EntityRig& r, std::function<void()> kill) { r.Get<Death>()->OnDeathEvent.Add(kill); }},
        {"the hit's damage event", 2,
         [](EntityRig& r, std::function<void()> kill) {
             r.Get<DamageComponent>()->OnDamage.Add([kill](SceneNode*) { kill(); });
         }},
        {"the health's change event", 2,
         [](EntityRig& r, std::function<void()> kill) {
             r.Get<EntityStats>()->currentHealth.ValueChange.Add(kill);
         }},
        {"the stats' health event", 0,
         [](EntityRig& r, std::function<void()> kill) { r.Get<EntityStats>()->onHealthChanged.Add(kill); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityRig rig = Frail();
        SceneNode* effect = SceneNode::Create("Smoke");
        // Gives Death an effect to start, so that going on with the death after the entity is gone
        // would have work to do.
        rig.Get<Death>()->deathParticles.emplace_back(effect);
        Ref<SceneNode> root(rig.root);
        c.subscribe(rig, [root] { DestroyImmediate(root.get()); });
        if (c.amount > 0) {
            Hit(rig, c.amount);
        } else {
            rig.Get<EntityStats>()->TakeDamage(nullptr, 9);
        }
        // Confirms that the chosen event was raised and its handler ran.
        EXPECT_FALSE(root);
        // The template is a root of its own and does not go with the entity, so it is removed
        // before the next case.
        DestroyImmediate(effect);
    }
}

}  // namespace
}  // namespace tumble
