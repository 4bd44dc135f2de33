/*
 * Checks Movement, which sets the velocity of the entity's body, and KnockbackComponent, which
 * launches the body and locks Movement for a while. Both sit on the Core's node of a rig, and
 * their effect is read from a simulated body frame by frame. A knockback goes through its
 * modifiers, is logged, sets the velocity and then blocks other writes until the minimum time has
 * passed and the body no longer rises. With gravity scale 0 the time alone decides; with scale 1
 * the rise does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "entities/entity_rig.h"
#include "platform/core/errors.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

using testing::EntityRig;
using testing::MakeEntity;

class MovementTest : public testing::EngineFixture {
protected:
    // A body falling freely (no floor) with movement and knockback.
    EntityRig Mover(float gravityScale = 1) {
        return MakeEntity({.name = "Enemy", .gravityScale = gravityScale}, [](EntityRig& r) {
            // Movement is added before KnockbackComponent, and the components are initialised in
            // that order.
            r.coreNode->AddComponent<Movement>();
            r.coreNode->AddComponent<KnockbackComponent>();
        });
    }
};

void ExpectVector(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST_F(MovementTest, VelocityWritesComposeTheWorkspaceAndReachTheBody) {
    EntityRig rig = Mover(0);
    auto* movement = rig.Get<Movement>();
    EXPECT_EQ(movement->RB(), rig.body);
    struct Case {
        const char* what;
        std::function<void(Movement&)> write;
        Vector2 velocity;
    };
    // The cases share one Movement and build on each other, so their order matters: "x keeps y"
    // expects the -2 left by the case before it, and "y keeps x" the 7 after that. The angle form
    // normalises first: (3, 4) becomes (0.6, 0.8), times 5 gives (3, 4), and direction -1 mirrors
    // x alone. The form without a direction multiplies as is: 2 * (3, 4) = (6, 8). A zero or tiny
    // angle yields zero velocity, not a division by almost nothing.
    const Case cases[] = {
        {"angle, direction -1", [](Movement& m) { m.SetVelocity(5, Vector2(3, 4), -1); }, {-3, 4}},
        {"zero angle", [](Movement& m) { m.SetVelocity(5, Vector2(0, 0), 1); }, {0, 0}},
        {"tiny angle", [](Movement& m) { m.SetVelocity(5, Vector2(1e-6f, 0), 1); }, {0, 0}},
        {"direction, not normalised", [](Movement& m) { m.SetVelocity(2, Vector2(3, 4)); }, {6, 8}},
        {"x and y", [](Movement& m) { m.SetVelocity(1.5f, -2.0f); }, {1.5f, -2}},
        {"x keeps y", [](Movement& m) { m.SetVelocityX(7); }, {7, -2}},
        {"y keeps x", [](Movement& m) { m.SetVelocityY(3); }, {7, 3}},
        {"zero", [](Movement& m) { m.SetVelocityZero(); }, {0, 0}},
    };
    for (const Case& c : cases) {
        c.write(*movement);
        // Workspace, cached velocity and body must agree straight after the write, with no frame
        // in between.
        ExpectVector(movement->Workspace(), c.velocity, c.what);
        ExpectVector(movement->CurrentVelocity(), c.velocity, c.what);
        ExpectVector(rig.body->Velocity(), c.velocity, c.what);
    }
}

TEST_F(MovementTest, ALockedMovementDropsEveryWrite) {
    EntityRig rig = Mover(0);
    auto* movement = rig.Get<Movement>();
    movement->SetVelocity(1, 2);
    movement->SetCanSetVelocity(false);
    movement->SetVelocityX(10);
    movement->SetVelocityZero();
    ExpectVector(movement->CurrentVelocity(), {1, 2}, "current");
    ExpectVector(rig.body->Velocity(), {1, 2}, "body");
    // So the workspace is no guide to the real velocity while writes are locked: it says (0, 0),
    // the body still moves at (1, 2).
    ExpectVector(movement->Workspace(), {0, 0}, "the workspace is composed anyway");
}

TEST_F(MovementTest, TheCurrentVelocityFollowsTheBodyEveryFrame) {
    EntityRig rig = Mover(1);
    auto* movement = rig.Get<Movement>();
    Frames(10);
    // Ten frames of 0.02 s under 9.81 give about -1.96, comfortably below the limit.
    EXPECT_LT(movement->CurrentVelocity().y, -1.5f) << "gravity acts on the body";
    EXPECT_FLOAT_EQ(movement->CurrentVelocity().y, rig.body->Velocity().y);
    movement->SetVelocityX(4);
    EXPECT_FLOAT_EQ(rig.body->Velocity().x, 4);
    // Writing x sends the cached y along with it, so a stale cache would stop or alter the fall.
    EXPECT_FLOAT_EQ(rig.body->Velocity().y, movement->CurrentVelocity().y) << "falling goes on";
}

TEST_F(MovementTest, FacingIsTheEntitys) {
    EntityRig rig = Mover(0);
    EXPECT_EQ(rig.Get<Movement>()->FacingDirection(), 1);
    rig.entity->Flip();
    EXPECT_EQ(rig.Get<Movement>()->FacingDirection(), -1);
}

TEST_F(MovementTest, WithoutABodyOnTheEntitysNodeInitialisationFailsAndStopsThere) {
    EntityRig rig = MakeEntity({.name = "Ghost", .body = false}, [](EntityRig& r) {
        r.coreNode->AddComponent<Rigidbody2D>();  // on the Core's node: not the entity's
        r.coreNode->AddComponent<Movement>();
        r.coreNode->AddComponent<KnockbackComponent>();
    });
    // A failure during creation is logged, not thrown, so the rig still exists and can be
    // examined.
    EXPECT_EQ(log.Count("OnCreate of Ghost (Entity) failed: 刚体不存在Ghost"), 1u);
    try {
        // Called directly, the same initialisation lets the error through, so its type and text
        // can be checked.
        rig.core->OnInit(*rig.entity);
        FAIL() << "expected a NullArgumentError";
    } catch (const NullArgumentError& e) {
        EXPECT_STREQ(e.what(), "刚体不存在Ghost");
    }
    // Initialisation stops at the first component that throws, so those behind it stay without a
    // Core.
    EXPECT_EQ(rig.Get<KnockbackComponent>()->Core.get(), nullptr)
        << "the component after Movement never initialised";
}

// A knockback up and back on a real body under gravity: velocity set at once, other writes locked while the
// body rises, released on the first frame at least 0.2 s later in which it no longer rises.
TEST_F(MovementTest, KnockbackLocksMovementUntilTheBodyStopsRisingAndTheTimeHasPassed) {
    EntityRig rig = Mover(1);
    auto* movement = rig.Get<Movement>();
    auto* knockback = rig.Get<KnockbackComponent>();
    Frame();
    knockback->Knockback(KnockbackData(Vector2(1, 1), 10, -1, nullptr));
    EXPECT_EQ(log.Count("Enemy 被击退 10"), 1u);
    // The angle (1, 1) is normalised to 0.7071 on each axis and multiplied by 10; direction -1
    // turns x to the left.
    ExpectVector(rig.body->Velocity(), {-7.0710678f, 7.0710678f}, "launch");
    EXPECT_TRUE(knockback->IsKnockbackActive());
    EXPECT_FALSE(movement->CanSetVelocity());
    const float start = Time::time();

    int frames = 0;
    // The limit keeps a knockback that never ends from hanging the test; the expected rise takes
    // about 36 frames of 0.02 s.
    while (knockback->IsKnockbackActive() && frames < 200) {
        movement->SetVelocityX(3);  // steering tries every frame
        Frame();
        ++frames;
        if (knockback->IsKnockbackActive()) {
            // The steering above asks for +3 in each round, so a negative x shows that the lock
            // dropped it.
            EXPECT_LT(rig.body->Velocity().x, 0) << "frame " << frames;
        }
    }
    ASSERT_FALSE(knockback->IsKnockbackActive());
    const float released = Time::time() - Time::deltaTime();  // the frame whose update ended it
    // Rising at 7.07 under 9.81 stops after about 0.72 s, far beyond the 0.2 s.
    EXPECT_NEAR(released - start, 7.0710678f / 9.81f, 0.05f);
    EXPECT_LE(movement->CurrentVelocity().y, 0.01f);
    EXPECT_TRUE(movement->CanSetVelocity());
    // The same write that was dropped during the knockback now reaches the body.
    movement->SetVelocityX(3);
    EXPECT_FLOAT_EQ(rig.body->Velocity().x, 3);
}

TEST_F(MovementTest, AFlatKnockbackEndsOnTheFirstFrameAfterTheMinimumTime) {
    // Without gravity the vertical velocity stays 0, so the body never rises and only the minimum
    // time holds the lock.
    EntityRig rig = Mover(0);
    auto* knockback = rig.Get<KnockbackComponent>();
    Frame();
    knockback->Knockback(KnockbackData(Vector2(1, 0), 4, 1, nullptr));
    const float start = knockback->KnockbackStartTime();
    std::vector<float> activeAt;
    while (knockback->IsKnockbackActive() && activeAt.size() < 100) {
        Frame();
        // Keeps the time since launch for each frame after which the knockback was still active;
        // the last entry brackets the release.
        if (knockback->IsKnockbackActive()) activeAt.push_back(Time::time() - start);
    }
    ASSERT_FALSE(activeAt.empty());
    EXPECT_LT(activeAt.back(), 0.2f);
    // The lower bound catches a release that comes too early, the upper one a release that comes
    // too late.
    EXPECT_GT(activeAt.back(), 0.15f);
}

TEST_F(MovementTest, ASecondKnockbackWhileLockedRestartsTheTimerButKeepsTheVelocity) {
    EntityRig rig = Mover(0);
    auto* knockback = rig.Get<KnockbackComponent>();
    knockback->Knockback(KnockbackData(Vector2(1, 0), 4, 1, nullptr));
    Frames(5);
    // Would launch at (0, 9), but the lock of the first knockback is still on and also drops this
    // write.
    knockback->Knockback(KnockbackData(Vector2(0, 1), 9, 1, nullptr));
    EXPECT_FLOAT_EQ(knockback->KnockbackStartTime(), Time::time());
    ExpectVector(rig.body->Velocity(), {4, 0}, "unchanged");
    Frames(8);
    // Thirteen frames, or 0.26 s, have passed since the first knockback, so it could not be active
    // without the restart.
    EXPECT_TRUE(knockback->IsKnockbackActive()) << "0.16 s after the second";
    // Eleven frames after the second knockback make 0.22 s, just beyond the 0.2 s minimum.
    Frames(3);
    EXPECT_FALSE(knockback->IsKnockbackActive());
}

TEST_F(MovementTest, KnockbackModifiersRunFirstAndTheLogShowsTheModifiedStrength) {
    class Halve : public KnockbackModifier {
        KnockbackData ModifyValue(KnockbackData value) override {
            // Multiplies by a quarter: 10 becomes 2.5, the figure expected both in the log and on
            // the body.
            value.Strength *= 0.25f;
            return value;
        }
    };
    EntityRig rig = Mover(0);
    auto* knockback = rig.Get<KnockbackComponent>();
    knockback->KnockbackModifiers.AddModifier(std::make_shared<Halve>());
    // The angle has length 2 but is normalised, so the speed is 2.5 and not 5.
    knockback->Knockback(KnockbackData(Vector2(2, 0), 10, 1, nullptr));
    EXPECT_EQ(log.Count("Enemy 被击退 2.5"), 1u);
    ExpectVector(rig.body->Velocity(), {2.5f, 0}, "modified");
}

TEST_F(MovementTest, KnockbackWithoutMovementStopsAfterItsLogLine) {
    EntityRig rig = MakeEntity({.name = "Statue", .body = false},
                               [](EntityRig& r) { r.coreNode->AddComponent<KnockbackComponent>(); });
    auto* knockback = rig.Get<KnockbackComponent>();
    knockback->Knockback(KnockbackData(Vector2(1, 0), 3, 1, nullptr));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Statue 被击退 3", "Statue 没有找到Movement"}));
    // Without a Movement there is nothing to lock or release, so the knockback never becomes
    // active.
    EXPECT_FALSE(knockback->IsKnockbackActive());
    Frames(3);
    EXPECT_EQ(log.Lines().size(), 2u) << "nothing to check while idle";
}

}  // namespace
}  // namespace tumble
