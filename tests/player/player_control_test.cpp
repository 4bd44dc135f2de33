/*
 * Drives a player's control component through touch flags, stick events and simulated keys, then
 * checks what it writes to the user control state, the animator and the time scale. Input is set
 * first and a frame is run so that the component reads it; stick events are the exception, since
 * they change the stored stick value at once. The touch flags are static, so tests set them and
 * put them back by hand. Movement is checked relative to the camera, which the fixture turns so
 * that a mix-up of axes shows.
 */
#include <gtest/gtest.h>

#include "input/attack_btn.h"
#include "input/input_mgr.h"
#include "input/jump_btn.h"
#include "input/matey_jump_btn.h"
#include "input/move_stick.h"
#include "input/slow_btn.h"
#include "input/ti_btn.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/character/user_control.h"
#include "platform/content/resources.h"
#include "platform/engine/time.h"
#include "platform/render/camera.h"
#include "player/player_control_third_person.h"
#include "player_test_support.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// A player with its control, state and animator, and the main camera turned 90 degrees to the right.
class PlayerControlTest : public testing::EngineFixture {
protected:
    PlayerControlTest() : EngineFixture(testing::ContentSettings()) {
        camera = SceneNode::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->SetRotation(math::Euler(0, 90, 0));
        player = SceneNode::Create("Player");
        player->SetPosition({1, 0, 2});
        user = player->AddComponent<UserControl>();
        animator = player->AddComponent<Animator>();
        animator->SetController(Resources::Load<AnimatorController>("Player/PlayerAnimator"));
        control = player->AddComponent<PlayerControlThirdPerson>();
        control->anim = animator;
        Frame();
    }
    // Returns a reference to the live state, so a value needed across frames must be copied.
    UserControlState& State() { return user->state; }

    SceneNode* camera = nullptr;
    SceneNode* player = nullptr;
    UserControl* user = nullptr;
    Animator* animator = nullptr;
    PlayerControlThirdPerson* control = nullptr;
};

// The fixture assigns neither field; both were filled in by the time its constructor had run one
// frame.
TEST_F(PlayerControlTest, BeforeItsFirstFrameItTakesTheMainCameraAndTheUserControl) {
    EXPECT_EQ(control->cam.get(), camera);
    EXPECT_EQ(control->userControl.get(), user);
}

TEST_F(PlayerControlTest, AStickOutsideTheDeadZoneGivesAFullLengthCameraRelativeMove) {
    MoveStick::OnMoveInputChanged.Invoke({0.05f, 0.2f});
    // Read before any frame runs: the event handler itself stores the raw value.
    EXPECT_EQ(control->moveStickInput, Vector2(0.05f, 0.2f));
    EXPECT_EQ(control->moveStickInputNormal, Vector2(0.05f, 0.2f));
    Frame();
    // The camera's yaw of 90 turns forward into right and right into back.
    testing::ExpectVectorNear(State().move, math::Normalized(Vector3(0.2f, 0, -0.05f)));
    // The look point lies 100 units from the player along the camera's forward, here (101, 0, 2).
    testing::ExpectVectorNear(State().lookPos, Vector3(1, 0, 2) + Vector3(100, 0, 0), 1e-3f);

    MoveStick::OnMoveInputChanged.Invoke({0, 0});  // released
    EXPECT_EQ(control->moveStickInput, Vector2(0, 0));
    Frame();
    EXPECT_EQ(State().move, Vector3(0, 0, 0));
}

TEST_F(PlayerControlTest, ASteepCameraStillMovesFlatOnTheBodysGroundPlane) {
    const struct {
        Quaternion cameraRotation;
        Quaternion bodyRotation;
    } cases[] = {
        {math::Euler(80, 0, 0), Quaternion(1, 0, 0, 0)},
        {math::Euler(-70, 30, 0), Quaternion(1, 0, 0, 0)},
        {math::Euler(60, 0, 0), math::Euler(0, 0, 20)},  // a tilted body: its own up counts
    };
    for (const auto& c : cases) {
        camera->SetRotation(c.cameraRotation);
        player->SetRotation(c.bodyRotation);
        MoveStick::OnMoveInputChanged.Invoke({0, 1});
        Frame();
        EXPECT_NEAR(math::Magnitude(State().move), 1, 1e-5f);
        // Measured against the player's own up, not the world's, which is what the tilted third
        // case needs.
        EXPECT_NEAR(math::Dot(State().move, player->Up()), 0, 1e-5f);
        EXPECT_GT(math::Dot(State().move, camera->Forward()), 0) << "still ahead of the camera";
    }
}

TEST_F(PlayerControlTest, TheTouchButtonsDriveJumpActionsAndSlowMotion) {
    JumpBtn::IsPressed = true;
    Frame();
    EXPECT_TRUE(State().jump);
    JumpBtn::IsPressed = false;
    Frame();
    EXPECT_FALSE(State().jump);

    TiBtn::IsDown = true;
    AttackBtn::IsDown = true;  // both in one frame: the attack wins
    Frame();
    // The index is 1 for the attack, 0 for the other button and -1 in a frame with neither.
    EXPECT_EQ(animator->GetInteger("ActionIndex"), 1);
    TiBtn::IsDown = AttackBtn::IsDown = false;
    Frame();
    EXPECT_EQ(animator->GetInteger("ActionIndex"), -1);
    TiBtn::IsDown = true;
    Frame();
    EXPECT_EQ(animator->GetInteger("ActionIndex"), 0);
    TiBtn::IsDown = false;

    SlowBtn::IsPressed = true;
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    SlowBtn::IsPressed = false;
    // The release is its own flag, raised for one frame alongside the cleared press, and the time
    // scale is back at 1 after that frame.
    SlowBtn::IsUp = true;
    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    SlowBtn::IsUp = false;
}

