/*
 * Spawns projectiles from JSON records and checks what their detectors find and which fighters
 * then lose health. Each test places fighters or walls, registers a data asset and a template,
 * spawns the projectile and then runs frames, because hits are delivered in the physics step and
 * not by the spawn. A detector hands its hits to listeners such as the damage component, and a
 * delivered hit takes health and removes the projectile. Positions and speeds are chosen against
 * hurt boxes 1 wide and 2 high and a step of 0.02 seconds, so changing one of these numbers can
 * change which step hits.
 */
#include <gtest/gtest.h>

#include "entities/combat_utilities.h"
#include "entities/death.h"
#include "projectile_fixture.h"
#include "projectiles/hit_line.h"
#include "projectiles/hitbox.h"
#include "projectiles/projectile_damage.h"

namespace tumble {
namespace {

using HitTest = testing::ProjectileFixture;
using testing::EntityRig;

// At x = 2 the arrow's box spans 1.9 to 2.1 and at x = 4 it spans 3.9 to 4.1, so neither touches
// the goblin. The sweep between those two places crosses 2.5, the goblin's near edge, and takes 10
// of its 100 health.
TEST_F(HitTest, WithoutVelocityCompensationAFastArrowPassesAThinTargetBetweenSteps) {
    struct Case {
        const char* name;
        bool compensate;
        int32_t health;
    };
    const Case cases[] = {{"tested only where it is: it flies through", false, 100},
                          {"swept over the step's distance: it hits", true, 90}};
    int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityRig hero = Fighter("Hero", TeamId::Team1, {-5, 0}, kPlayer);
        EntityRig goblin = Fighter("Goblin", TeamId::Team5, {3, 0}, kEnemy);  // its box spans x 2.5 .. 3.5
        // The index gives each case its own asset paths, Test/Fast0 and Test/Fast1, so the second
        // case cannot pick up the data or template of the first.
        const std::string path = "Test/Fast" + std::to_string(index++);
        // 100 units per second: 2 units a step, the box at x = 0, 2, 4 ... never overlaps the goblin.
        ProjectileDataSO* data =
            Data(path, Json::array({{{"type", "ProjectileMovementData"}, {"Velocity", 100}},
                                    {{"type", "HitboxData"},
                                     {"Hitbox", Box(0, 0, 0.2f, 0.2f)},
                                     {"CompensateForVelocity", c.compensate},
                                     {"LayerMask", Json::array({"Enemy"})},
                                     {"DoInitialCheck", false}},
                                    {{"type", "ProjectileDamageData"},
                                     {"DamageAmount", 10},
                                     {"LayerMask", Json::array({"Enemy"})}}}));
        SceneNode* arrowTemplate = Template(path + "T", Json::array({{{"type", "ProjectileMovement"}}}),
                                            {{"Data", {{"asset", path}}}});
        const Ref<Projectile> arrow(Spawn(arrowTemplate, data, Vector3(0, 0, 0), 0, hero.entity));
        // Five steps of 2 units would carry the arrow to x = 10, well past the goblin, so a miss
        // by then is final.
        Frames(5);
        EXPECT_EQ(Health(goblin), c.health);
        EXPECT_EQ(Gone(arrow), c.compensate) << "a delivery removes the arrow";
        if (arrow) Destroy(&arrow->Node());  // pooled or not, this case ends it
        // The next case puts new fighters in the same places, so these two have to go first, and
        // the frame after the calls lets the removal take effect.
        Destroy(hero.root);
        Destroy(goblin.root);
        Frame();
    }
}

// With the shooter facing left, both signs of the box's offset change: (0.5, 0.2) becomes (-0.5,
// -0.2). One wall stands at each of the two places, so the name of the wall that is found tells
// which offset was used. The template has no movement component, so the arrow stays at the origin.
TEST_F(HitTest, AShooterFacingLeftMirrorsTheBoxOffsetThroughTheProjectile) {
    EntityRig hero = Fighter("Hero", TeamId::Team1, {-5, 0}, kPlayer);
    hero.entity->Flip();
    SceneNode* mirrored = Wall({-0.5f, -0.2f}, {0.05f, 0.05f}, kEnemy, "Mirrored");
    SceneNode* unmirrored = Wall({0.5f, 0.2f}, {0.05f, 0.05f}, kEnemy, "Unmirrored");
    ProjectileDataSO* data = Data("Test/Mirror", Json::array({{{"type", "HitboxData"},
                                                               {"Hitbox", Box(0.5f, 0.2f, 0.1f, 0.1f)},
                                                               {"LayerMask", Json::array({"Enemy"})},
                                                               {"DoInitialCheck", false}}}));
    Projectile* arrow = Spawn(Template("Test/MirrorT"), data, Vector3(0, 0, 0), 0, hero.entity);
    // The template lists no Hitbox. The spawn adds it from the HitboxData record, so it can be
    // looked up only after Spawn.
    auto* hitbox = arrow->Node().GetComponent<Hitbox>();
    std::vector<std::string> seen;
    // The listener has to be in place before the frame runs, because the detection under test is
    // raised during that step. The launch check is off, so none has been raised earlier.
    hitbox->OnDetected.Add([&](const std::vector<RaycastHit2D>& hits) {
        for (const RaycastHit2D& h : hits)
            seen.push_back(std::string(h.collider->Node().Name()));
    });
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"Mirrored"}));
    (void)unmirrored;
    (void)mirrored;
}

