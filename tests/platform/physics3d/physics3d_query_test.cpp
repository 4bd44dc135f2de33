/*
 * Casts rays and spheres, and asks for overlaps and bounds, against shapes whose answers can be
 * worked out by hand. Each test places its colliders and queries them, mostly without stepping a
 * frame: new colliders are found straight away, while later moves and resizes need a sync or a
 * step. Results are compared by node name, with "none" for a miss, and by distance, point and
 * normal within a small tolerance. Tables hold the cases that differ only in their numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physics3d/physics3d_support.h"
#include "platform/render/camera.h"
#include "platform/ui/screen.h"

namespace tumble {
namespace {

using testing::Ball;
using testing::Box3;
using testing::NameOf;
using testing::NodeAt3;

constexpr float kTol = 2e-3f;  // Bullet's convex casts converge to about this

class Physics3DQuery : public testing::EngineFixture {};

// Compares each axis on its own, so a failure shows which one is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST_F(Physics3DQuery, RaysMeetEachShapeAtItsSurface) {
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float distance;
        Vector3 normal;
    };
    Box3("Box", {0, 0, 5});
    Ball("Ball", {10, 0, 5}, 0.5f);
    auto* upright = NodeAt3("Upright", {20, 0, 5})->AddComponent<CapsuleCollider>();
    upright->radius = 0.5f;
    upright->height = 3;
    auto* lying = NodeAt3("Lying", {30, 0, 0})->AddComponent<CapsuleCollider>();
    lying->direction = 0;
    auto* turned = Box3("Turned", {40, 0, 5}, {2, 1, 2});
    turned->Node().SetEulerAngles({0, 45, 0});
    const Case cases[] = {
        {"Box", {0, 0, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
        {"Box", {0, 10, 5}, {0, -2, 0}, 9.5f, {0, 1, 0}},
        {"Ball", {10, 0, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
        {"Upright", {20, 1, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},   // the cylinder
        {"Upright", {20, 10, 5}, {0, -1, 0}, 8.5f, {0, 1, 0}},  // the top cap, 1.5 above the centre
        {"Lying", {30, 5, 0}, {0, -1, 0}, 4.5f, {0, 1, 0}},
        {"Lying", {25, 0, 0}, {1, 0, 0}, 4.0f, {-1, 0, 0}},  // the cap, 1 from the centre
        {"Turned", {40.3f, 0, 0}, {0, 0, 1}, 5.3f - std::sqrt(2.0f), {0.70710677f, 0, -0.70710677f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RaycastHit hit = Physics::Raycast(c.origin, c.direction, 100);
        ASSERT_EQ(NameOf(hit), c.name);
        EXPECT_NEAR(hit.distance, c.distance, kTol);
        // The direction must be normalised here, as some rows give longer ones and the distance
        // counts in units.
        ExpectNear(hit.point, c.origin + math::Normalized(c.direction) * c.distance);
        ExpectNear(hit.normal, c.normal);
    }
}

TEST_F(Physics3DQuery, TheNearestHitInTheMaskWinsAndLayersAreReadAtQueryTime) {
    BoxCollider* near = Box3("Near", {0, 0, 3}, {1, 1, 1}, 8);
    Box3("Far", {0, 0, 6}, {1, 1, 1}, 9);
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers)), "Near");
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 9)), "Far");
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 0)), "none");
    // A node that changes layer answers with its new layer at once, without a step.
    near->Node().SetLayer(9);
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 9)), "Near");
    near->Node().SetLayer(2);  // "Ignore Raycast": left out by the default mask
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "Far");
    // Equal distances go by creation order.
    Box3("Twin", {0, 0, 6}, {1, 1, 1}, 9);
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 9)), "Far");
}

TEST_F(Physics3DQuery, LengthsDirectionsAndOddInputs) {
    Box3("Box", {0, 0, 5});
    struct Case {
        const char* what;
        Vector3 origin, direction;
        float length;
        const char* expected;
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"long enough", {0, 0, 0}, {0, 0, 1}, 4.6f, "Box"},
        {"too short", {0, 0, 0}, {0, 0, 1}, 4.4f, "none"},
        {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 10, "Box"},
        {"infinite length", {0, 0, 0}, {0, 0, 1}, inf, "Box"},
        {"zero length", {0, 0, 4.4f}, {0, 0, 1}, 0, "none"},
        {"negative length", {0, 0, 0}, {0, 0, 1}, -5, "none"},
        {"NaN length", {0, 0, 0}, {0, 0, 1}, nan, "none"},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 10, "none"},
        {"NaN origin", {nan, 0, 0}, {0, 0, 1}, 10, "none"},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, 10, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NameOf(Physics::Raycast(c.origin, c.direction, c.length)), c.expected);
        // The box's face is at z 4.5, so a ball of radius 0.25 touches it after 4.25. A length of
        // 4.4 is too short for the ray but enough for the ball. In the zero length row the ball
        // already reaches into the box at its start, and still finds nothing.
        EXPECT_EQ(NameOf(Physics::SphereCast(c.origin, 0.25f, c.direction, c.length)),
                  std::string(c.what) == "too short" || std::string(c.what) == "long enough"
                      ? "Box"  // the ball reaches 0.25 further
                      : c.expected);
    }
}

TEST_F(Physics3DQuery, CastsStartingInsideAColliderLookPastIt) {
    // A box around the start and a ball beyond it: colliders of their own, and the same as two parts of one
    // body, which Bullet holds as one object (starting inside one part must not hide the other).
    Box3("Around", {0, 0, 0}, {2, 2, 2});
    Ball("Beyond", {0, 0, 5}, 0.5f);
    SceneNode* body = NodeAt3("Body", {10, 0, 0});
    // Kinematic, so the body stays where the test puts it. Arm has no body of its own and becomes
    // the second part of this one.
    body->AddComponent<Rigidbody>()->isKinematic = true;
    body->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
    NodeAt3("Arm", {0, 0, 5}, body)->AddComponent<SphereCollider>()->radius = 0.5f;
    const struct {
        float x;
        const char* beyond;
    } cases[] = {{0, "Beyond"}, {10, "Arm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beyond);
        const RaycastHit ray = Physics::Raycast({c.x, 0, 0}, {0, 0, 1}, 100);
        EXPECT_EQ(NameOf(ray), c.beyond);
        // The far ball's surface is at z 5 - 0.5 = 4.5. The box's own face at z 1, met from the
        // inside, must not count.
        EXPECT_NEAR(ray.distance, 4.5f, kTol);
        // The ball starts overlapping the box (and, second case, only touching it).
        const RaycastHit sphere = Physics::SphereCast({c.x, 0, 0.5f}, 1, {0, 0, 1}, 100);
        EXPECT_EQ(NameOf(sphere), c.beyond);
        EXPECT_NEAR(sphere.distance, 3.0f, kTol);
        EXPECT_EQ(NameOf(Physics::SphereCast({c.x, 0, 2}, 1, {0, 0, 1}, 100)), c.beyond);
        // Alone, nothing is found.
        EXPECT_EQ(NameOf(Physics::Raycast({c.x, 0, 0}, {0, 0, -1}, 100)), "none");
        EXPECT_EQ(NameOf(Physics::SphereCast({c.x, 0, 0}, 0.5f, {0, 0, -1}, 100)), "none");
    }
    // From outside, the body's part met first answers.
    EXPECT_EQ(NameOf(Physics::Raycast({10, 0, -5}, {0, 0, 1}, 100)), "Body");
}

TEST_F(Physics3DQuery, SphereCastsReportTheCentresTravelAndTheSurfacePoint) {
    Box3("Wall", {0, 0, 5});
    Ball("Ball", {10, 0, 5}, 1);
    const RaycastHit wall = Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100);
    EXPECT_EQ(NameOf(wall), "Wall");
    // The face is at 4.5 and the ball's front runs 0.5 ahead of its centre, so the centre travels
    // 4. The reported point lies on the wall, not at the centre.
    EXPECT_NEAR(wall.distance, 4.0f, kTol);
    ExpectNear(wall.point, {0, 0, 4.5f});
    ExpectNear(wall.normal, {0, 0, -1});
    const RaycastHit ball = Physics::SphereCast({10, 0, 0}, 0.5f, {0, 0, 1}, 100);
    EXPECT_EQ(NameOf(ball), "Ball");
    // The radii add up to 1.5, so the centre stops at z 3.5, while the point is on the target's
    // surface at z 4.
    EXPECT_NEAR(ball.distance, 3.5f, kTol);
    ExpectNear(ball.point, {10, 0, 4});
    // Passing beside: the ball's width counts.
    EXPECT_EQ(NameOf(Physics::SphereCast({0.9f, 0, 0}, 0.5f, {0, 0, 1}, 100)), "Wall");
    EXPECT_EQ(NameOf(Physics::SphereCast({1.1f, 0, 0}, 0.5f, {0, 0, 1}, 100)), "none");
    // A radius of zero is a ray.
    EXPECT_NEAR(Physics::SphereCast({0, 0, 0}, 0, {0, 0, 1}, 100).distance, 4.5f, kTol);
}

TEST_F(Physics3DQuery, OnlyEnabledCollidersOnActiveNodesAreFoundAndTriggersAre) {
    BoxCollider* box = Box3("Box", {0, 0, 5});
    BoxCollider* trigger = Box3("Trigger", {0, 0, 3});
    trigger->isTrigger = true;
    // Triggers count as hits, and this one is the nearer of the two.
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "Trigger");
    trigger->SetEnabled(false);
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "Box");
    // An inactive node hides its collider although the collider itself stays enabled.
    box->Node().SetActive(false);
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "none");
    box->Node().SetActive(true);
    EXPECT_EQ(NameOf(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1})), "Box");
    // A hit reads as nothing once its collider is gone.
    RaycastHit hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    DestroyImmediate(&box->Node());
    // The hit was taken before the destruction, so it notices the loss by itself; a caller may
    // keep one and test it again before use.
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.Node(), nullptr);
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "none");
}

TEST_F(Physics3DQuery, CollidersFollowTheirNodesScaleAndMovesOnceSynced) {
    BoxCollider* box = Box3("Box", {0, 0, 5});
    box->Node().SetLocalScale({1, 1, 4});
    box->center = Vector3(0, 0, 0.25f);  // in the node's space: 1 in the world
    // The scale of 4 stretches both size and offset: the centre is at 5 + 1 = 6 and the half
    // length is 2, so the near face is at z 4.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1}).distance, 4.0f, kTol);
    box->Node().SetPosition({0, 0, 8});
    // Queries see the world as the last step left it, until synced.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1}).distance, 4.0f, kTol);
    Physics::SyncTransforms();
    // The centre is now at 8 + 1 = 9, and 9 - 2 = 7.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1}).distance, 7.0f, kTol);
    box->size = Vector3(1, 1, 0.5f);
    Frame();
    // The new size is 0.5 * 4 = 2 long, so the face is at 9 - 1 = 8. The step brings the change in
    // without an explicit sync.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1}).distance, 8.0f, kTol);
}

TEST_F(Physics3DQuery, ChildCollidersOfABodyAnswerWithTheirOwnNodeAndLayer) {
    SceneNode* root = NodeAt3("Root", {0, 0, 0});
    root->AddComponent<Rigidbody>()->isKinematic = true;
    root->AddComponent<BoxCollider>();
    SceneNode* arm = NodeAt3("Arm", {0, 0, 4}, root);
    arm->SetLayer(8);
    arm->AddComponent<SphereCollider>()->radius = 0.5f;
    const RaycastHit hit = Physics::Raycast({0, 0, 10}, {0, 0, -1}, 100, 1 << 8);
    ASSERT_EQ(NameOf(hit), "Arm");
    // Arm's surface nearest the ray's start is at z 4.5, and 10 - 4.5 = 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, kTol);
    EXPECT_EQ(hit.collider->AttachedRigidbody(), root->GetComponent<Rigidbody>());
    // The ray passes through Arm first, but the mask is applied to each part and not to the whole
    // body, so it goes on to Root.
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 10}, {0, 0, -1}, 100, 1 << 0)), "Root");
}

TEST_F(Physics3DQuery, WorldBoundsOfEachShape) {
    struct Case {
        const char* what;
        Collider* collider;
        Vector3 center, extents;
    };
    BoxCollider* box = Box3("Box", {1, 2, 3}, {2, 1, 1});
    box->Node().SetEulerAngles({0, 90, 0});
    BoxCollider* diagonal = Box3("Diagonal", {0, 0, 0}, {2, 2, 2});
    diagonal->Node().SetEulerAngles({0, 45, 0});
    SphereCollider* ball = Ball("Ball", {0, 5, 0}, 0.5f);
    ball->Node().SetLocalScale({1, 3, 2});
    ball->center = Vector3(1, 0, 0);
    auto* capsule = NodeAt3("Capsule", {0, 0, 10})->AddComponent<CapsuleCollider>();
    capsule->direction = 2;
    capsule->height = 4;
    const float d = std::sqrt(2.0f);
    const Case cases[] = {
        {"box turned a quarter", box, {1, 2, 3}, {0.5f, 0.5f, 1}},
        {"box turned an eighth", diagonal, {0, 0, 0}, {d, 1, d}},
        {"scaled ball", ball, {1, 5, 0}, {1.5f, 1.5f, 1.5f}},
        {"capsule along z", capsule, {0, 0, 10}, {0.5f, 0.5f, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bounds b = c.collider->Bounds();
        // Far tighter than the tolerance for casts, since bounds do not come from an iterated
        // search.
        ExpectNear(b.center, c.center, 1e-5f);
        ExpectNear(b.extents, c.extents, 1e-5f);
    }
    capsule->SetEnabled(false);
    // A disabled collider has no extent, so callers must not take its bounds for its shape.
    EXPECT_EQ(capsule->Bounds().extents, Vector3(0, 0, 0));
}

TEST_F(Physics3DQuery, OverlapSphereFindsWhatItTouchesInCreationOrder) {
    // The nearest point of this ball is at x 1, exactly on the query sphere's surface, so mere
    // touching counts. A reaches in to x -0.9 and is nearer, yet comes second because it was made
    // later.
    Ball("B", {1.5f, 0, 0}, 0.5f, 8);
    Box3("A", {-1.4f, 0, 0});
    Box3("Far", {5, 0, 0});
    std::vector<Collider*> found;
    Physics::OverlapSphere({0, 0, 0}, 1, Physics::kAllLayers, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(NameOf(found[0]), "B");
    EXPECT_EQ(NameOf(found[1]), "A");
    // The vector still holds two entries from the call before; the size of 1 afterwards shows that
    // results replace the old contents and are not appended.
    Physics::OverlapSphere({0, 0, 0}, 1, 1 << 0, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(NameOf(found[0]), "A");
    EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 1).empty());
}

TEST_F(Physics3DQuery, ARayThroughTheScreenFromTheMainCameraFindsWhatIsUnderThePointer) {
    // Fixed first, because the pixel positions below only make sense for this size: (400, 300) is
    // the middle of 800 by 600.
    Screen::SetSize(800, 600);
    SceneNode* eye = NodeAt3("Camera", {0, 1, -10});
    // Camera::Main() is meant to find the camera through this tag.
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    Box3("Target", {0, 1, 0}, {1, 1, 1});
    Box3("Left", {-3, 1, 0}, {1, 1, 1});
    const Ray centre = Camera::Main()->ScreenPointToRay(Vector2(400, 300));
    const RaycastHit hit = Physics::Raycast(centre, 1000, Physics::kAllLayers);
    ASSERT_EQ(NameOf(hit), "Target");
    // The camera is level with the target at y 1 and looks along z, so the middle ray meets the
    // near face at z -0.5.
    ExpectNear(hit.point, {0, 1, -0.5f});
    // The point's screen position comes back as the pointer's.
    const Vector3 onScreen = Camera::Main()->WorldToScreenPoint(hit.point);
    EXPECT_NEAR(onScreen.x, 400, 0.01f);
    EXPECT_NEAR(onScreen.y, 300, 0.01f);
    // The round trip the other way: a point on Left's near face is turned into pixels, and the ray
    // through those pixels must come back to the same box.
    const Vector3 left = Camera::Main()->WorldToScreenPoint({-3, 1, -0.5f});
    EXPECT_EQ(NameOf(Physics::Raycast(Camera::Main()->ScreenPointToRay(left), 1000)), "Left");
}

}  // namespace
}  // namespace tumble
