/*
 * Drives the third-person camera controller through engine frames and checks where it puts the
 * camera. Mouse, wheel and touch input become the yaw x, the pitch y and distanceTarget; from
 * these, the target and any obstacles come blockedDistance, distance and the camera's position.
 * Tests often set the controller's fields by hand to start from known angles or distances, then
 * run frames to let it act. The last group halves the frame step, to tell the update modes tied to
 * frames from those tied to physics steps.
 */
#include <gtest/gtest.h>

#include "input/input_mgr.h"
#include "input/look_delta.h"
#include "platform/physics3d/box_collider.h"
#include "platform/physics3d/capsule_collider.h"
#include "platform/render/camera.h"
#include "player/camera_controller_third_person.h"
#include "player_test_support.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

using Mode = CameraControllerThirdPerson::UpdateMode;

// A single turn is added or taken off before the clamp to -20..80, however far out the angle is.
// So 370 becomes 10, but 725 becomes 365 and clamps to 80, and -725 becomes -365 and clamps to
// -20. Removing every turn would give 5 and -5 instead.
TEST(CameraClampAngle, BringsBackOneTurnThenClamps) {
    const struct {
        float angle, expected;
    } cases[] = {
        {95, 80}, {-30, -20}, {45, 45}, {370, 10}, {-370, -10}, {-725, -20}, {725, 80}, {80, 80}, {-20, -20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CameraControllerThirdPerson::ClampAngle(c.angle, -20, 80), c.expected) << c.angle;
}

// A camera orbiting a target at the origin; blocking is off unless a case turns it on.
class CameraControllerTest : public testing::EngineFixture {
protected:
    explicit CameraControllerTest(float frameStep = kStep) : EngineFixture({}, frameStep) {
        targetNode = SceneNode::Create("Pivot");
        cameraNode = SceneNode::Create("Camera");
        cameraNode->SetTag("MainCamera");
        // Pitch comes first: the 20 becomes the controller's y and the 30 its x.
        cameraNode->SetRotation(math::Euler(20, 30, 0));
        camera = cameraNode->AddComponent<Camera>();
        // The node is inactive while the controller is added and given its target and layers, and
        // is activated last, so that the controller starts with both already set.
        cameraNode->SetActive(false);
        controller = cameraNode->AddComponent<CameraControllerThirdPerson>();
        controller->target = targetNode;
        // Every layer counts, but no collider is made here, so nothing stands in the way until a
        // test adds one.
        controller->blockingLayers = LayerMask::Everything();
        cameraNode->SetActive(true);
    }

    SceneNode* targetNode = nullptr;
    SceneNode* cameraNode = nullptr;
    Camera* camera = nullptr;
    CameraControllerThirdPerson* controller = nullptr;
};

TEST_F(CameraControllerTest, AtCreationTheOrbitStartsFromTheCamerasPlacement) {
    EXPECT_NEAR(controller->x, 30, 1e-3f);
    EXPECT_NEAR(controller->y, 20, 1e-3f);
    EXPECT_EQ(controller->distanceTarget, 10);
    EXPECT_EQ(controller->cam.get(), camera);
}

TEST_F(CameraControllerTest, ItOrbitsTheTargetAtTheOffsetAndDistance) {
    controller->SetAngles(0, 0);
    Frame();
    // The orbit centre is 1.5 above the target and 0.5 ahead of it, and the camera stands 10
    // behind that centre: 0.5 - 10 = -9.5.
    testing::ExpectVectorNear(cameraNode->Position(), {0, 1.5f, -9.5f});
    controller->SetAngles(90, 0);
    targetNode->SetPosition({1, 0, 0});
    Frame();
    // Yawed right: the offset's 0.5 ahead is along +x, the camera 10 behind along -x.
    testing::ExpectVectorNear(cameraNode->Position(), {1 + 0.5f - 10, 1.5f, 0});
    EXPECT_LT(math::Angle(cameraNode->Rotation(), math::Euler(0, 90, 0)), 0.01f);
    // This overload reads the angles back out of a rotation, and the yaw must come out as 200, not
    // as the equal turn of -160.
    controller->SetAngles(math::Euler(30, 200, 0));
    EXPECT_NEAR(controller->x, 200, 1e-3f);
    EXPECT_NEAR(controller->y, 30, 1e-3f);
}

TEST_F(CameraControllerTest, TouchLookTurnsOnceAndClampsThePitchButNeverWrapsTheYaw) {
    InputMgr::SetInputType(InputType::Touch);
    LookDelta::CurDelta = {0, -30};  // y would become 20 + 105
    Frame();
    EXPECT_EQ(controller->y, 80);
    EXPECT_EQ(LookDelta::CurDelta, Vector2(0, 0)) << "consumed";
    const float yaw = controller->x;
    Frame();
    EXPECT_EQ(controller->x, yaw) << "one drag step turns once";
    for (int i = 0; i < 10; ++i) {
        LookDelta::CurDelta = {20, 0};
        Frame();
    }
    // Ten steps of 20 at 3.5 degrees each add 700. The yaw began near 30, so it ends near 730,
    // without the turn being taken off as it is for the pitch.
    EXPECT_NEAR(controller->x, yaw + 700, 1e-2f);
    EXPECT_GT(controller->x, 360);
}

TEST_F(CameraControllerTest, TheMouseTurnsWithTheKeyboardAndOnlyWhileAllowed) {
    InputMgr::SetInputType(InputType::Keyboard);
    // The first frame only sets where the mouse starts. The yaw is read after it, so the jump to
    // this point does not count.
    Driver().MoveMouse({100, 100});
    Frame();
    const float yaw = controller->x;
    Driver().MoveMouse({110, 100});  // 10 px: "Mouse X" reads 1
    Frame();
    EXPECT_NEAR(controller->x, yaw + 3.5f, 1e-4f);
    // From here the turn needs the right button, which is button 1. The 10 px moved without it are
    // lost and not made up later: the next move adds just 3.5, for 7 in all.
    controller->rotateAlways = false;
    controller->rotateOnRightButton = true;
    Driver().MoveMouse({120, 100});
    Frame();
    EXPECT_NEAR(controller->x, yaw + 3.5f, 1e-4f) << "no button held";
    Driver().PressMouseButton(1);
    Driver().MoveMouse({130, 100});
    Frame();
    EXPECT_NEAR(controller->x, yaw + 7, 1e-4f);
    InputMgr::SetInputType(InputType::None);
    Driver().MoveMouse({140, 100});
    Frame();
    EXPECT_NEAR(controller->x, yaw + 7, 1e-4f) << "no rotation for other input types";
}

TEST_F(CameraControllerTest, EachWheelNotchZoomsByTheSensitivityWithinTheLimitsAndTheDistanceFollows) {
    Frame();
    for (int notch = 1; notch <= 8; ++notch) {
        // A notch up brings the target distance 1 nearer, so six notches go from 10 to the limit
        // of 4, and the last two change nothing.
        Driver().ScrollMouse({0, 1});
        Frame();
        EXPECT_EQ(controller->distanceTarget, std::max(10.0f - static_cast<float>(notch), 4.0f)) << notch;
    }
    // distance approaches the target by zoomSpeed x dt of the gap per update.
    const float before = controller->distance;
    Frame();
    // The step is 10 x 0.02 = 0.2 of the gap; a distance of 5, for example, would go to 4.8.
    EXPECT_NEAR(controller->distance, before + (4 - before) * 10 * 0.02f, 1e-4f);
    Driver().ScrollMouse({0, -1});
    Frame();
    EXPECT_EQ(controller->distanceTarget, 5);
}

TEST_F(CameraControllerTest, WithNoBlockingLayersTheDistanceDropsAtOnceToTheZoom) {
    controller->blockingLayers = LayerMask(0);
    Frame();
    Driver().ScrollMouse({0, 1});
    Frame();
    // With no layer to block, blockedDistance is the zoom target itself. Easing alone would have
    // left the distance at 10 - 0.2 x 1 = 9.8.
    EXPECT_EQ(controller->blockedDistance, 9);
    EXPECT_EQ(controller->distance, 9) << "not eased: the free distance caps it";
}

TEST_F(CameraControllerTest, ADisabledCameraNeitherReadsInputNorMoves) {
    Frame();
    // Only the Camera component is switched off. The controller stays enabled, so it has to check
    // its camera itself before it reads any input.
    camera->SetEnabled(false);
    const Vector3 at = cameraNode->Position();
    InputMgr::SetInputType(InputType::Touch);
    LookDelta::CurDelta = {5, 5};
    Driver().ScrollMouse({0, 1});
    targetNode->SetPosition({5, 5, 5});
    Frames(3);
    EXPECT_EQ(cameraNode->Position(), at);
    EXPECT_EQ(controller->distanceTarget, 10) << "not even the zoom";
    // The touch delta is neither used nor set back to zero, unlike in an update with the camera
    // enabled.
    EXPECT_EQ(LookDelta::CurDelta, Vector2(5, 5));
}

TEST_F(CameraControllerTest, SmoothFollowMovesPartOfTheWayEachUpdate) {
    controller->SetAngles(0, 0);
    controller->smoothFollow = true;
    controller->followSpeed = 10;
    Frame();
    // Put back by hand after the first frame, so that the step is measured from a known point.
    controller->smoothPosition = {0, 0, 0};
    targetNode->SetPosition({10, 0, 0});
    Frame();
    testing::ExpectVectorNear(controller->smoothPosition, {2, 0, 0});  // 10 x 0.02 of the way
}

TEST_F(CameraControllerTest, TheRotationSpaceTurnsTheOrbitsUp) {
    SceneNode* space = SceneNode::Create("Planet");
    controller->rotationSpace = space;
    // Starts from the world's up, so that the roll of 90 degrees below counts as a new turn in the
    // next frame.
    controller->lastUp = {0, 1, 0};
    controller->SetAngles(0, 0);
    space->SetRotation(math::Euler(0, 0, 90));
    Frame();
    EXPECT_NEAR(math::Dot(cameraNode->Up(), space->Up()), 1, 1e-4f);
    // Once lastUp has caught up, the second frame finds no difference to add. Adding the same turn
    // again would tip the camera past the space's up.
    testing::ExpectVectorNear(controller->lastUp, space->Up());
    Frame();  // no further turn: the accumulated turn stays
    EXPECT_NEAR(math::Dot(cameraNode->Up(), space->Up()), 1, 1e-4f);
}

TEST_F(CameraControllerTest, AnObstacleBehindPullsTheCameraInFrontOfItSmoothly) {
    constexpr int32_t kGround = 9;
    controller->blockingLayers = LayerMask(1 << kGround);
    controller->SetAngles(0, 0);
    SceneNode* wall = SceneNode::Create("Wall");
    wall->SetPosition({0, 1.5f, -5});
    wall->SetLayer(kGround);
    // The face towards the target is at -5 + 0.5 / 2 = -4.75, and 6 x 6 is large enough to catch
    // the whole ball.
    wall->AddComponent<BoxCollider>()->size = {6, 6, 0.5f};
    // The ball of radius 1 leaves the centre (0, 1.5, 0.5) backwards and meets the face at z = -4.75 after
    // 4.25; the camera may come back to 4.25 + 1 x (1 - 0.5) = 4.75 from the centre.
    Frame();
    EXPECT_LT(controller->blockedDistance, 10);
    EXPECT_GT(controller->blockedDistance, 4.75f) << "eased, not at once";
    // Long enough for the easing to settle within 0.001 of its end value.
    Frames(60);
    EXPECT_NEAR(controller->blockedDistance, 4.75f, 1e-3f);
    EXPECT_NEAR(controller->distance, 4.75f, 1e-3f);
    testing::ExpectVectorNear(cameraNode->Position(), {0, 1.5f, 0.5f - 4.75f}, 1e-3f);

    wall->SetActive(false);  // out of the way: the zoom is free again at once, the distance eases out
    Frame();
    EXPECT_EQ(controller->blockedDistance, 10);
    EXPECT_GT(controller->distance, 4.75f);
    EXPECT_LT(controller->distance, 10);
}

TEST_F(CameraControllerTest, ThePlayersOwnCapsuleAroundTheCentreDoesNotBlock) {
    // Leaves out only layer 2, and the body is not put on that layer. So the capsule has to be
    // passed over because the sweep starts inside it, not because of the mask.
    controller->blockingLayers = LayerMask::Everything().value & ~(1 << 2);
    controller->SetAngles(0, 0);
    SceneNode* body = SceneNode::Create("Player");
    // Exactly the orbit centre, from the offset of 1.5 up and 0.5 ahead.
    body->SetPosition({0, 1.5f, 0.5f});
    body->AddComponent<CapsuleCollider>()->height = 2;  // the sweep starts inside it
    Frames(5);
    EXPECT_EQ(controller->blockedDistance, 10);
    testing::ExpectVectorNear(cameraNode->Position(), {0, 1.5f, -9.5f});
}

// Half a physics step per frame: every second frame has a physics step.
class CameraUpdateModeTest : public CameraControllerTest {
protected:
    // A physics step takes 0.02 seconds, so ten of these frames hold five steps.
    CameraUpdateModeTest() : CameraControllerTest(0.01f) {}
};

TEST_F(CameraUpdateModeTest, EachModeMovesAtItsPoint) {
    const struct {
        Mode mode;
        int movesIn10Frames;  // frames in which the camera changed place
    } cases[] = {{Mode::EveryFrame, 10},
                 {Mode::AfterFrame, 10},
                 {Mode::PhysicsStep, 5},
                 {Mode::PhysicsStepAfterFrame, 5}};
    for (const auto& c : cases) {
        controller->updateMode = c.mode;
        // Two frames span a whole physics step, so the new mode has moved the camera before the
        // count begins.
        Frames(2);
        int moves = 0;
        for (int i = 0; i < 10; ++i) {
            // The target moves in every frame, so each update of the camera shows as a change of
            // place, and a frame without one leaves it still.
            targetNode->SetPosition(targetNode->Position() + Vector3(1, 0, 0));
            const Vector3 before = cameraNode->Position();
            Frame();
            if (cameraNode->Position() != before) ++moves;
        }
        EXPECT_EQ(moves, c.movesIn10Frames) << static_cast<int>(c.mode);
    }
}

TEST_F(CameraUpdateModeTest, PhysicsStepAfterFrameUsesThePhysicsTimeAccumulatedSinceItsLastMove) {
    controller->updateMode = Mode::PhysicsStepAfterFrame;
    controller->SetAngles(0, 0);
    Frames(4);
    // Opens a gap of 6 after the warm-up frames, so the next move is easy to measure.
    controller->distanceTarget = 4;
    controller->distance = 10;
    float before = controller->distance;
    // Stops at the first move; a physics step comes every second frame, so three frames are enough
    // to meet one.
    FramesUntil([&] { return controller->distance != before; }, 3);
    // A physics step's 0.02 gives 10 - 6 x 0.2 = 8.8, while the frame's own 0.01 would give 9.4.
    EXPECT_NEAR(controller->distance, 10 + (4 - 10) * 10 * 0.02f, 1e-4f) << "one physics step's time";
    // The move uses up the gathered time and clears the flag, so the next one does not count the
    // same step twice.
    EXPECT_EQ(controller->fixedDeltaTime, 0);
    EXPECT_FALSE(controller->fixedFrame);
}

}  // namespace
}  // namespace tumble