// Four fighters overlap the box, and each of the two spared ones fails just one condition. The
// ally is on the Enemy layer but shares the shooter's team; the stranger is on another team but on
// the Player layer, which the detector's mask includes and the damage mask leaves out.
TEST_F(HitTest, OneDetectionDamagesEveryReceiverOnTheLayersButNeitherTheShootersTeamNorOtherLayers) {
    EntityRig hero = Fighter("Hero", TeamId::Team1, {-5, 0}, kPlayer);
    EntityRig first = Fighter("Goblin", TeamId::Team5, {0, 0}, kEnemy);
    EntityRig second = Fighter("Archer", TeamId::Team5, {0.2f, 0}, kEnemy);
    EntityRig ally = Fighter("Ally", TeamId::Team1, {0.1f, 0}, kEnemy);
    EntityRig stranger = Fighter("Stranger", TeamId::Team5, {-0.1f, 0}, kPlayer);
    ProjectileDataSO* data = Data("Test/Wide", Json::array({{{"type", "HitboxData"},
                                                             {"Hitbox", Box(0, 0, 1, 1)},
                                                             {"LayerMask", Json::array({"Enemy", "Player"})},
                                                             {"DoInitialCheck", false}},
                                                            {{"type", "ProjectileDamageData"},
                                                             {"DamageAmount", 10},
                                                             {"LayerMask", Json::array({"Enemy"})}}}));
    Projectile* arrow = Spawn(Template("Test/WideT"), data, Vector3(0, 0, 0), 0, hero.entity);
    // The arrow is removed during the frame, so the raw pointer must not be used afterwards. The
    // Ref can still be asked, because Gone accepts both a destroyed node and an inactive one.
    const Ref<SceneNode> node(&arrow->Node());
    // Two fighters are damaged by the one detection and each delivery raises the event, hence a
    // count of 2 and not 1.
    int32_t disabled = 0;
    arrow->OnBeforeDisable.Add([&] { ++disabled; });
    Frame();
    EXPECT_EQ(Health(first), 90);
    EXPECT_EQ(Health(second), 90);
    EXPECT_EQ(Health(ally), 100) << "the shooter's team";
    EXPECT_EQ(Health(stranger), 100) << "a layer outside the damage mask";
    EXPECT_EQ(disabled, 2) << "once per delivery";
    EXPECT_TRUE(Gone(node));
}

TEST_F(HitTest, AMissedLayerOrTheShootersTeamLeavesTheProjectileFlying) {
    EntityRig hero = Fighter("Hero", TeamId::Team1, {-5, 0}, kPlayer);
    EntityRig ally = Fighter("Ally", TeamId::Team1, {0, 0}, kEnemy);
    // A mask of -1 has all bits set, so the ray looks on all layers and the ally is spared by its
    // team, not by the detector.
    ProjectileDataSO* data = Data("Test/Friendly", Json::array({{{"type", "HitLineData"}, {"LayerMask", -1}},
                                                                {{"type", "ProjectileDamageData"},
                                                                 {"DamageAmount", 10},
                                                                 {"LayerMask", Json::array({"Enemy"})}}}));
    Projectile* arrow = Spawn(Template("Test/FriendlyT"), data, Vector3(-0.2f, 0, 0), 0, hero.entity);
    const Ref<SceneNode> node(&arrow->Node());
    // There is no movement component to set a speed, so the test does. At 5 units per second the
    // arrow moves 0.1 a step, from -0.2 to 0.1 in three steps, and stays inside the ally's box
    // from -0.5 to 0.5 throughout.
    arrow->RB()->SetVelocity(Vector2(5, 0));
    Frames(3);
    EXPECT_FALSE(Gone(node));
    EXPECT_EQ(Health(ally), 100);
}

// The ray looks one step ahead, so the hit comes in the second step, while the arrow is at 0.4 and
// has not yet touched the goblin's box. The check after the first frame shows that the ray reaches
// no further than one step.
TEST_F(HitTest, TheRayAlongTheFlightFindsWhatTheNextStepReaches) {
    EntityRig hero = Fighter("Hero", TeamId::Team1, {-5, 0}, kPlayer);
    EntityRig goblin = Fighter("Goblin", TeamId::Team5, {1.2f, 0}, kEnemy);  // its box starts at 0.7
    ProjectileDataSO* data =
        Data("Test/Line",
             Json::array(
                 {{{"type", "ProjectileMovementData"}, {"Velocity", 20}},
                  {{"type", "HitLineData"}, {"LayerMask", Json::array({"Enemy"})}, {"DoInitialCheck", false}},
                  {{"type", "ProjectileDamageData"},
                   {"DamageAmount", 10},
                   {"LayerMask", Json::array({"Enemy"})}}}));
    SceneNode* arrowTemplate = Template("Test/LineT", Json::array({{{"type", "ProjectileMovement"}}}),
                                        {{"Data", {{"asset", "Test/Line"}}}});
    // 0.4 units a step: the ray from x = 0 reaches 0.4, from 0.4 reaches 0.8, past the box's edge.
    const Ref<Projectile> arrow(Spawn(arrowTemplate, data, Vector3(0, 0, 0), 0, hero.entity));
    Frame();
    EXPECT_EQ(Health(goblin), 100);
    Frame();
    EXPECT_EQ(Health(goblin), 90);
    EXPECT_TRUE(Gone(arrow));
}

