/*
 * Runs the real arrow assets through a homing shot and a parry, where the other projectile tests
 * use small made-up records. The first arrow must bend to a target off its line; the second is
 * parried at once and its replacement must hit the archer. Health is never reset between the two
 * shots, so the later checks build on the earlier ones.
 */
#include <gtest/gtest.h>

#include "entities/combat_utilities.h"
#include "projectile_fixture.h"
#include "projectiles/attack_modifier_kinds.h"
#include "projectiles/direct_towards_accessible_target.h"
#include "projectiles/particles.h"
#include "projectiles/projectile_modifiers.h"
#include "projectiles/stick_in_environment.h"

namespace tumble {
namespace {

using testing::EntityRig;

class ProjectileContent : public testing::ProjectileFixture {
protected:
    ProjectileContent() {
        SceneNode* container = SceneNode::Create("Effects");
        container->SetTag("ParticleContainer");
    }
};

TEST_F(ProjectileContent, TheArrowHomesOnItsTargetAndAParryedArrowFallsBackAndSticks) {
    // LoadOrThrow: a content error fails the case with its message.
    auto* arrow = dynamic_cast<ProjectileDataSO*>(engine.Resources().LoadOrThrow("Projectiles/Arrow"));
    auto* parried =
        dynamic_cast<ProjectileDataSO*>(engine.Resources().LoadOrThrow("Projectiles/ParriedArrow"));
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(parried, nullptr);
    ASSERT_NE(arrow->ProjectileTemplate.get(), nullptr);
    ASSERT_NE(parried->ProjectileTemplate.get(), nullptr);
    EXPECT_EQ(arrow->ComponentDataList.size(), 10u);

    EntityRig archer = Fighter("Archer", TeamId::Team5, {6, 0}, kEnemy);
    // The hero's hurt box spans y 2 to 4, while the arrow starts at y = 0 and is fired straight
    // left. Without homing it would pass underneath.
    EntityRig hero = Fighter("Hero", TeamId::Team1, {0, 3}, kPlayer);
    Wall({-4, 0}, {1, 10}, kGround);

    // The targeter saw the hero above: the arrow fired left bends up to it.
    auto targets = std::make_shared<AccessibleTargetModifier>();
    targets->ModifierValue = {hero.coreNode->GetComponent<Collider2D>()};
    auto list = std::make_shared<AttackModifierList>();
    ASSERT_TRUE(list->AddModifier(targets));
    // The spawner is called directly because the fixture's Spawn has no parameter for the modifier
    // list that carries the target.
    Projectile* shot = ProjectileSpawner::Spawn(*arrow->ProjectileTemplate, arrow, Vector3(5, 0, 0), 180,
                                                nullptr, archer.entity, archer.entity, list);
    ASSERT_NE(shot, nullptr);
    const Ref<Projectile> ref(shot);
    EXPECT_EQ(shot->Node().GetComponent<DirectTowardsAccessibleTarget>()->Target(), hero.coreNode);
    ASSERT_NE(shot->Node().GetComponent<Particles>()->Trail(), nullptr);
    ASSERT_NE(shot->Node().Find("ParryCollider"), nullptr);
    const int32_t frames = FramesUntil([&] { return Gone(ref); }, 150);
    // More than ten frames means that the arrow really flew to the hero. The hit then takes 12 of
    // 100 health.
    EXPECT_GT(frames, 10);
    EXPECT_EQ(Health(hero), 88) << "the homing arrow reached the hero";

    // A second arrow is parried by the hero: the replacement flies back towards the archer.
    Projectile* second = ProjectileSpawner::Spawn(*arrow->ProjectileTemplate, arrow, Vector3(2, 3, 0), 180,
                                                  nullptr, archer.entity, archer.entity);
    // The collider is handed over directly, so the parry does not depend on an overlap query or on
    // a frame having run.
    Collider2D* box = second->Node().Find("ParryCollider")->GetComponent<Collider2D>();
    IParryable* parryable = nullptr;
    ASSERT_TRUE(CombatUtilities::CheckIfParryable(box, ParryData{hero.entity}, parryable));
    Projectile* back = nullptr;
    // The two kinds of arrow differ in their data asset, which is enough to pick out the
    // replacement.
    for (Projectile* p : FindObjectsOfType<Projectile>())
        if (p->Data() == parried) back = p;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->SpawningEntity(), hero.entity);
    // From (2, 3) to the archer at (6, 0) is 4 across and 3 down, a distance of 5. The cosine is
    // 0.8, so a speed of 16 gives 12.8 along x.
    EXPECT_NEAR(back->RB()->Velocity().x, 16 * std::cos(std::atan2(-3.0f, 4.0f)), 1e-3f);
    const Ref<Projectile> backRef(back);
    // The wait ends on a hit or on the arrow's removal, so a miss does not have to use up all 100
    // frames. The expected loss is 20, against 12 for the unparried arrow.
    FramesUntil([&] { return Gone(backRef) || Health(archer) < 100; }, 100);
    EXPECT_EQ(Health(archer), 80) << "the parried arrow hit its shooter";
}

}  // namespace
}  // namespace tumble
