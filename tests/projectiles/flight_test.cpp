/*
 * Flies projectiles through real physics steps and checks the components that steer or dress them:
 * movement, delayed gravity, turning along the velocity, homing and the sprite parts. A test
 * registers data and a template, spawns a copy and reads its body after some frames. Several
 * components make their choice in the launch step, CreateProjectile, so whatever they depend on,
 * such as a delay hook or a list of targets, must be attached before it. The tests that need this
 * go through Instantiate, Init and CreateProjectile themselves instead of calling Spawn.
 */
#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"
#include "projectile_fixture.h"
#include "projectiles/attack_modifier_kinds.h"
#include "projectiles/delayed_gravity.h"
#include "projectiles/direct_towards_accessible_target.h"
#include "projectiles/projectile_modifiers.h"
#include "projectiles/projectile_movement.h"
#include "projectiles/rotate_towards_movement.h"

namespace tumble {
namespace {

// Halves every delay it is asked about.
class DelayHalver : public Component {
public:
    // Bound to a hook that receives a delay and returns the one to use. Halving keeps the sign, so
    // a delay switched off with -1 would become -0.5 and stay off.
    float Halve(float delay) { return delay / 2; }
};

using FlightTest = testing::ProjectileFixture;
using testing::EntityRig;

// The velocity is set along the body's right axis. After a quarter turn that axis points along +y,
// so the continuous case changes from (4, 0) to (0, 4), while the other keeps what it got at
// launch.
TEST_F(FlightTest, MovementLaunchesAlongTheRightAxisAndKeepsItOnlyWhenContinuous) {
    struct Case {
        const char* name;
        bool continuous;
        Vector2 afterTurn;  // velocity a few steps after the body was turned a quarter
    };
    const Case cases[] = {
        {"launch only: gravity and collisions aside, the launch velocity stays", false, {4, 0}},
        {"continuous: the velocity follows the body", true, {0, 4}},
    };
    int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A path of its own for each case, so that the second doesn't load the data or template of
        // the first.
        const std::string path = "Test/Mover" + std::to_string(index++);
        ProjectileDataSO* data = Data(path, Json::array({{{"type", "ProjectileMovementData"},
                                                          {"Velocity", 4},
                                                          {"ApplyContinuously", c.continuous}}}));
        SceneNode* arrowTemplate = Template(path + "T", Json::array({{{"type", "ProjectileMovement"}}}),
                                            {{"Data", {{"asset", path}}}});
        Projectile* projectile = Spawn(arrowTemplate, data, Vector3(0, 0, 0), 0, nullptr);
        const Ref<Projectile> ref(projectile);
        Frames(3);
        // The frames above may have ended the flight; the reference is tested before anything is
        // read through it.
        ASSERT_TRUE(ref);
        EXPECT_NEAR(ref->RB()->Velocity().x, 4, 1e-4f);
        // Three steps of 0.02 s at 4 units a second: 0.24 units.
        EXPECT_NEAR(ref->Node().Position().x, 4 * 3 * kStep, 1e-4f) << "real steps moved it";
        ref->Node().SetRotation(math::Euler(0, 0, 90));
        Frames(2);
        EXPECT_NEAR(ref->RB()->Velocity().x, c.afterTurn.x, 1e-4f);
        EXPECT_NEAR(ref->RB()->Velocity().y, c.afterTurn.y, 1e-4f);
        Destroy(&ref->Node());
        Frame();
    }
}

// Gravity is off at launch and switches on when the distance or the time runs out; a negative
// delay disables that condition. With 0.08 units a frame, distance 2 takes 25 frames and the
// halved distance 12.5, while 0.2 s takes 10 frames and the halved time 5.
TEST_F(FlightTest, DelayedGravitySwitchesOnByDistanceOrTimeThroughTheDelayHook) {
    struct Case {
        const char* name;
        float distanceDelay;
        float timeDelay;
        bool halve;
        int32_t framesBefore;  // frames (at 4 units per second) in which the scale is still the template's
    };
    // 4 units per second over 0.02 s steps: 0.08 units a frame.
    const Case cases[] = {
        {"no distance, time 0: at launch", -1, 0, false, 0},
        {"distance 2: after 2 units", 2, -1, false, 25},
        {"distance 2 halved by the hook: after 1 unit", 2, -1, true, 12},
        {"time 0.2 s", -1, 0.2f, false, 10},
        {"time 0.2 s halved", -1, 0.2f, true, 5},
        {"both disabled: never", -1, -1, false, 60},
    };
    int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "Test/Gravity" + std::to_string(index++);
        ProjectileDataSO* data =
            Data(path, Json::array({{{"type", "ProjectileMovementData"}, {"Velocity", 4}},
                                    {{"type", "DelayedGravityData"},
                                     {"Gravity", 3},
                                     {"DistanceDelay", c.distanceDelay},
                                     {"TimeDelay", c.timeDelay}}}));
        SceneNode* arrowTemplate = Template(
            path + "T", Json::array({{{"type", "ProjectileMovement"}}, {{"type", "DelayedGravity"}}}),
            {{"Data", {{"asset", path}}}});
        // The hook is attached before the launch step, as a template-carried component would be.
        SceneNode* copy = Instantiate(*arrowTemplate, Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
        auto* gravity = copy->GetComponent<DelayedGravity>();
        // The halver is on the copy in each case, but only the halved cases bind it, so the hook
        // alone makes the difference.
        auto* halver = copy->AddComponent<DelayHalver>();
        if (c.halve) gravity->OnSetDelay.Add(Hook<float(float)>::Handler::Bind<&DelayHalver::Halve>(halver));
        auto* projectile = copy->GetComponent<Projectile>();
        // Init comes before the launch step. By then the handler has been added, and the delays it
        // changes are the ones this flight uses.
        projectile->Init(nullptr);
        projectile->CreateProjectile(data, nullptr);
        const Ref<Rigidbody2D> body(projectile->RB());
        int32_t frames = 0;
        // The limit of 60 frames is 1.2 s or 4.8 units, beyond the longest delay in the table, so
        // running into it means that gravity never came on.
        while (frames < 60 && body->gravityScale == 0) {
            Frame();
            ++frames;
        }
        // A count of 60 stands for "never" and expects the scale of the template to be untouched.
        if (c.framesBefore >= 60) {
            EXPECT_EQ(body->gravityScale, 0);
        } else {
            EXPECT_EQ(body->gravityScale, 3);
            // One frame of slack, for the half frame in 12.5 and for the step in which the switch
            // is noticed.
            EXPECT_NEAR(frames, c.framesBefore, 1) << "switched after " << frames << " frames";
        }
        Destroy(copy);
        Frame();
    }
}

// The second pass is the point: a projectile that came back with the scale of 3 from its first
// flight would fail the check for 0, and one whose timer was already spent would not switch after
// 5 frames again.
TEST_F(FlightTest, AReusedProjectileStartsFromItsTemplatesGravityAndSwitchesAgain) {
    ProjectileDataSO* data = Data(
        "Test/Again",
        Json::array(
            {{{"type", "DelayedGravityData"}, {"Gravity", 3}, {"DistanceDelay", -1}, {"TimeDelay", 0.1}}}));
    SceneNode* arrowTemplate = Template("Test/AgainT", Json::array({{{"type", "DelayedGravity"}}}));
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        Projectile* projectile = Spawn(arrowTemplate, data, Vector3(0, 0, 0), 0, nullptr);
        const Ref<Rigidbody2D> body(projectile->RB());
        EXPECT_EQ(body->gravityScale, 0) << "the template's scale";
        EXPECT_NEAR(FramesUntil([&] { return body->gravityScale == 3; }, 20), 5, 1);
        // Ends the flight through the projectile's own way out instead of destroying its node, so
        // that it can be used again.
        projectile->Disable();
        Frame();
    }
}

