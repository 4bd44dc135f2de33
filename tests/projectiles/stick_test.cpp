/*
 * Flies arrows into walls and enemies and checks what follows a hit: sticking, the end of damage,
 * the timed despawn, and the effects left behind. Arrow builds the records and a template, then
 * spawns from them. Tests that need the arrow back from the pool load the same two assets by path
 * and spawn again, since the pool keeps its copies per template. Trails and removal effects end up
 * under the tagged container, so they can outlive the arrow.
 */
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tilemap_renderer.h"
#include "projectile_fixture.h"
#include "projectiles/despawn_projectile_on_stick.h"
#include "projectiles/effect_pool.h"
#include "projectiles/hitbox.h"
#include "projectiles/particles.h"
#include "projectiles/stick_in_environment.h"

namespace tumble {
namespace {

using testing::EntityRig;

class StickTest : public testing::ProjectileFixture {
protected:
    StickTest() {
        // Has to exist before an arrow is removed, because that is when trails move under it and
        // removal effects are made there.
        container = SceneNode::Create("Effects");
        container->SetTag("ParticleContainer");
        engine.Resources().RegisterSource("Test/Puff", Json{{"node", {{"name", "Puff"}}}});
        // 100 particles per second living 0.1 s each keep about 10 alive. Once emission stops they
        // are gone after 0.1 s, and the stop action then destroys the trail.
        engine.Resources().RegisterSource(
            "Test/Trail", Json{{"node",
                                {{"name", "Trail"},
                                 {"components", Json::array({{{"type", "ParticleSystem"},
                                                              {"startLifetime", 0.1},
                                                              {"emissionRate", 100},
                                                              {"stopAction", "Destroy"}}})}}}});
    }

    // An arrow flying right at 10 units per second that sticks to "Ground" and despawns `despawn` s later.
    Projectile* Arrow(const std::string& path, float despawn, Json extra = Json::array(),
                      Json carried = Json::array()) {
        // The hitbox reports Ground and Enemy, but sticking listens to Ground alone and damage to
        // Enemy alone. One hitbox thus serves both, and an enemy hit does not make the arrow
        // stick.
        Json records =
            Json::array({{{"type", "ProjectileMovementData"}, {"Velocity", 10}},
                         {{"type", "HitboxData"},
                          {"Hitbox", Box(0, 0, 0.2f, 0.1f)},
                          {"CompensateForVelocity", true},
                          {"LayerMask", Json::array({"Ground", "Enemy"})},
                          {"DoInitialCheck", false}},
                         {{"type", "StickInEnvironmentData"}, {"LayerMask", Json::array({"Ground"})}},
                         {{"type", "DisableDamageOnStickData"}},
                         {{"type", "DespawnProjectileOnStickData"}, {"DespawnTime", despawn}},
                         {{"type", "ProjectileDamageData"},
                          {"DamageAmount", 10},
                          {"LayerMask", Json::array({"Enemy"})}}});
        // Extra records go after the basic ones, so a test can add behaviour without changing the
        // common set.
        for (auto& r : extra)
            records.push_back(r);
        ProjectileDataSO* data = Data(path, records);
        // The movement sits on the template because components added from records alone get no
        // launch step, and the arrow would then stay where it spawned.
        carried.push_back({{"type", "ProjectileMovement"}});
        // The template is registered under the data path plus "T"; tests that spawn again rely on
        // this name.
        SceneNode* arrowTemplate = Template(path + "T", carried, {{"Data", {{"asset", path}}}});
        return Spawn(arrowTemplate, data, Vector3(0, 0, 0), 0, hero.entity);
    }

