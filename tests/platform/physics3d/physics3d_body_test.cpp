/*
 * Checks how 3D rigid bodies move, by making balls and boxes with the support helpers, running
 * frames of one 0.02 second step and comparing positions and velocities with hand calculations.
 * Forces, mass, constraints, kinematic bodies and velocities set outside the world each get a
 * small scene. The last test runs a larger pile of balls twice, each time in its own engine, and
 * compares the resulting positions bit by bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/engine/time.h"
#include "platform/physics3d/physics3d_support.h"

namespace tumble {
namespace {

using testing::Box3;
using testing::FallingBall;
using testing::NodeAt3;

class Physics3DBody : public testing::EngineFixture {};

TEST_F(Physics3DBody, GravityDragAndFreeFall) {
    Rigidbody* falling = FallingBall("Falling", {0, 100, 0});
    // The balls start 5 apart along x so that they do not touch and each shows a single effect.
    Rigidbody* floating = FallingBall("Floating", {5, 100, 0});
    floating->useGravity = false;
    Rigidbody* dragged = FallingBall("Dragged", {10, 100, 0});
    dragged->useGravity = false;
    dragged->drag = 2;
    dragged->SetVelocity({3, 0, 0});
    Frames(50);
    // Each step adds g * dt to the velocity, then moves by it: the drop after n steps is g dt^2 n (n + 1)
    // / 2.
    const float drop = 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
    // The drop comes to about 5.003, while g t^2 / 2 over the same second gives 4.905. The
    // tolerance is tight enough to tell stepping from the exact curve.
    EXPECT_NEAR(falling->Node().Position().y, 100 - drop, 1e-3f);
    EXPECT_NEAR(falling->Velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(floating->Node().Position(), Vector3(5, 100, 0));
    // Drag divides the velocity by (1 + drag dt) every step.
    EXPECT_NEAR(dragged->Velocity().x, 3 / std::pow(1.04f, 50.0f), 1e-4f);
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
    Physics::SetGravity({0, 0, 0});
    // Without gravity the ball keeps the speed it has gained; it does not stop.
    const float vy = falling->Velocity().y;
    Frames(5);
    EXPECT_NEAR(falling->Velocity().y, vy, 1e-5f);
}

TEST_F(Physics3DBody, ABallComesToRestOnTheGround) {
    // The box is 1 high and centred at y -0.5, which puts its top at y 0.
    Box3("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* ball = FallingBall("Ball", {0, 3, 0});
    // Three seconds: the fall takes under one, and the rest is for settling.
    Frames(150);
    EXPECT_NEAR(ball->Node().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(ball->Velocity().y, 0, 0.05f);
}

TEST_F(Physics3DBody, ForcesByMode) {
    struct Case {
        ForceMode mode;
        Vector3 force;
        float velocity;  // x after one step, mass 2
    };
    // Force and Impulse are divided by the mass of 2, the other two modes are not. Force and
    // Acceleration also act over the 0.02 second step: 100 / 2 * 0.02 = 1, against 100 * 0.02 = 2.
    const Case cases[] = {
        {ForceMode::Force, {100, 0, 0}, 100.0f / 2 * 0.02f},
        {ForceMode::Acceleration, {100, 0, 0}, 100.0f * 0.02f},
        {ForceMode::Impulse, {2, 0, 0}, 1.0f},
        {ForceMode::VelocityChange, {2, 0, 0}, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.mode));
        Rigidbody* body = FallingBall("Pushed", {0, 0, 0}, 0.5f, 2);
        body->useGravity = false;
        Frame();
        body->AddForce(c.force, c.mode);
        Frame();
        EXPECT_NEAR(body->Velocity().x, c.velocity, 1e-5f);
        // A force lasts one step.
        Frame();
        EXPECT_NEAR(body->Velocity().x, c.velocity, 1e-5f);
        // Removed at once, because the next case places its ball on the same spot.
        DestroyImmediate(&body->Node());
    }
}

TEST_F(Physics3DBody, MassIsContentAndRefusesNonsense) {
    Rigidbody* body = FallingBall("Body", {0, 0, 0}, 0.5f, 10);
    EXPECT_EQ(body->Mass(), 10.0f);
    // A refused mass changes nothing but the log, so the message must name the component, the bad
    // value and the mass that stays. NaN needs its own check, as it compares false with
    // everything.
    body->SetMass(-1);
    body->SetMass(std::nanf(""));
    body->SetMass(0);
    EXPECT_EQ(body->Mass(), 10.0f);
    EXPECT_TRUE(log.Contains("Body (Rigidbody): a mass of -1 is refused; it stays 10"));
    EXPECT_TRUE(log.Contains("Body (Rigidbody): a mass of nan is refused; it stays 10"));
    EXPECT_TRUE(log.Contains("Body (Rigidbody): a mass of 0 is refused; it stays 10"));
    // The new mass counts from the next step: the same impulse moves a heavier body less.
    body->useGravity = false;
    body->SetMass(4);
    // Lets a step pass so that the new mass is in use: 2 / 4 gives 0.5, where the old mass of 10
    // would give 0.2. The velocity is read without another frame, so the impulse has to show
    // immediately.
    Frame();
    body->AddForce({2, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body->Velocity().x, 0.5f, 1e-6f);
}

TEST_F(Physics3DBody, ConstraintsHoldAxesAndRotations) {
    Rigidbody* body = FallingBall("Body", {0, 0, 0});
    body->useGravity = false;
    body->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    Frame();
    // The x part must be lost to the constraint, while y and the push along z each cover 1 * 0.2 =
    // 0.2 in ten steps.
    body->SetVelocity({1, 1, 0});
    body->SetAngularVelocity({0, 3, 0});
    body->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Frames(10);
    const Vector3 p = body->Node().Position();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_NEAR(p.y, 0.2f, 1e-5f);
    EXPECT_NEAR(p.z, 0.2f, 1e-5f);
    EXPECT_LT(math::Angle(body->Node().Rotation(), Quaternion(1, 0, 0, 0)), 1e-3f);
    body->constraints = RigidbodyConstraints::None;
    // Without this, drag would slow the spin and the body would fall short of the expected angle.
    body->angularDrag = 0;
    Frame();
    body->SetAngularVelocity({0, math::kPi, 0});  // half a turn a second
    // 25 steps are half a second, so half a turn a second gives 90 degrees.
    Frames(25);
    EXPECT_NEAR(body->Node().EulerAngles().y, 90, 0.5f);
}

TEST_F(Physics3DBody, NodesMovedByCodeCarryTheirBodiesAndKinematicBodiesPush) {
    Rigidbody* body = FallingBall("Body", {0, 0, 0});
    body->useGravity = false;
    Frame();
    // Set on the node and not on the body; the next step must take the new place over instead of
    // writing the old one back.
    body->Node().SetPosition({5, 0, 0});
    Frame();
    EXPECT_EQ(body->Node().Position(), Vector3(5, 0, 0));
    EXPECT_EQ(body->Position(), Vector3(5, 0, 0));

    // A kinematic paddle moved each step shoves a resting ball along.
    SceneNode* paddle = NodeAt3("Paddle", {-2, 0, 10});
    paddle->AddComponent<BoxCollider>();
    paddle->AddComponent<Rigidbody>()->isKinematic = true;
    Rigidbody* ball = FallingBall("Ball", {0, 0, 10});
    ball->useGravity = false;
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.05 take the paddle from x -2 to 1, past where the ball rested at x 0.
        paddle->SetPosition(paddle->Position() + Vector3(0.05f, 0, 0));
        Frame();
    }
    EXPECT_NEAR(paddle->Position().x, 1, 1e-4f);  // kinematic: nothing pushes it back
    EXPECT_GT(ball->Node().Position().x, 1.4f);
    // Its velocity is that of the moves; one set by code is ignored.
    Rigidbody* paddleBody = paddle->GetComponent<Rigidbody>();
    // 0.05 in a step of 0.02 seconds is 2.5 a second.
    EXPECT_NEAR(paddleBody->Velocity().x, 0.05f / 0.02f, 1e-3f);
    EXPECT_NEAR(paddleBody->Velocity().y, 0, 1e-5f);
    paddleBody->SetVelocity({0, 10, 0});
    Frame();
    EXPECT_NEAR(paddle->Position().y, 0, 1e-6f);
}

TEST_F(Physics3DBody, VelocitiesSetBeforeTheBodyEntersAreKept) {
    SceneNode* node = NodeAt3("Thrown", {0, 0, 0});
    // Inactive before the components are added, so the body has not entered the world when its
    // velocity is set.
    node->SetActive(false);
    node->AddComponent<SphereCollider>();
    auto* body = node->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({0, 0, 2});
    EXPECT_FALSE(body->IsInWorld());
    EXPECT_EQ(body->Velocity(), Vector3(0, 0, 2));
    node->SetActive(true);
    Frames(5);
    // The stored velocity is applied on entry: 2 a second over five steps of 0.02 gives 0.2.
    EXPECT_NEAR(node->Position().z, 0.2f, 1e-5f);
    // One that leaves and comes back starts at rest.
    node->SetActive(false);
    // Unlike the first entry, this one has no velocity set while outside, and the earlier 2 along
    // z must not return.
    node->SetActive(true);
    EXPECT_EQ(body->Velocity(), Vector3(0, 0, 0));
}

TEST_F(Physics3DBody, NoStepsAtTimeScaleZero) {
    Rigidbody* ball = FallingBall("Ball", {0, 10, 0});
    Time::SetTimeScale(0);
    Frames(20);
    EXPECT_EQ(ball->Node().Position(), Vector3(0, 10, 0));
    Time::SetTimeScale(1);
    // One frame is enough to show that stepping has resumed.
    Frame();
    EXPECT_LT(ball->Node().Position().y, 10);
}

// The bits of every node's position after a pile of balls tumbled down steps.
std::vector<uint32_t> Tumble() {
    // An engine of its own, so that a second call starts from an empty world and inherits nothing
    // from the first.
    Engine engine;
    Box3("Ground", {0, -0.5f, 0}, {20, 1, 20});
    for (int i = 0; i < 4; ++i)
        Box3("Step", {static_cast<float>(i), static_cast<float>(i) * 0.5f, 0}, {1, 0.5f, 4});
    std::vector<Rigidbody*> balls;
    // The remainders shift the balls sideways in x and z, so they land off centre and tumble
    // instead of stacking up.
    for (int i = 0; i < 12; ++i)
        balls.push_back(FallingBall("Ball",
                                    {2.5f + 0.3f * static_cast<float>(i % 3), 4.0f + static_cast<float>(i),
                                     0.2f * static_cast<float>(i % 4)},
                                    0.3f));
    engine.RunFrames(200, 0.02f);
    std::vector<uint32_t> bits;
    for (Rigidbody* ball : balls) {
        const Vector3 p = ball->Node().Position();
        for (float f : {p.x, p.y, p.z}) {
            uint32_t b;
            // Copies the raw bits, since comparing floats would treat 0 and -0 as equal and hide a
            // difference.
            std::memcpy(&b, &f, sizeof b);
            bits.push_back(b);
        }
    }
    return bits;
}

// Compares two runs within one process and holds no stored values, so a change in the simulation
// passes as long as it repeats exactly.
TEST(Physics3DDeterminism, TheSameWorldGivesTheSameBitsEveryRun) {
    const std::vector<uint32_t> first = Tumble();
    EXPECT_EQ(Tumble(), first);
}

}  // namespace
}  // namespace tumble