TEST_F(FlightTest, RotateTowardsMovementFollowsTheVelocityButKeepsItsTurnWhenAlmostStill) {
    ProjectileDataSO* data = Data("Test/Turn", Json::array({{{"type", "RotateTowardsMovementData"}}}));
    Projectile* projectile = Spawn(Template("Test/TurnT"), data, Vector3(0, 0, 0), 30, nullptr);
    const Ref<Projectile> ref(projectile);
    // The direction of so small a velocity means little; turning to it would swing the body to 90
    // degrees, so it must stay at 30.
    ref->RB()->SetVelocity(Vector2(0, 0.000005f));
    Frame();
    EXPECT_NEAR(ref->Node().EulerAngles().z, 30, 1e-3f);
    ref->RB()->SetVelocity(Vector2(-1, 1));
    Frames(2);
    // The velocity (-1, 1) points up and to the left, at 135 degrees. The right axis, along which
    // a projectile faces, then has the cosine and sine of that angle.
    EXPECT_NEAR(ref->Node().EulerAngles().z, 135, 1e-3f);
    const Vector3 right = ref->Node().Right();
    EXPECT_NEAR(right.x, -0.70710678f, 1e-4f);
    EXPECT_NEAR(right.y, 0.70710678f, 1e-4f);
}

// The turn rate is the rotation speed times the sine of the angle between the heading and the
// target. Start and end speed are both 90 and the curve has one key of value 1, so the rate has a
// constant top of 90 degrees a second.
TEST_F(FlightTest, HomingTurnsTowardsTheNearestAccessibleTargetAndStopsWhenItIsGone) {
    ProjectileDataSO* data =
        Data("Test/Homing",
             Json::array({{{"type", "ProjectileMovementData"}, {"Velocity", 2}, {"ApplyContinuously", true}},
                          {{"type", "DirectTowardsAccessibleTargetData"},
                           {"StartRotSpeed", 90},
                           {"EndRotSpeed", 90},
                           {"evaluationCurve", {{"keys", Json::array({{{"time", 0}, {"value", 1}}})}}}}}));
    SceneNode* arrowTemplate = Template(
        "Test/HomingT",
        Json::array({{{"type", "ProjectileModifiers"}}, {{"type", "DirectTowardsAccessibleTarget"}}}),
        {{"Data", {{"asset", "Test/Homing"}}}});
    SceneNode* near = Wall({0, 3}, {0.5f, 0.5f}, kEnemy, "Near");
    SceneNode* far = Wall({5, -5}, {0.5f, 0.5f}, kEnemy, "Far");
    auto targets = std::make_shared<AccessibleTargetModifier>();
    // The far target, about 7.07 away, is listed before the near one at 3, so taking the first
    // entry would fail.
    targets->ModifierValue = {far->GetComponent<Collider2D>(), near->GetComponent<Collider2D>()};
    auto list = std::make_shared<AttackModifierList>();
    ASSERT_TRUE(list->AddModifier(targets));

    // Handed over before the launch step, so the launch can choose.
    SceneNode* copy = Instantiate(*arrowTemplate, Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
    copy->GetComponent<ProjectileModifiers>()->SetModifiers(list);
    auto* projectile = copy->GetComponent<Projectile>();
    projectile->Init(nullptr);
    projectile->CreateProjectile(data, nullptr);
    auto* homing = copy->GetComponent<DirectTowardsAccessibleTarget>();
    EXPECT_EQ(homing->Target(), near) << "the nearer, though listed second";
    Frame();
    // Heading +x, target straight up: the sine is 1, the turn the whole rate, counter-clockwise.
    EXPECT_NEAR(projectile->RB()->AngularVelocity(), 90, 0.5f);
    // Ten frames at no more than 90 degrees a second turn it by up to 18 degrees; the rate drops a
    // little as the heading nears the target, hence the loose lower bound.
    Frames(10);
    EXPECT_GT(projectile->Node().EulerAngles().z, 5)
        << "the body turned and the continuous velocity followed";
    EXPECT_GT(projectile->RB()->Velocity().y, 0);

    // The far target still exists, but homing doesn't move on to it: the choice was made at
    // launch. The turn rate is set to 0, so the projectile flies straight on instead of spinning.
    DestroyImmediate(near);
    Frame();
    EXPECT_EQ(homing->Target(), nullptr);
    EXPECT_EQ(projectile->RB()->AngularVelocity(), 0) << "a destroyed target is no target";
}

// The list arrives only after the launch step and holds a charge but no targets, so no target is
// ever chosen.
TEST_F(FlightTest, HomingWithoutTargetsAtLaunchNeverSteers) {
    ProjectileDataSO* data =
        Data("Test/Blind", Json::array({{{"type", "DirectTowardsAccessibleTargetData"}}}));
    SceneNode* arrowTemplate =
        Template("Test/BlindT", Json::array({{{"type", "DirectTowardsAccessibleTarget"}}}),
                 {{"Data", {{"asset", "Test/Blind"}}}});
    Projectile* projectile = Spawn(arrowTemplate, data, Vector3(0, 0, 0), 0, nullptr);
    const Ref<Projectile> ref(projectile);
    auto charge = std::make_shared<ChargeModifier>();
    auto list = std::make_shared<AttackModifierList>();
    ASSERT_TRUE(list->AddModifier(charge));
    ref->Node().GetComponent<ProjectileModifiers>()->SetModifiers(list);  // after launch, as spawners do
    // A spin given by hand shows that homing writes the 0 itself; without it, the check would pass
    // on a body that had never turned.
    ref->RB()->SetAngularVelocity(45);
    Frames(3);
    EXPECT_EQ(ref->RB()->AngularVelocity(), 0);
    EXPECT_EQ(ref->Node().GetComponent<DirectTowardsAccessibleTarget>()->Target(), nullptr);
}

// The sprite's angle is added to the projectile's own: spawned at 90 and turned by 45, the child
// faces 135 in the world, while the body keeps its heading.
TEST_F(FlightTest, SpriteComponentsTurnAndDressTheSpriteChild) {
    engine.Resources().RegisterSource("Test/ArrowSprite", Json{{"type", "Sprite"}});
    ProjectileDataSO* data = Data(
        "Test/Dressed",
        Json::array({{{"type", "ProjectileRotateSpriteData"}, {"spriteRotateAngle", Json::array({0, 0, 45})}},
                     {{"type", "ProjectileGraphicsControllerData"},
                      {"projectileSprite", {{"asset", "Test/ArrowSprite"}}}}}));
    Projectile* projectile = Spawn(Template("Test/DressedT"), data, Vector3(0, 0, 0), 90, nullptr);
    SceneNode* sprite = projectile->Node().Find("Sprite");
    ASSERT_NE(sprite, nullptr);
    EXPECT_NEAR(sprite->EulerAngles().z, 135, 1e-3f) << "relative to its own orientation";
    EXPECT_EQ(sprite->GetComponent<SpriteRenderer>()->GetSprite(),
              Resources::Load<Sprite>("Test/ArrowSprite"));

    // A template without the child fails at initialisation with a log line, not a crash.
    engine.Resources().RegisterSource(
        "Test/Bare",
        Json{{"node", {{"name", "Bare"}, {"components", Json::array({{{"type", "Projectile"}}})}}}});
    // The bare node lists nothing but a Projectile, so the ProjectileRotateSprite named in the log
    // was added because of its entry in the data. It reports the lack of the child, and Spawn
    // still returns the projectile.
    Projectile* bare = Spawn(Resources::Load<SceneNode>("Test/Bare"), data, Vector3(0, 0, 0), 0, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(log.Contains(
        "Bare (ProjectileRotateSprite): the projectile has no child \"Sprite\" with a sprite renderer"));
}

}  // namespace
}  // namespace tumble
