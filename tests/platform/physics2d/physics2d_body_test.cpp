/*
 * Runs rigid bodies and box colliders through whole engine frames and compares body, scene node
 * and query results. Data flows both ways: a step writes the simulated pose into the node, and a
 * node moved by code carries its body along. Changed fields and transforms reach the physics world
 * at the next step or at SyncTransforms, so tests run a frame between a change and the check of
 * its effect. Tests on the fixture share one engine for their whole length, while those that loop
 * over cases create an Engine for each case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics2d/physics2d_support.h"
#include "support/recorder.h"

namespace tumble {
namespace {

using testing::Box;
using testing::NameOf;
using testing::NodeAt;

// Adds nothing to the shared fixture except a suite name. GoogleTest does not allow TEST and
// TEST_F in one suite, which is why the tests without the fixture use Physics2DBodyCases.
class Physics2DBody : public testing::Physics2DFixture {};

// A dynamic body with a unit box on its own node.
Rigidbody2D* FallingBox(const std::string& name, Vector2 position) {
    // The collider is there before the body, so adding the body has to pick up a shape already on
    // the node.
    BoxCollider2D* box = Box(name, position);
    return box->Node().AddComponent<Rigidbody2D>();
}
// A static floor whose top is at y = 0.
BoxCollider2D* Floor() {
    // Height 1 centred at -0.5 puts the top at 0, so a unit box at rest on it has its centre at y
    // = 0.5. The width of 40 covers x from -20 to 20.
    return Box("floor", {0, -0.5f}, {40, 1});
}

TEST_F(Physics2DBody, ABodyFallsUnderGravityFrameByFrame) {
    EXPECT_EQ(Physics2D::Gravity(), Vector2(0, -9.81f));
    Rigidbody2D* body = FallingBox("box", {3, 10});
    const float dt = engine.Settings().fixedDeltaTime;
    for (int n = 1; n <= 50; ++n) {
        Frame();
        // Box2D integrates velocity, then position, with the step's new velocity.
        const float v = -9.81f * dt * static_cast<float>(n);
        // Because each step moves with its already updated velocity, the drops add up as 1 + 2 +
        // ... + n, which is n(n + 1) / 2. After the first 0.02 s step y is 10 - 9.81 * 0.0004 =
        // 9.996.
        const float y = 10 - 9.81f * dt * dt * static_cast<float>(n * (n + 1)) / 2;
        ASSERT_NEAR(body->Velocity().y, v, 1e-4f) << "frame " << n;
        ASSERT_NEAR(body->Node().Position().y, y, 1e-3f) << "frame " << n;
        // Exact equality: the node must hold the very value the body reports, not one recomputed
        // with rounding.
        ASSERT_EQ(body->Node().Position().y, body->Position().y) << "frame " << n;
        ASSERT_EQ(body->Node().Position().x, 3.0f);
    }
}

TEST(Physics2DBodyCases, GravityScaleAndWorldGravityDecideTheFall) {
    struct Case {
        float gravityScale;
        Vector2 gravity;
        Vector2 velocityAfterOneSecond;
    };
    const Case cases[] = {
        {1, {0, -9.81f}, {0, -9.81f}},
        {0, {0, -9.81f}, {0, 0}},
        {2, {0, -9.81f}, {0, -19.62f}},
        {1, {3, 0}, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravityScale);
        // A new engine for each case, so that a body from one row is not there to meet the next.
        Engine engine;
        Physics2D::SetGravity(c.gravity);
        EXPECT_EQ(Physics2D::Gravity(), c.gravity);
        Rigidbody2D* body = FallingBox("box", {0, 0});
        body->gravityScale = c.gravityScale;
        // 50 steps of 0.02 s make one second, so the final velocity equals gravity times the
        // scale.
        engine.RunFrames(50, engine.Settings().fixedDeltaTime);
        EXPECT_NEAR(body->Velocity().x, c.velocityAfterOneSecond.x, 1e-3f);
        EXPECT_NEAR(body->Velocity().y, c.velocityAfterOneSecond.y, 1e-3f);
    }
}

// Starts already touching the floor and watches 300 frames, about 6 seconds, for sinking, bouncing
// or creeping sideways.
TEST_F(Physics2DBody, ABodyOnTheGroundStaysOnIt) {
    Floor();
    Rigidbody2D* body = FallingBox("box", {2, 0.5f});
    for (int n = 0; n < 300; ++n) {
        Frame();
        const Vector3 p = body->Node().Position();
        // Box2D allows a small overlap between resting shapes, so height gets a looser tolerance
        // than x, where nothing pushes.
        ASSERT_NEAR(p.y, 0.5f, 0.02f) << "frame " << n;
        ASSERT_NEAR(p.x, 2.0f, 1e-4f) << "frame " << n;
    }
    EXPECT_NEAR(body->Velocity().y, 0, 1e-3f);
    EXPECT_NEAR(body->Node().EulerAngles().z, 0, 1e-3f);
}

TEST_F(Physics2DBody, ABodyDroppedOnTheGroundComesToRestOnIt) {
    Floor();
    Rigidbody2D* body = FallingBox("box", {0, 3});
    // Falling 2.5 units takes about 0.7 s, or 36 frames; the rest of the 150 lets the contact
    // settle.
    Frames(150);
    EXPECT_NEAR(body->Node().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body->Velocity().y, 0, 1e-3f);
}

TEST(Physics2DBodyCases, DisabledOrInactiveGroundNoLongerHoldsBodies) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*remove)(BoxCollider2D&);
    };
    const Case cases[] = {
        {"collider disabled", [](BoxCollider2D& floor) { floor.SetEnabled(false); }},
        {"node deactivated", [](BoxCollider2D& floor) { floor.Node().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        BoxCollider2D* floor = Floor();
        Rigidbody2D* body = FallingBox("box", {0, 0.5f});
        engine.RunFrames(20, engine.Settings().fixedDeltaTime);
        // Shows that the floor did hold the box, so the fall after the removal can only come from
        // the removal.
        EXPECT_NEAR(body->Node().Position().y, 0.5f, 0.02f);
        c.remove(*floor);
        // A free fall of 20 steps covers 9.81 * 0.0004 * 210 = 0.82, which takes the centre from
        // 0.5 to about -0.32, below the floor's top.
        engine.RunFrames(20, engine.Settings().fixedDeltaTime);
        EXPECT_LT(body->Node().Position().y, 0.0f);
    }
}

TEST_F(Physics2DBody, ATriggerLetsBodiesThrough) {
    BoxCollider2D* floor = Floor();
    floor->isTrigger = true;
    Rigidbody2D* body = FallingBox("box", {0, 0.5f});
    Frames(20);
    EXPECT_LT(body->Node().Position().y, 0.0f);
}

// Three boxes rest on a floor on layer 9: one on layer 8 from the start, one moved there later and
// one left on its own layer as the control.
TEST_F(Physics2DBody, IgnoredLayerPairsDoNotCollide) {
    Floor()->Node().SetLayer(9);
    Rigidbody2D* resting = FallingBox("resting", {-5, 0.5f});
    Rigidbody2D* moved = FallingBox("moved", {0, 0.5f});
    Rigidbody2D* other = FallingBox("other", {5, 0.5f});
    resting->Node().SetLayer(8);
    Frames(20);  // all three rest on the floor
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));

    // Turning a pair off lets go of contacts already made, and so does moving a body onto an ignored layer.
    Physics2D::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped: the table is symmetric, and ignoring the pair leaves 8
    // against 8 alone.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
    // This frame runs with the pair already ignored, so the next line changes the layer of a box
    // that still has its contact with the floor.
    Frame();
    moved->Node().SetLayer(8);
    Frames(20);
    EXPECT_LT(resting->Node().Position().y, 0.0f);
    EXPECT_LT(moved->Node().Position().y, 0.0f);
    EXPECT_NEAR(other->Node().Position().y, 0.5f, 0.02f);
    // Queries do not consult the table.
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({3, -0.5f}, 0.1f, 1 << 9)), "floor");
    // Turning it back on holds bodies again.
    Physics2D::IgnoreLayerCollision(8, 9, false);
    Rigidbody2D* late = FallingBox("late", {-2, 0.5f});
    late->Node().SetLayer(8);
    Frames(20);
    EXPECT_NEAR(late->Node().Position().y, 0.5f, 0.02f);
}

TEST_F(Physics2DBody, NodesMovedByCodeCarryTheirBodies) {
    Rigidbody2D* body = FallingBox("box", {0, 0});
    // Without gravity the body stays exactly where it is put, so positions can be compared for
    // equality.
    body->gravityScale = 0;
    // Lets the body enter the simulation at the origin first, so that what follows is a real move
    // and not a starting pose.
    Frame();
    body->Node().SetPosition(Vector3(5, 7, 2));
    body->Node().SetEulerAngles(Vector3(0, 0, 30));
    Frame();
    EXPECT_EQ(body->Position(), Vector2(5, 7));
    EXPECT_NEAR(body->Rotation(), 30, 1e-4f);
    EXPECT_EQ(body->Node().Position(), Vector3(5, 7, 2));  // z is the node's own
    // Queries see the body where its node was put.
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({5, 7}, 0.1f)), "box");
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({0, 0}, 0.1f)), "none");
    // SyncTransforms brings a move in before the next step.
    body->Node().SetPosition(Vector3(-5, 0, 0));
    // The node has moved but the physics world has not heard of it yet, so the query finds nothing
    // at the new place.
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({-5, 0}, 0.1f)), "none");
    Physics2D::SyncTransforms();
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({-5, 0}, 0.1f)), "box");
}

TEST_F(Physics2DBody, ARotationSetEveryStepIsTheBodysRotation) {
    // The way a projectile turns towards its movement: its node's rotation is set in each physics step.
    SceneNode* node = NodeAt("arrow", {0, 0});
    node->AddComponent<BoxCollider2D>()->size = Vector2(2, 0.2f);
    auto* body = node->AddComponent<Rigidbody2D>();
    body->SetVelocity(Vector2(4, 4));
    auto* turner = node->AddComponent<testing::Probe>();
    float lastSet = 0;
    // Holds a reference to the local lastSet, so frames may run only while this function is
    // active.
    turner->onPhysicsStep = [body, &lastSet](testing::Probe& self) {
        const Vector2 v = body->Velocity();
        lastSet = math::Atan2Deg(v.y, v.x);
        self.Node().SetEulerAngles(Vector3(0, 0, lastSet));
    };
    for (int n = 0; n < 30; ++n) {
        Frame();
        ASSERT_NEAR(body->Rotation(), lastSet, 1e-3f) << n;
        // The node reports its angle in [0, 360), so -20 would read as 340; wrapping it back makes
        // it comparable with the result of Atan2Deg.
        ASSERT_NEAR(math::SignedAngle180(body->Node().EulerAngles().z), lastSet, 1e-3f) << n;
    }
    // After 30 steps the vertical speed is about 4 - 9.81 * 0.6 = -1.9, so the heading has turned
    // downwards.
    EXPECT_LT(lastSet, 0);  // it went over the top
}

// Gravity does not act on a kinematic body. One second at (2, -1) and 90 degrees per second
// therefore gives exactly that displacement and turn.
TEST_F(Physics2DBody, VelocitiesMoveKinematicBodiesAndWriteBackIntoNodes) {
    Rigidbody2D* body = FallingBox("mover", {0, 0});
    body->bodyType = RigidbodyType2D::Kinematic;
    body->SetVelocity(Vector2(2, -1));
    body->SetAngularVelocity(90);
    EXPECT_FLOAT_EQ(body->AngularVelocity(), 90);
    Frames(50);
    EXPECT_NEAR(body->Node().Position().x, 2, 1e-4f);
    EXPECT_NEAR(body->Node().Position().y, -1, 1e-4f);
    EXPECT_NEAR(body->Node().EulerAngles().z, 90, 1e-3f);
    EXPECT_NEAR(body->Rotation(), 90, 1e-3f);
}

TEST_F(Physics2DBody, AMirroredNodeStaysMirroredWhileItsBodyTurns) {
    Rigidbody2D* body = FallingBox("mirrored", {0, 0});
    body->Node().SetEulerAngles(Vector3(0, 180, 0));
    body->bodyType = RigidbodyType2D::Kinematic;
    body->SetAngularVelocity(45);
    Frames(50);
    // The z turn stands on the left, so it is applied after the half turn about y. Writing 45 into
    // the node's z Euler angle would not do: Euler applies z before y, and the node would appear
    // to turn the other way.
    const Quaternion expected = math::AngleAxis(45, Vector3(0, 0, 1)) * math::Euler(0, 180, 0);
    EXPECT_LT(math::Angle(body->Node().Rotation(), expected), 0.01f);
}

TEST_F(Physics2DBody, ABodyTurnedStaticStopsWhereItIs) {
    Rigidbody2D* body = FallingBox("stuck", {0, 10});
    Frames(10);
    body->bodyType = RigidbodyType2D::Static;
    // The new type is taken up with this step, so the reference position is read after it.
    Frame();
    const Vector3 at = body->Node().Position();
    Frames(20);
    EXPECT_EQ(body->Node().Position(), at);
    // The ten frames of falling had built up speed, which a static body must not keep.
    EXPECT_EQ(body->Velocity(), Vector2(0, 0));
    // A static body still follows its node.
    body->Node().SetPosition(Vector3(4, 4, 0));
    body->Node().SetEulerAngles(Vector3(0, 0, 90));
    Frame();
    EXPECT_EQ(body->Position(), Vector2(4, 4));
    EXPECT_NEAR(body->Rotation(), 90, 1e-4f);
    EXPECT_EQ(body->Node().Position(), Vector3(4, 4, 0));
}

// Colliders on child nodes belong to the nearest body above them, here one that is already falling
// when the child appears.
TEST_F(Physics2DBody, AColliderAddedToAChildAtRunTimeJoinsTheParentsBody) {
    Rigidbody2D* body = FallingBox("projectile", {0, 10});
    Frames(5);
    EXPECT_FLOAT_EQ(body->Mass(), 1);
    SceneNode* child = NodeAt("ParryCollider", {0, 0}, &body->Node());
    child->SetLayer(8);
    auto* parry = child->AddComponent<BoxCollider2D>();
    parry->size = Vector2(0.5f, 0.5f);
    // With size 0.5 the collider spans 0.75 to 1.25 right of the body, so the probe at +1 hits it
    // and the one at +1.3 misses.
    parry->offset = Vector2(1, 0);
    parry->isTrigger = true;
    // The link to the parent's body is there at once, without a frame in between.
    EXPECT_EQ(parry->AttachedRigidbody(), body);
    EXPECT_FLOAT_EQ(body->Mass(), 1);  // triggers weigh nothing
    for (int n = 0; n < 20; ++n) {
        Frame();
        const Vector3 p = body->Node().Position();
        // The mask 1 << 8 leaves out the parent's own box, which is on another layer.
        ASSERT_EQ(NameOf(Physics2D::OverlapCircle({p.x + 1, p.y}, 0.01f, 1 << 8)), "ParryCollider") << n;
        ASSERT_EQ(NameOf(Physics2D::OverlapCircle({p.x + 1.3f, p.y}, 0.01f, 1 << 8)), "none") << n;
    }
    // A solid child collider adds its area to the body's mass.
    parry->isTrigger = false;
    Frame();
    // The unit box weighs 1 and the child adds 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(body->Mass(), 1.25f);
}

TEST_F(Physics2DBody, ChangedFieldsScalesAndParentsAreTakenUpBeforeTheNextStep) {
    BoxCollider2D* box = Box("box", {0, 0});
    // The ray starts at x = -5 and meets the left face at -0.5, hence 4.5.
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}).distance, 4.5f);
    box->size = Vector2(3, 1);
    box->Node().SetLocalScale(Vector3(2, 1, 1));
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}).distance, 4.5f);  // not before the step
    Frame();
    // Size 3 times scale 2 is 6 wide, which puts the left face at -3 and the hit at distance 2.
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}).distance, 2.0f);

    // Moved under a body, the collider goes with it.
    Rigidbody2D* body = FallingBox("body", {10, 10});
    box->Node().SetParent(&body->Node());
    Frame();
    EXPECT_EQ(box->AttachedRigidbody(), body);
    const float before = box->Node().Position().y;
    Frames(5);
    EXPECT_LT(box->Node().Position().y, before);
    const Vector3 p = box->Node().Position();
    // The scaled half width is 3, so a point 2.9 from the centre is inside only if the new size
    // survived the change of parent.
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({p.x + 2.9f, p.y}, 0.01f)), "box");
    // And out from under it, it stays where it was put.
    box->Node().SetParent(nullptr);
    Frames(5);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    // Equality also shows that leaving the parent kept the world position, not the local one.
    EXPECT_EQ(box->Node().Position(), p);
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({p.x + 2.9f, p.y}, 0.01f)), "box");
}

TEST_F(Physics2DBody, CollidersOfARemovedBodyStayAsFixedParts) {
    Rigidbody2D* body = FallingBox("box", {0, 10});
    BoxCollider2D* box = body->Node().GetComponent<BoxCollider2D>();
    SceneNode* child = NodeAt("child", {2, 0}, &body->Node());
    BoxCollider2D* childBox = child->AddComponent<BoxCollider2D>();
    Frames(10);
    EXPECT_EQ(box->AttachedRigidbody(), body);
    EXPECT_EQ(childBox->AttachedRigidbody(), body);
    const Vector3 at = body->Node().Position();
    // From here on the test goes through box, since body no longer points to a live component.
    DestroyImmediate(body);
    // The colliders are released at once, before a further step runs.
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    Frames(10);
    // Without a body the box no longer falls, although it was moving when the body was removed.
    EXPECT_EQ(box->Node().Position(), at);
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({at.x + 2, at.y}, 0.01f)), "child");
    // A new body takes them along again.
    Rigidbody2D* again = box->Node().AddComponent<Rigidbody2D>();
    // The new body is added to the parent node, and the child's collider is linked to it at once
    // as well.
    EXPECT_EQ(childBox->AttachedRigidbody(), again);
    Frames(10);
    EXPECT_LT(box->Node().Position().y, at.y);
}

TEST_F(Physics2DBody, VelocitySetBeforeTheBodyEntersTheWorldAppliesWhenItDoes) {
    SceneNode* node = NodeAt("waiting", {0, 0});
    node->SetActive(false);
    auto* body = node->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    body->SetVelocity(Vector2(5, 0));
    EXPECT_FALSE(body->IsInWorld());
    // Outside the world the velocity is still stored and can be read back.
    EXPECT_EQ(body->Velocity(), Vector2(5, 0));
    node->SetActive(true);
    // Activating the node puts the body into the world immediately, without waiting for a frame.
    EXPECT_TRUE(body->IsInWorld());
    Frames(50);
    EXPECT_NEAR(node->Position().x, 5, 1e-4f);
    // One that leaves and comes back starts at rest.
    node->SetActive(false);
    // No frame runs between leaving and returning, yet the old velocity of 5 must be gone.
    node->SetActive(true);
    Frames(5);
    EXPECT_EQ(body->Velocity(), Vector2(0, 0));
    EXPECT_NEAR(node->Position().x, 5, 1e-4f);
}

TEST(Physics2DBodyCases, ContactsTurnBodiesUnlessRotationIsFrozen) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        Engine engine;
        Floor();
        // Dropped over the edge of a small step, its centre beside the step: it tips over unless frozen.
        Box("step", {0.5f, 0.25f}, {1, 0.5f});
        // The box spans x from -0.7 to 0.3 and the step begins at 0, so only the right 0.3 lands
        // on it. The centre at -0.2 has no support below, and that makes it tip.
        Rigidbody2D* body = FallingBox("box", {-0.2f, 2});
        body->freezeRotation = frozen;
        engine.RunFrames(100, engine.Settings().fixedDeltaTime);
        // The direction of the tip does not matter here, only its size.
        const float turned = std::abs(math::SignedAngle180(body->Rotation()));
        if (frozen)
            EXPECT_EQ(turned, 0.0f);
        else
            EXPECT_GT(turned, 1.0f);
    }
}

TEST_F(Physics2DBody, ForcesAndImpulsesChangeADynamicBodysVelocity) {
    Rigidbody2D* body = FallingBox("box", {0, 0});
    body->gravityScale = 0;
    Frame();
    body->AddForce(Vector2(2, 0), ForceMode2D::Impulse);  // mass 1: 2 m/s at once
    // An impulse takes effect at the call, so no frame is needed before reading the velocity.
    EXPECT_FLOAT_EQ(body->Velocity().x, 2);
    // Without a mode argument the push is a force, which adds its 50 * 0.02 / 1 = 1 m/s only when
    // the step runs.
    body->AddForce(Vector2(50, 0));  // 50 N over one 0.02 s step: +1 m/s
    Frame();
    EXPECT_NEAR(body->Velocity().x, 3, 1e-4f);
}

}  // namespace
}  // namespace tumble
