/*
 * Translates the current input type's controls into a UserControl state once a frame. OnFrame
 * resets the action, lets ReadKeyboard or ReadTouch set jump, action and time scale and return two
 * axes, then turns those axes into a world direction using the camera. Touch movement arrives
 * separately: the stick's event stores it in moveStickInput, and ReadTouch picks it up on the next
 * frame.
 */
#include "player/player_control_third_person.h"

#include "input/attack_btn.h"
#include "input/input_mgr.h"
#include "input/jump_btn.h"
#include "input/matey_jump_btn.h"
#include "input/move_stick.h"
#include "input/slow_btn.h"
#include "input/ti_btn.h"
#include "platform/animation/animator.h"
#include "platform/character/ragdoll_controller.h"
#include "platform/character/user_control.h"
#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/player_input.h"
#include "platform/render/camera.h"

namespace tumble {

TUMBLE_REGISTER(PlayerControlThirdPerson) {
    t.Base<Component>()
        .Field("userControl", &PlayerControlThirdPerson::userControl)
        .Field("ragdoll", &PlayerControlThirdPerson::ragdoll)
        .Field("anim", &PlayerControlThirdPerson::anim)
        .Field("cam", &PlayerControlThirdPerson::cam)
        .Field("isDead", &PlayerControlThirdPerson::isDead)
        .Field("playerInput", &PlayerControlThirdPerson::playerInput)
        .Field("isMateyJump", &PlayerControlThirdPerson::isMateyJump)
        .Method("OnMoveStickInput", &PlayerControlThirdPerson::OnMoveStickInput)
        .Method("EndMateyJump", &PlayerControlThirdPerson::EndMateyJump);
}

void PlayerControlThirdPerson::OnStart() {
    Component::OnStart();
    // A main camera replaces whatever content put in cam; if there is none, the content's value
    // stays.
    if (Camera* main = Camera::Main()) cam = &main->Node();
    userControl = GetComponent<UserControl>();
}

void PlayerControlThirdPerson::OnEnable() {
    Component::OnEnable();
    Subscribe(MoveStick::OnMoveInputChanged,
              Delegate<void(Vector2)>::Bind<&PlayerControlThirdPerson::OnMoveStickInput>(this));
}

void PlayerControlThirdPerson::OnDisable() {
    Unsubscribe(MoveStick::OnMoveInputChanged,
                Delegate<void(Vector2)>::Bind<&PlayerControlThirdPerson::OnMoveStickInput>(this));
    // The stick value is stored between events, so it is zeroed here; otherwise the character
    // would walk on with the old input when enabled again.
    moveStickInput = {0, 0};
    lookInput = {0, 0};
    playerVelocity = {0, 0, 0};
    Component::OnDisable();
}

void PlayerControlThirdPerson::OnMoveStickInput(Vector2 input) {
    if (isDead || InputMgr::InputType() != InputType::Touch) return;
    moveStickInput = input;
    moveStickInputNormal = input;
}

void PlayerControlThirdPerson::SetActionIndex(int32_t value) {
    if (Animator* animator = anim.get()) animator->SetInteger("ActionIndex", value);
}

Vector2 PlayerControlThirdPerson::ReadKeyboard() {
    if (UserControl* control = userControl.get()) control->state.jump = Input::GetButton("Jump");
    const Vector2 axes{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
    if (Input::GetKeyDown(KeyCode::K)) SetActionIndex(0);
    if (Input::GetKeyDown(KeyCode::L)) SetActionIndex(1);
    // The scale is written while the key is held and put back to 1 only in the frame of its
    // release, so other frames leave the time scale alone.
    if (Input::GetKey(KeyCode::H)) Time::SetTimeScale(kSlowTimeScale);
    if (Input::GetKeyUp(KeyCode::H)) Time::SetTimeScale(1);
    return axes;
}

Vector2 PlayerControlThirdPerson::ReadTouch() {
    if (UserControl* control = userControl.get()) control->state.jump = JumpBtn::IsPressed;
    const Vector2 axes = moveStickInput;
    if (MateyJumpBtn::IsDown) {
        if (Animator* animator = anim.get()) animator->SetTrigger("MateyJump");
        // The rest of this frame still writes the control state; OnFrame stops early from the next
        // frame on, until the flag is cleared.
        isMateyJump = true;
    }
    if (TiBtn::IsDown) SetActionIndex(0);
    if (AttackBtn::IsDown) SetActionIndex(1);
    if (SlowBtn::IsPressed) Time::SetTimeScale(kSlowTimeScale);
    if (SlowBtn::IsUp) Time::SetTimeScale(1);
    return axes;
}

void PlayerControlThirdPerson::OnFrame() {
    Component::OnFrame();
    if (isMateyJump) return;
    // Comes before the input is read, so an action of 0 or 1 set below lasts for one frame. If
    // both are pressed together, the attack is set last and wins.
    SetActionIndex(-1);
    Vector2 axes{0, 0};
    switch (InputMgr::InputType()) {
        case InputType::Keyboard:
            axes = ReadKeyboard();
            break;
        case InputType::Touch:
            axes = ReadTouch();
            break;
        default:
            break;
    }
    UserControl* control = userControl.get();
    if (!control) return;

    // Without a camera the movement is in world axes and the look point straight ahead of the world.
    const SceneNode* camera = cam.get();
    const Quaternion view = camera ? camera->Rotation() : Quaternion(1, 0, 0, 0);
    const Vector3 forward = camera ? camera->Forward() : Vector3(0, 0, 1);

    // Only the direction counts: axes (1, 1) become about (0.71, 0, 0.71), and a half-pushed stick
    // gives the same length as a full one.
    const Vector3 d = math::Normalized(Vector3(axes.x, 0, axes.y));
    Vector3 w = math::Rotate(view, d);
    // Without input there is no direction to project, so zero is written and OrthoNormalize is
    // skipped.
    if (math::SqrMagnitude(w) < math::kSqrZeroEpsilon) {
        control->state.move = {0, 0, 0};
    } else {
        Vector3 up = Node().Up();
        // Keeps up and makes w perpendicular to it at unit length. With a camera pitched 45
        // degrees down, forward input gives w = (0, -0.71, 0.71), which becomes (0, 0, 1) on level
        // ground, so looking down does not slow the character.
        math::OrthoNormalize(up, w);
        control->state.move = w;
    }
    // Measured from this node, not from the camera: a body at the origin with forward (0, 0, 1)
    // looks at (0, 0, 100).
    control->state.lookPos = Node().Position() + forward * kLookDistance;
}

}  // namespace tumble