// The goblin spans x -1.5 to -0.5, between the shooter at -2 and the muzzle at 0. The arrow starts
// beyond it and has no velocity, so just a check from the shooter to the muzzle can find it. The
// records leave out DoInitialCheck, and the launch check runs all the same.
TEST_F(HitTest, TheLaunchCheckFindsATargetBetweenTheShooterAndTheMuzzleAndReachesTheConsumers) {
    struct Case {
        const char* name;
        const char* detector;
    };
    // The table holds the type of the data record. Cutting its last four characters gives the
    // component for the template: HitboxData becomes Hitbox and HitLineData becomes HitLine.
    const Case cases[] = {{"box", "HitboxData"}, {"line", "HitLineData"}};
    int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityRig hero = Fighter("Hero", TeamId::Team1, {-2, 0}, kPlayer);
        EntityRig goblin = Fighter("Goblin", TeamId::Team5, {-1, 0}, kEnemy);
        const std::string path = "Test/Muzzle" + std::to_string(index++);
        Json detector = {{"type", c.detector}, {"LayerMask", Json::array({"Enemy"})}};
        if (std::string(c.detector) == "HitboxData") detector["Hitbox"] = Box(0, 0, 0.1f, 0.1f);
        ProjectileDataSO* data = Data(path, Json::array({detector,
                                                         {{"type", "ProjectileDamageData"},
                                                          {"DamageAmount", 10},
                                                          {"LayerMask", Json::array({"Enemy"})}}}));
        // The detector rides on the template, so the launch step reaches it.
        SceneNode* arrowTemplate = Template(
            path + "T",
            Json::array({{{"type", std::string(c.detector).substr(0, std::string(c.detector).size() - 4)}}}),
            {{"Data", {{"asset", path}}}});
        const Ref<Projectile> arrow(Spawn(arrowTemplate, data, Vector3(0, 0, 0), 0, hero.entity));
        ASSERT_TRUE(arrow);
        // The template carries the detector but no damage component, so the launch hit has to be
        // kept until the first physics step, when the damage component is listening.
        EXPECT_EQ(Health(goblin), 100) << "no consumer listens during the launch step";
        Frame();
        EXPECT_EQ(Health(goblin), 90) << "the launch detection is delivered at the first physics step";
        EXPECT_TRUE(Gone(arrow));
        Destroy(hero.root);
        Destroy(goblin.root);
        Frame();
    }
}

// Both fighters are inside the box, and 1000 damage is far more than their 100 health, so the
// first delivery kills. The second fighter keeps its full health only if the goblin is served
// first and the delivery stops once the arrow is gone.
TEST_F(HitTest, AHitThatKillsAndRemovesEverythingMidDetectionIsSurvived) {
    EntityRig hero = Fighter("Hero", TeamId::Team1, {-5, 0}, kPlayer);
    EntityRig first = Fighter("Goblin", TeamId::Team5, {0, 0}, kEnemy);
    EntityRig second = Fighter("Archer", TeamId::Team5, {0.2f, 0}, kEnemy);
    ProjectileDataSO* data = Data("Test/Lethal", Json::array({{{"type", "HitboxData"},
                                                               {"Hitbox", Box(0, 0, 1, 1)},
                                                               {"LayerMask", Json::array({"Enemy"})},
                                                               {"DoInitialCheck", false}},
                                                              {{"type", "ProjectileDamageData"},
                                                               {"DamageAmount", 1000},
                                                               {"LayerMask", Json::array({"Enemy"})}}}));
    Projectile* arrow = Spawn(Template("Test/LethalT"), data, Vector3(0, 0, 0), 0, hero.entity);
    const Ref<SceneNode> node(&arrow->Node());
    // The first death tears down its own entity and the arrow at once, inside the arrow's delivery.
    SceneNode* arrowNode = &arrow->Node();
    // Plain pointers are captured by value, so the callback does not need to go through the rig or
    // the arrow while it destroys them.
    SceneNode* firstRoot = first.root;
    first.Get<Death>()->OnDeathEvent.Add([arrowNode, firstRoot] {
        // DestroyImmediate acts inside the call, unlike a removal left for later in the frame.
        // When the callback returns, the entity whose death is being reported and the arrow still
        // delivering its hits no longer exist.
        DestroyImmediate(firstRoot);
        DestroyImmediate(arrowNode);
    });
    Frame();
    EXPECT_TRUE(Gone(node));
    EXPECT_EQ(Health(second), 100) << "the removed arrow delivers nothing more";
}

}  // namespace
}  // namespace tumble
