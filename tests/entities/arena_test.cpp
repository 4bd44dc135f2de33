/*
 * Exercises the arena scene from the content as a whole, with its real colliders, core components
 * and animators. The fixture loads the scene, picks out the two fighters, switches the drivers off
 * and lets both settle; a case then queries senses, delivers hits or sets states by hand, and runs
 * frames for the effects that need time. Core components are reached by type through the entity's
 * Core. The last test needs no arena: it feeds malformed scenes to an engine of its own and
 * compares the load errors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "arena/fighter_driver.h"
#include "entities/combat_utilities.h"
#include "entities/entity_manager.h"
#include "entities/entity_rig.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// The demo arena: a floor between two walls, a ledge over the goblin, the hero (Team1) by the left wall and
// the goblin (Team5) beside him, each with every core component.
class ArenaTest : public testing::EngineFixture {
protected:
    ArenaTest() : EngineFixture(testing::ContentSettings()) {}

    Entity* hero = nullptr;
    Entity* goblin = nullptr;

    void SetUp() override {
        engine.LoadScene("Scenes/Arena");
        // The fighters are found by node name, so renaming one in the scene leaves its pointer
        // null; the fatal asserts below then end the case before its body runs.
        for (Entity* e : FindObjectsOfType<Entity>()) {
            if (e->Node().Name() == "Hero") hero = e;
            if (e->Node().Name() == "Goblin") goblin = e;
        }
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(goblin, nullptr);
        // These cases deliver their hits by hand: the arena's fighters stand still.
        for (FighterDriver* driver : FindObjectsOfType<FighterDriver>())
            driver->SetEnabled(false);
        // The drivers must be off before these frames, or the fighters could act while settling.
        // The goblin's senses also use this time to find the hero's record, which the senses case
        // reads.
        Frames(30);  // both settle on the floor
    }
    // The lookup also answers with a component derived from T: asking the goblin for
    // CollisionSenses gives its BossCollisionSenses.
    template <typename T>
    static T* Part(Entity* e) {
        return e->Core()->GetCoreComponent<T>();
    }
    // The hero's swing: a box in front of him, on the enemy layer; every collider found takes the hit.
    std::vector<Collider2D*> Swing(float amount) {
        // With the hero at x = 0 and a facing of 1, the box is centred at 1.5 with a half width of
        // 0.75, so it covers x from 0.75 to 2.25. A facing of -1 mirrors it.
        const Vector3 at = hero->Node().Position();
        std::vector<Collider2D*> found =
            Physics2D::OverlapBoxAll(Vector2(at.x + 1.5f * static_cast<float>(hero->FacingDirection()), at.y),
                                     Vector2(1.5f, 1.5f), 0, LayerMask::GetMask({"Enemy"}));
        // The result of the check is not used, so the returned list tells what the box touched,
        // not what took damage.
        for (Collider2D* collider : found) {
            DamageData hit;
            hit.SetData(hero, amount, DamageType::Physical);
            IDamageable* receiver = nullptr;
            CombatUtilities::CheckIfDamageable(&collider->Node(), hit, receiver);
        }
        return found;
    }
};

TEST_F(ArenaTest, LoadsWithoutErrorsAndEveryCoreComponentRegistered) {
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
    for (Entity* e : {hero, goblin}) {
        EXPECT_EQ(e->Core()->CoreComponentList().size(), 9u) << e->Node().Name();
        EXPECT_NE(Part<Movement>(e)->RB(), nullptr);
    }
    EXPECT_NE(dynamic_cast<BossCollisionSenses*>(Part<CollisionSenses>(goblin)), nullptr);
}

TEST_F(ArenaTest, SensesAnswerOnTheArenasGeometry) {
    auto* heroSenses = Part<CollisionSenses>(hero);
    auto* goblinSenses = Part<CollisionSenses>(goblin);
    EXPECT_TRUE(heroSenses->Ground());
    EXPECT_FALSE(heroSenses->OnEdge());
    EXPECT_TRUE(goblinSenses->Ground());
    EXPECT_TRUE(heroSenses->WallBack()) << "the left wall is behind the hero";
    EXPECT_FALSE(heroSenses->WallFront());
    // Turning round swaps the two wall rays: the wall that was behind the hero is now in front of
    // him.
    hero->Flip();
    EXPECT_TRUE(heroSenses->WallFront());
    EXPECT_FALSE(heroSenses->Ceiling());
    EXPECT_TRUE(goblinSenses->Ceiling()) << "the ledge hangs over the goblin";
    EXPECT_TRUE(goblinSenses->PlayerFrontLine()) << "the goblin faces the hero";
    auto* boss = dynamic_cast<BossCollisionSenses*>(goblinSenses);
    ASSERT_NE(boss->player(), nullptr) << "found during the settling frames";
    EXPECT_EQ(boss->player()->MaxHealth, 100);
}

// Health runs 20, 8, -4: the total is not held at zero, and the hit that crosses it raises the
// death event once. Death disables the box collider on the Core node, the one Swing finds, so
// later swings have no target.
TEST_F(ArenaTest, HitsFromABoxOverlapLowerHealthUntilDeathClosesTheHurtBox) {
    auto* stats = Part<EntityStats>(goblin);
    auto* death = Part<Death>(goblin);
    int deaths = 0;
    death->OnDeathEvent.Add([&] { ++deaths; });
    ASSERT_EQ(stats->currentHealth.TotalValue(), 20);

    EXPECT_EQ(Swing(12).size(), 1u) << "only the goblin's hurt box is on the enemy layer";
    EXPECT_EQ(stats->currentHealth.TotalValue(), 8);
    EXPECT_EQ(deaths, 0);
    Swing(12);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(death->IsDeath());
    EXPECT_FALSE(goblin->Core()->Node().GetComponent<BoxCollider2D>()->Enabled());
    const int32_t after = stats->currentHealth.TotalValue();
    EXPECT_EQ(after, -4);
    Frames(2);
    EXPECT_TRUE(Swing(12).empty()) << "a closed hurt box is not found";
    // Both hits add up in the modifier, -12 - 12 = -24, against the starting 20. A third hit that
    // landed would have made it -36.
    EXPECT_EQ(Part<EntityStats>(goblin)->currentHealth.ModifierValue(), -24);

    // The state is set by hand; SetAnimator passes it on and the frame lets the animator take it
    // up. The hero's animator must stay in Idle, as the state belongs to one entity.
    goblin->SetCurrentState(StateEnum::Death);
    goblin->SetAnimator();
    Frame();
    EXPECT_TRUE(goblin->Anim()->IsCurrentState("Death"));
    EXPECT_TRUE(hero->Anim()->IsCurrentState("Idle"));
}

TEST_F(ArenaTest, TheHeroCannotHurtHimselfAndKnockbackThrowsTheGoblinBack) {
    DamageData own;
    own.SetData(hero, 50, DamageType::Physical);
    IDamageable* receiver = nullptr;
    EXPECT_FALSE(CombatUtilities::CheckIfDamageable(&hero->Node(), own, receiver));
    EXPECT_EQ(Part<EntityStats>(hero)->currentHealth.TotalValue(), 100);

    IKnockbackable* knocked = nullptr;
    Collider2D* hurtBox = goblin->Core()->Node().GetComponent<Collider2D>();
    EXPECT_TRUE(
        CombatUtilities::CheckIfKnockbackable(hurtBox, KnockbackData(Vector2(1, 1), 6, 1, hero), knocked));
    const float startX = goblin->Node().Position().x;
    Frames(10);
    EXPECT_GT(goblin->Node().Position().x, startX + 0.5f);
    EXPECT_LT(goblin->Node().Position().y, 1.1f) << "the ledge above stops the rise";
    auto* knockback = Part<KnockbackComponent>(goblin);
    // Waits on the condition because the case fixes no duration for the knockback. The check is
    // repeated afterwards so that a wait which ended for another reason still fails.
    FramesUntil([&] { return !knockback->IsKnockbackActive(); });
    EXPECT_FALSE(knockback->IsKnockbackActive());
    EXPECT_TRUE(Part<Movement>(goblin)->CanSetVelocity());
}

TEST_F(ArenaTest, TheMirroredStatePlaysTheAttackWhoseClipSignalsItsEnd) {
    int finished = 0;
    goblin->EntityAnimEventHandler->OnFinishEvent.Add([&] { ++finished; });
    goblin->SetCurrentState(StateEnum::Attack);
    goblin->SetAnimator();
    int frames = 0;
    // The cap of 40 frames ends the loop if the clip never signals. The state is checked just
    // until the signal, as the attack need not stay current after it.
    while (finished == 0 && frames < 40) {
        Frame();
        ++frames;
        if (finished == 0) {
            EXPECT_TRUE(goblin->Anim()->IsCurrentState("Attack")) << frames;
        }
    }
    EXPECT_EQ(finished, 1);
    // With a 0.3 s clip, 14 to 17 frames correspond to steps of about 0.021 to 0.018 s, so a
    // changed frame step needs new bounds.
    EXPECT_GE(frames, 14) << "the clip lasts 0.3 s";
    EXPECT_LE(frames, 17);
    goblin->SetCurrentState(StateEnum::Idle);
    goblin->SetAnimator();
    // Idle runs well past the length of the attack clip to show that the finish event is not
    // raised a second time.
    Frames(30);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(goblin->Anim()->IsCurrentState("Idle"));
}

TEST_F(ArenaTest, TheRecyclerMakesEnemiesFromTheContentTemplate) {
    // Placed above the floor, so the frames below let it drop before its ground sense is asked.
    Entity* grunt = EntityManager::Instance()->CreateEntity<Entity>(Vector3(4, 1, 0));
    ASSERT_NE(grunt, nullptr);
    EXPECT_EQ(grunt->TeamID, TeamId::Team5);
    EXPECT_EQ(grunt->Core()->CoreComponentList().size(), 9u);
    Frames(30);
    EXPECT_TRUE(Part<CollisionSenses>(grunt)->Ground());
}

TEST(EntityContent, BadEntityFieldsAreContentErrorsNamingTheFileAndThePlace) {
    Engine engine;
    struct Case {
        Json component;
        std::string expected;
    };
    const Case cases[] = {
        {{{"type", "Entity"}, {"TeamID", "Team9"}},
         "Scenes/Bad.json: at /nodes/0/components/0/TeamID: 'Team9' is not a TeamId"},
        {{{"type", "EntityStats"}, {"vitality", {{"baseValue", "high"}}}},
         "Scenes/Bad.json: at /nodes/0/components/0/vitality/baseValue: expected an integer, found a string"},
        {{{"type", "CollisionSenses"}, {"groundCheckDistance", true}},
         "Scenes/Bad.json: at /nodes/0/components/0/groundCheckDistance: expected a number, found a boolean"},
    };
    for (const Case& c : cases) {
        // Every case registers its scene under the same name, with the faulty component as the
        // first of the first node; hence the shared /nodes/0/components/0 in the expected paths.
        engine.Resources().RegisterSource("Scenes/Bad",
                                          Json{{"nodes", {{{"name", "X"}, {"components", {c.component}}}}}});
        try {
            engine.LoadScene("Scenes/Bad");
            ADD_FAILURE() << "loaded " << c.component.dump();
        } catch (const ContentError& e) {
            // The whole message is compared, so rewording a content error means updating these
            // strings too.
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
        EXPECT_EQ(engine.ActiveScene().RootCount(), 0u) << "nothing half-loaded";
    }
}

}  // namespace
}  // namespace tumble
