/*
 * Checks the camera's conversions between world points, screen pixels and rays, and the choice of
 * the main camera. Screen x and y are pixels from the bottom left, and z is the depth along the
 * camera's forward axis in world units. Expected values are worked out by hand for simple poses,
 * and arbitrary poses are checked by converting there and back. A camera is a component on a scene
 * node, so every test creates an engine first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/ui/screen.h"

namespace tumble {
namespace {

// The aspect of the default screen, 1280 by 720. The pixel values below rely on that size unless a
// test sets another.
constexpr float kAspect = 1280.0f / 720.0f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// fovOrSize is the vertical field of view in degrees for a perspective camera, and half the
// visible height in world units for an orthographic one.
Camera* MakeCamera(Vector3 position, Vector3 euler, bool orthographic, float fovOrSize) {
    SceneNode* node = SceneNode::Create("Camera");
    node->SetPosition(position);
    node->SetEulerAngles(euler);
    auto* camera = node->AddComponent<Camera>();
    camera->orthographic = orthographic;
    if (orthographic) {
        camera->orthographicSize = fovOrSize;
    } else {
        camera->fieldOfView = fovOrSize;
    }
    return camera;
}

struct ProjectionCase {
    const char* what;
    Vector3 position, euler;
    bool orthographic;
    float fovOrSize;
    Vector3 world, screen;
};

TEST(Camera, WorldPointsProjectToScreenPixelsWithTheirDepth) {
    // At 90 degrees the visible half height equals the depth. A point 10 up at depth 20 is thus
    // halfway to the top edge: 360 + 180 = 540. With an orthographic size of 5, a height of -2.5
    // gives 360 - 180 = 180 at any depth, and a camera at z -10 sees z 90 at depth 100.
    const ProjectionCase cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 0}, false, 90, {0, 0, 10}, {640, 360, 10}},
        {"top edge at 45 degrees up", {0, 0, 0}, {0, 0, 0}, false, 90, {0, 10, 10}, {640, 720, 10}},
        {"bottom left corner", {0, 0, 0}, {0, 0, 0}, false, 90, {-10 * kAspect, -10, 10}, {0, 0, 10}},
        {"twice as far, half as far from the centre",
         {0, 0, 0},
         {0, 0, 0},
         false,
         90,
         {0, 10, 20},
         {640, 540, 20}},
        {"behind the camera has a negative depth",
         {0, 0, 0},
         {0, 0, 0},
         false,
         90,
         {0, 0, -4},
         {640, 360, -4}},
        {"turned to +x, moved", {5, 0, 0}, {0, 90, 0}, false, 90, {15, 0, 0}, {640, 360, 10}},
        {"turned to +x: world -z is its right",
         {5, 0, 0},
         {0, 90, 0},
         false,
         90,
         {15, 0, -10},
         {640 + 640 / kAspect, 360, 10}},
        {"orthographic top right", {0, 0, 0}, {0, 0, 0}, true, 5, {5 * kAspect, 5, 3}, {1280, 720, 3}},
        {"orthographic ignores depth for placement",
         {0, 0, -10},
         {0, 0, 0},
         true,
         5,
         {0, -2.5f, 90},
         {640, 180, 100}},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so no camera or node is left over from the one before.
        Engine engine;
        Camera* camera = MakeCamera(c.position, c.euler, c.orthographic, c.fovOrSize);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        // The way back is checked only for points in front of the camera.
        if (c.screen.z > 0) ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST(Camera, ScreenPointsGoToTheWorldAndBackForAnyPose) {
    struct Pose {
        Vector3 position, euler;
        bool orthographic;
        float fovOrSize;
    };
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, false, 60},
                          {{3, -2, 8}, {30, 200, 10}, false, 40},
                          {{0, 10, -10}, {45, 0, 0}, true, 7.5f},
                          {{-4, 1, 2}, {350, 90, 180}, true, 2}};
    // Two opposite corners, a point off the centre and the centre itself, at depths from 50 down
    // to 0.3, the near plane distance seen in the ray test.
    const Vector3 screens[] = {{0, 0, 1}, {1280, 720, 50}, {100, 650, 7.5f}, {640, 360, 0.3f}};
    for (const Pose& p : poses) {
        Engine engine;
        Camera* camera = MakeCamera(p.position, p.euler, p.orthographic, p.fovOrSize);
        for (Vector3 screen : screens) {
            SCOPED_TRACE(fmt::format("pose at ({}, {}, {}), screen ({}, {}, {})", p.position.x, p.position.y,
                                     p.position.z, screen.x, screen.y, screen.z));
            Vector3 world = camera->ScreenToWorldPoint(screen);
            // The tolerance is twice the usual one, because the rounding errors of both
            // conversions add up.
            ExpectNear(camera->WorldToScreenPoint(world), screen, 2e-3f);
            // The depth is the distance along the camera's forward axis.
            EXPECT_NEAR(math::Dot(world - camera->Node().Position(), camera->Node().Forward()), screen.z,
                        1e-3f);
        }
    }
}

TEST(Camera, RaysStartOnTheNearPlaneAndRunThroughTheScreenPoint) {
    Engine engine;
    Camera* camera = MakeCamera({0, 1, 0}, {0, 0, 0}, false, 90);
    Ray centre = camera->ScreenPointToRay(Vector2(640, 360));
    // The ray starts 0.3 in front of the camera, on the near plane, and not at the camera's own
    // position.
    ExpectNear(centre.origin, {0, 1, 0.3f});
    ExpectNear(centre.direction, {0, 0, 1});
    Ray corner = camera->ScreenPointToRay(Vector2(1280, 720));
    // One unit ahead, a 90 degree view reaches 1 up and kAspect to the right, which gives the
    // corner's direction before normalising.
    ExpectNear(corner.direction, math::Normalized(Vector3(kAspect, 1, 1)));
    // The ray passes through every point that projects to its screen point.
    ExpectNear(camera->WorldToScreenPoint(corner.GetPoint(25)),
               {1280, 720, math::Dot(corner.GetPoint(25) - Vector3(0, 1, 0), Vector3(0, 0, 1))});
    EXPECT_NEAR(math::Magnitude(corner.direction), 1, 1e-6f);

    camera->orthographic = true;  // parallel rays along forward, from under the point
    camera->orthographicSize = 4;
    // The left edge at mid height lies 4 * kAspect to the left at the camera's own height of 1.
    // The z of 99 has no effect on the ray.
    Ray side = camera->ScreenPointToRay(Vector3(0, 360, 99));
    ExpectNear(side.direction, {0, 0, 1});
    ExpectNear(side.origin, {-4 * kAspect, 1, 0.3f});
}

TEST(Camera, ProjectionsFollowTheScreenSize) {
    Engine engine;
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, false, 90);
    // In portrait the vertical view stays at 90 degrees and the width follows the aspect: at depth
    // 10 the half width is 10 * 0.5625 = 5.625, which lands on the right edge at 1080.
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1080.0f / 1920.0f);
    ExpectNear(camera->WorldToScreenPoint({0, 10, 10}), {540, 1920, 10});
    ExpectNear(camera->WorldToScreenPoint({10 * 1080.0f / 1920.0f, 0, 10}), {1080, 960, 10});
}

TEST(Camera, TheMainCameraIsTheFirstEnabledOneTaggedMainCameraOnAnActiveNode) {
    Engine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    // The untagged and the disabled camera are created before the expected one, so a search that
    // ignored the tag or the enabled state would return the wrong camera.
    Camera* untagged = MakeCamera({}, {}, false, 60);
    Camera* disabled = MakeCamera({}, {}, false, 60);
    disabled->Node().SetTag("MainCamera");
    disabled->SetEnabled(false);
    Camera* main = MakeCamera({}, {}, false, 60);
    main->Node().SetTag("MainCamera");
    Camera* later = MakeCamera({}, {}, false, 60);
    later->Node().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), main);
    // Deactivating the node is enough to rule its camera out, although the component itself stays
    // enabled; the next tagged one takes over.
    main->Node().SetActive(false);
    EXPECT_EQ(Camera::Main(), later);
    later->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_NE(untagged, nullptr);
}

}  // namespace
}  // namespace tumble