TEST_F(PlayerControlTest, AMateyJumpFreezesTheControlStateUntilItsAnimationEnds) {
    MoveStick::OnMoveInputChanged.Invoke({1, 0});
    Frame();
    // A copy, because State() refers to the live object and would otherwise be compared with
    // itself.
    const Vector3 moving = State().move;
    MateyJumpBtn::IsDown = true;
    Frame();
    MateyJumpBtn::IsDown = false;
    EXPECT_TRUE(control->isMateyJump);
    // The flag is set in the frame of the press, while the animator is checked for the new state
    // one frame later.
    Frame();
    EXPECT_TRUE(animator->IsCurrentState("MateyJump"));
    // The stick is released in mid-jump, so a control that still wrote its state would bring the
    // move to zero.
    MoveStick::OnMoveInputChanged.Invoke({0, 0});
    Frames(5);
    EXPECT_EQ(State().move, moving) << "nothing is written during the jump";
    FramesUntil([&] { return !control->isMateyJump; }, 80);  // the clip's end event clears it
    // The flag clears first; one more frame lets the control write the released stick into the
    // state.
    Frame();
    EXPECT_EQ(State().move, Vector3(0, 0, 0));
}

TEST_F(PlayerControlTest, TheKeyboardDrivesMovementJumpActionsAndSlowMotionAndIgnoresTheStick) {
    InputMgr::SetInputType(InputType::Keyboard);
    MoveStick::OnMoveInputChanged.Invoke({1, 0});
    EXPECT_EQ(control->moveStickInput, Vector2(0, 0)) << "stick events are ignored with the keyboard";
    // With no camera rotation W is +z and D is +x, so both together give about (0.707, 0, 0.707).
    camera->SetRotation(Quaternion(1, 0, 0, 0));
    KeyDown(KeyCode::W);
    KeyDown(KeyCode::D);
    KeyDown(KeyCode::Space);
    Frame();
    testing::ExpectVectorNear(State().move, math::Normalized(Vector3(1, 0, 1)));
    EXPECT_TRUE(State().jump);
    KeyUp(KeyCode::W);
    KeyUp(KeyCode::D);
    KeyUp(KeyCode::Space);
    KeyDown(KeyCode::K);
    KeyDown(KeyCode::L);
    Frame();
    EXPECT_EQ(State().move, Vector3(0, 0, 0));
    EXPECT_FALSE(State().jump);
    EXPECT_EQ(animator->GetInteger("ActionIndex"), 1) << "L is tested after K";
    // K and L are still held here, yet the index falls back to -1: an action lasts for the frame
    // of the press, not for the hold.
    Frame();
    EXPECT_EQ(animator->GetInteger("ActionIndex"), -1);
    KeyUp(KeyCode::K);
    KeyUp(KeyCode::L);
    KeyDown(KeyCode::H);
    Frames(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    KeyUp(KeyCode::H);
    // Letting go of H needs a frame to be seen before the time scale returns to 1.
    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(PlayerControlTest, WithNoInputTypeTheMoveIsZeroTheLookFollowsAndTheJumpStays) {
    JumpBtn::IsPressed = true;
    MoveStick::OnMoveInputChanged.Invoke({1, 0});
    Frame();
    // The flag is cleared in the same step that removes the input type, so the jump that remains
    // true is the one written in the previous frame.
    JumpBtn::IsPressed = false;
    InputMgr::SetInputType(InputType::None);
    camera->SetRotation(math::Euler(0, 180, 0));
    Frame();
    EXPECT_EQ(State().move, Vector3(0, 0, 0));
    EXPECT_TRUE(State().jump);
    // A yaw of 180 points the camera along -z, so the look point moves to (1, 0, -98) even without
    // an input type.
    testing::ExpectVectorNear(State().lookPos, Vector3(1, 0, 2) + Vector3(0, 0, -100), 1e-3f);
}

TEST_F(PlayerControlTest, DisablingClearsTheStickAndStopsListening) {
    MoveStick::OnMoveInputChanged.Invoke({0.5f, 0.5f});
    control->SetEnabled(false);
    // No frame runs in between, so disabling itself clears the stored stick.
    EXPECT_EQ(control->moveStickInput, Vector2(0, 0));
    MoveStick::OnMoveInputChanged.Invoke({1, 0});
    EXPECT_EQ(control->moveStickInput, Vector2(0, 0));
    control->SetEnabled(true);
    // Enabled again but dead, so the zero below comes from the dead check and not from the
    // component being disabled.
    control->isDead = true;
    MoveStick::OnMoveInputChanged.Invoke({1, 0});
    EXPECT_EQ(control->moveStickInput, Vector2(0, 0)) << "a dead player ignores the stick";
}

}  // namespace
}  // namespace tumble