    SceneNode* container = nullptr;
    // Stands behind the arrow's start at 0, so an arrow flying right moves away from its own
    // shooter.
    EntityRig hero = Fighter("Hero", TeamId::Team1, {-5, 0}, kPlayer);
};

TEST_F(StickTest, AnArrowSticksWhereItHitsTheLevelStopsDamagingAndDespawnsLater) {
    struct Case {
        const char* name;
        bool tilemap;
        const char* layer;
        int32_t order;
    };
    const Case cases[] = {{"a tilemap: drawn just behind its tiles", true, "Walls", -1},
                          {"a plain collider: sorting unchanged", false, "Default", 0}};
    int32_t index = 0;
    // Both cases run in one engine, so each one clears away its walls and goblin before the next
    // begins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode* wall = Wall({2, 0}, {1, 4}, kGround);  // its face at x = 1.5
        // With a tilemap on the wall the arrow takes over its sorting layer and goes one order
        // below it, hence "Walls" and -1.
        if (c.tilemap) wall->AddComponent<TilemapRenderer>()->sortingLayerName = "Walls";
        Projectile* arrow = Arrow("Test/Stick" + std::to_string(index++), 0.5f);
        const Ref<Projectile> ref(arrow);
        auto* stick = arrow->Node().GetComponent<StickInEnvironment>();
        int32_t sticks = 0;
        stick->OnStick.Add([&] { ++sticks; });
        // The face is 1.5 units away and the arrow covers 10 per second, so it should stick after
        // roughly 0.15 s, well inside the limit of 30 frames.
        const int32_t frames = FramesUntil([&] { return stick->IsStuck(); }, 30);
        EXPECT_GT(frames, 5);
        EXPECT_EQ(sticks, 1);
        EXPECT_EQ(ref->RB()->bodyType, RigidbodyType2D::Static);
        EXPECT_EQ(ref->RB()->Velocity(), Vector2(0, 0));
        EXPECT_NEAR(ref->Node().Position().x, 1.5f, 1e-3f) << "at the hit point";
        const float z = ref->Node().EulerAngles().z;
        // Euler angles wrap at 360, so a tilt of -5 degrees reads as 355. The check accepts up to
        // 10 degrees either way.
        EXPECT_TRUE(z <= 10 || z >= 350) << z;
        auto* sprite = ref->Node().Find("Sprite")->GetComponent<SpriteRenderer>();
        EXPECT_EQ(sprite->sortingLayerName, c.layer);
        EXPECT_EQ(sprite->sortingOrder, c.order);
        EXPECT_FALSE(ref->CanDamage());

        // Stuck and harmless: an enemy walking into it takes nothing, and a second wall changes nothing.
        const Vector3 at = ref->Node().Position();
        // The goblin stands right on the stuck arrow, and the second wall overlaps its resting
        // point, so a hitbox that still acted would change the health, the stick count or the
        // position.
        EntityRig goblin = Fighter("Goblin", TeamId::Team5, {1.5f, 0}, kEnemy);
        SceneNode* second = Wall({1.4f, 0}, {0.4f, 0.4f}, kGround, "Second");
        Frames(5);
        EXPECT_EQ(Health(goblin), 100);
        EXPECT_EQ(sticks, 1);
        EXPECT_EQ(ref->Node().Position(), at);
        ASSERT_FALSE(Gone(ref));
        Frames(25);
        EXPECT_TRUE(Gone(ref)) << "despawned 0.5 s after sticking";

        // Reused from the pool, it flies and sorts as the template says.
        Destroy(second);
        Destroy(goblin.root);
        Frame();
        // The index was already raised for this case, hence the minus 1. The goblin and the second
        // wall had to go first, as they stood in the path of the new flight, which still ends at
        // the first wall.
        Projectile* again = Spawn(Resources::Load<SceneNode>("Test/Stick" + std::to_string(index - 1) + "T"),
                                  Resources::Load<ProjectileDataSO>("Test/Stick" + std::to_string(index - 1)),
                                  Vector3(-3, 0, 0), 0, hero.entity);
        // The pool returns the same object, which is why the stick and sprite pointers taken
        // earlier can be used again.
        EXPECT_EQ(again, ref.get());
        EXPECT_FALSE(stick->IsStuck());
        EXPECT_TRUE(again->CanDamage());
        EXPECT_EQ(again->RB()->bodyType, RigidbodyType2D::Dynamic);
        EXPECT_EQ(sprite->sortingLayerName, "Default");
        EXPECT_EQ(sprite->sortingOrder, 0);
        Frame();
        EXPECT_NEAR(again->RB()->Velocity().x, 10, 1e-4f);
        // It sticks and despawns again: its timer is re-armed with its handler.
        FramesUntil([&] { return stick->IsStuck(); }, 60);
        // More than 20 frames must pass between sticking and removal: a timer not reset would
        // remove the arrow early, and one not started again would run into the limit of 40.
        EXPECT_GT(FramesUntil([&] { return Gone(ref); }, 40), 20);
        Destroy(wall);
        Frame();
    }
}

TEST_F(StickTest, ADespawnTimeOfZeroRemovesTheArrowInTheFrameItSticks) {
    Wall({0.5f, 0}, {0.2f, 4}, kGround);
    Projectile* arrow = Arrow("Test/Instant", 0);
    const Ref<Projectile> ref(arrow);
    auto* stick = arrow->Node().GetComponent<StickInEnvironment>();
    int32_t disabled = 0;
    arrow->OnBeforeDisable.Add([&] { ++disabled; });
    // With a despawn time of 0, sticking and removal fall in the same frame, so the arrow must
    // already be gone when the loop ends. Had the removal come a frame late, the loop would stop
    // on IsStuck and the next check would fail.
    while (!Gone(ref) && !stick->IsStuck())
        Frame();
    EXPECT_TRUE(Gone(ref)) << "removed at the end of the frame it stuck in";
    EXPECT_EQ(disabled, 1);
}

TEST_F(StickTest, TouchingADespawnLayerRemovesTheArrowOncePerHitAndPlaysTheEffectEachTime) {
    Wall({0, 0}, {0.1f, 0.1f}, kEnemy, "A");
    Wall({0.05f, 0}, {0.1f, 0.1f}, kEnemy, "B");
    // Both boxes overlap the spawn point, so a single frame brings two hits and each one calls
    // Disable. The despawn time of 1 plays no part, since Enemy is not a layer the arrow sticks
    // to.
    Projectile* arrow = Arrow(
        "Test/Touch", 1,
        Json::array({{{"type", "DespawnOnTouchLayerData"}, {"Layer", Json::array({"Enemy"})}},
                     {{"type", "ParticlesOnDisableData"}, {"DespawnParticles", {{"asset", "Test/Puff"}}}}}));
    const Ref<Projectile> ref(arrow);
    int32_t disabled = 0;
    arrow->OnBeforeDisable.Add([&] { ++disabled; });
    Frame();
    EXPECT_EQ(disabled, 2);
    EXPECT_TRUE(Gone(ref));
    // The pool keeps a projectile once however often it is disabled, but the effect follows the
    // event and so plays twice.
    ASSERT_EQ(container->ChildCount(), 2u) << "one removal effect per Disable";
    EXPECT_EQ(container->Child(0)->Name(), "Puff");
}

TEST_F(StickTest, TheTrailOutlivesTheArrowUnderTheContainerAndEndsWhenItsParticlesDie) {
    // Particles is carried by the template so that it takes part in the launch step, where the
    // trail is made.
    Projectile* arrow =
        Arrow("Test/Trailed", 0,
              Json::array({{{"type", "ParticlesData"}, {"trailTemplate", {{"asset", "Test/Trail"}}}}}),
              Json::array({{{"type", "Particles"}}}));
    auto* particles = arrow->Node().GetComponent<Particles>();
    const Ref<SceneNode> trail(particles->Trail());
    ASSERT_TRUE(trail) << "made in the launch step, under the arrow";
    EXPECT_EQ(trail->Parent(), &arrow->Node());
    Frames(3);
    auto* system = trail->GetComponent<ParticleSystem>();
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_GT(system->ParticleCount(), 0);
    const Ref<Projectile> ref(arrow);
    arrow->Disable();
    // The move happens inside Disable, before the frame ends. A trail still under the arrow would
    // go inactive with it, and its last particles would vanish.
    EXPECT_EQ(trail->Parent(), container);
    EXPECT_FALSE(system->IsEmitting());
    Frame();
    EXPECT_TRUE(Gone(ref));
    ASSERT_TRUE(trail) << "its particles live on";
    EXPECT_TRUE(system->IsAlive());
    // Long enough for the last particles to live out their 0.1 s, after which the stop action
    // destroys the node.
    Frames(10);
    EXPECT_FALSE(trail) << "played out, it removes itself";
}

TEST_F(StickTest, ATrailThatGoesInactiveWhenPlayedOutServesTheNextArrow) {
    // Differs from the common trail in its stop action: "Disable" leaves the node in existence, so
    // it can be used again.
    engine.Resources().RegisterSource("Test/KeptTrail",
                                      Json{{"node",
                                            {{"name", "KeptTrail"},
                                             {"components", Json::array({{{"type", "ParticleSystem"},
                                                                          {"startLifetime", 0.1},
                                                                          {"emissionRate", 100},
                                                                          {"stopAction", "Disable"}}})}}}});
    auto arrow = [&] {
        return Arrow(
            "Test/KeptTrailed", 0,
            Json::array({{{"type", "ParticlesData"}, {"trailTemplate", {{"asset", "Test/KeptTrail"}}}}}),
            Json::array({{{"type", "Particles"}}}));
    };
    Projectile* first = arrow();
    const Ref<SceneNode> trail(first->Node().GetComponent<Particles>()->Trail());
    Frames(2);
    first->Disable();
    // The trail has to play out before the next spawn, because it becomes free for reuse only when
    // it goes inactive.
    Frames(10);
    ASSERT_TRUE(trail);
    EXPECT_FALSE(trail->ActiveSelf()) << "played out, it went inactive";
    Projectile* second =
        Spawn(Resources::Load<SceneNode>("Test/KeptTrailedT"),
              Resources::Load<ProjectileDataSO>("Test/KeptTrailed"), Vector3(0, 0, 0), 0, hero.entity);
    EXPECT_EQ(second, first) << "the arrow came back from the pool";
    EXPECT_EQ(second->Node().GetComponent<Particles>()->Trail(), trail.get()) << "and so did its trail";
    EXPECT_EQ(trail->Parent(), &second->Node());
    EXPECT_TRUE(trail->GetComponent<ParticleSystem>()->IsEmitting());
    // Still one copy after two flights, so the second launch reused the trail and made no new one.
    EXPECT_EQ(EffectPool::Current().CopyCount(*Resources::Load<SceneNode>("Test/KeptTrail")), 1u);
}

}  // namespace
}  // namespace tumble
