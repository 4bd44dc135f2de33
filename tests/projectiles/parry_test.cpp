/*
 * Checks that a projectile with a parry record can be found by a parry query and that parrying
 * swaps it for a new one sent back at its shooter. The spawned arrow gets a child trigger box on
 * the Parryable layer; CheckIfParryable takes that collider and the parrier, and the replacement
 * is spawned within the call. The parried arrow is gone after the next frame.
 */
#include <gtest/gtest.h>

#include "entities/combat_utilities.h"
#include "projectile_fixture.h"
#include "projectiles/parryable_collider.h"
#include "projectiles/projectile_parry.h"

namespace tumble {
namespace {

using testing::EntityRig;

class ProjectileParryTest : public testing::ProjectileFixture {
protected:
    // Data loads an asset as soon as it is registered, so the assets named by Test/Parryable (the
    // puff, the parried data and its template) are registered before it. The tagged container
    // gives removal effects a parent whose children can be counted.
    ProjectileParryTest() {
        SceneNode* container = SceneNode::Create("Effects");
        container->SetTag("ParticleContainer");
        engine.Resources().RegisterSource("Test/Puff", Json{{"node", {{"name", "Puff"}}}});
        Data("Test/Parried", Json::array({{{"type", "HitLineData"}}}));
        Template("Test/ParriedT");
        data = Data("Test/Parryable",
                    Json::array({{{"type", "ProjectileParryData"},
                                  {"ParrySceneNode", {{"asset", "Test/ParriedT"}}},
                                  {"ParryProjectileData", {{"asset", "Test/Parried"}}},
                                  {"ColliderInfo", {{"x", 0.1}, {"y", 0}, {"width", 0.5}, {"height", 0.25}}}},
                                 {{"type", "ParticlesOnDisableData"},
                                  {"DespawnParticles", {{"asset", "Test/Puff"}}}}}));
    }
    ProjectileDataSO* data = nullptr;
};

// ColliderInfo's x and y are used directly as the centre offset, so x = 0.1 gives an offset of
// 0.1. A Hitbox record differs: there the Box helper stores the corner, the centre less half the
// size.
TEST_F(ProjectileParryTest, AProjectileCarriesATriggerBoxOnTheParryableLayerThatForwardsToIt) {
    EntityRig archer = Fighter("Archer", TeamId::Team5, {4, 0}, kEnemy);
    Projectile* arrow = Spawn(Template("Test/ArrowT"), data, Vector3(1, 1, 0), 180, archer.entity);
    SceneNode* child = arrow->Node().Find("ParryCollider");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Layer(), kParryable);
    EXPECT_EQ(child->LocalPosition(), Vector3(0, 0, 0));
    auto* box = child->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, Vector2(0.5f, 0.25f));
    EXPECT_EQ(box->offset, Vector2(0.1f, 0));
    EXPECT_EQ(box->AttachedRigidbody(), arrow->RB()) << "it moves with the projectile";
    EXPECT_EQ(arrow->Node().GetComponent<ProjectileParry>()->ParryCollider(), box);

    // A parry box looks on the Parryable layer only and finds it; an enemy mask does not.
    EXPECT_EQ(Physics2D::OverlapBoxAll(Vector2(1, 1), Vector2(0.2f, 0.2f), 0, 1 << kParryable),
              std::vector<Collider2D*>{box});
    // The same spot is searched with another layer bit. An attack looking for enemies therefore
    // does not pick up the parry box, even though an enemy fired the arrow.
    EXPECT_TRUE(Physics2D::OverlapBoxAll(Vector2(1, 1), Vector2(0.2f, 0.2f), 0, 1 << kEnemy).empty());
    EXPECT_EQ(child->GetComponent<ParryableCollider>()->GetParent(), archer.entity);
}

// The shooter moves from (4, 0) to (0, 4) after the launch. Seen from the arrow at the origin, the
// old place lies at 0 degrees and the new one at 90, so the angle shows which position was used.
TEST_F(ProjectileParryTest, AParryReplacesTheProjectileWithOneFlyingBackAtTheShooterOwnedByTheParrier) {
    EntityRig archer = Fighter("Archer", TeamId::Team5, {4, 0}, kEnemy);
    EntityRig hero = Fighter("Hero", TeamId::Team1, {-2, 0}, kPlayer);
    Projectile* arrow = Spawn(Template("Test/ArrowT"), data, Vector3(0, 0, 0), 180, archer.entity);
    const Ref<SceneNode> parried(&arrow->Node());
    int32_t disabled = 0;
    arrow->OnBeforeDisable.Add([&] { ++disabled; });
    archer.root->SetPosition(Vector3(0, 4, 0));  // the shooter moved since the launch
    // Physics queries read the positions held by the physics world, so moved nodes are
    // synchronised before the overlap query.
    Physics2D::SyncTransforms();

    Collider2D* found = Physics2D::OverlapBox(Vector2(0, 0), Vector2(0.2f, 0.2f), 0, 1 << kParryable);
    ASSERT_NE(found, nullptr);
    ParryData parry{hero.entity};
    IParryable* parryable = nullptr;
    EXPECT_TRUE(CombatUtilities::CheckIfParryable(found, parry, parryable));
    EXPECT_EQ(parryable->GetParent(), archer.entity);
    // A second parry box in the same frame finds the same projectile: it is not replaced twice.
    EXPECT_TRUE(CombatUtilities::CheckIfParryable(found, parry, parryable));
    // The second call still returns true, so its caller also counts as having parried, but the log
    // shows that the replacement was made once.
    EXPECT_EQ(log.Count("Projectile Parried"), 1u);

    std::vector<Projectile*> replacements;
    // The parried arrow can still turn up in the scene before the frame runs, so it is left out by
    // its node. Exactly one other projectile must remain.
    for (Projectile* p : FindObjectsOfType<Projectile>())
        if (&p->Node() != parried.get()) replacements.push_back(p);
    ASSERT_EQ(replacements.size(), 1u);
    Projectile* back = replacements[0];
    EXPECT_EQ(back->SpawningEntity(), hero.entity) << "the parrier owns it";
    EXPECT_EQ(back->SpawningEntityPos, Vector3(-2, 0, 0));
    EXPECT_EQ(back->FacingDirection, 1) << "the first shooter's facing";
    EXPECT_EQ(back->Data(), Resources::Load<ProjectileDataSO>("Test/Parried"));
    EXPECT_NEAR(back->Node().EulerAngles().z, 90, 1e-3f) << "towards where the shooter stands now";
    EXPECT_EQ(back->Node().Position(), Vector3(0, 0, 0));
    EXPECT_TRUE(back->CanDamage());

    // The removal is checked after a full frame. The data has a despawn effect, so an empty
    // container shows that the parry skipped it.
    Frame();
    EXPECT_TRUE(Gone(parried));
    EXPECT_EQ(disabled, 0) << "a parried projectile is removed without OnBeforeDisable";
    EXPECT_EQ(engine.FindWithTag("ParticleContainer")->ChildCount(), 0u) << "so no removal effect plays";
}

}  // namespace
}  // namespace tumble
