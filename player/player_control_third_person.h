#pragma once

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class Animator;
class PlayerInput;
class RagdollController;
class SceneNode;
class UserControl;

// Turns the player's input into the character's control state: every frame it writes the movement
// direction (camera-relative, flat on the body's ground plane, unit length or zero), the jump and a look
// point 100 units ahead of the camera into the UserControl on its node, from the keyboard or the on-screen
// controls by the current input type. It also drives the animator's "ActionIndex" (0 the Ti action, 1 the
// attack, -1 in every other frame) and "MateyJump", and the time scale for slow motion (0.3 while held).
//
// After a MateyJump it writes nothing until something (scene or animation data) clears isMateyJump.
class PlayerControlThirdPerson : public Component {
public:
    Ref<UserControl> userControl;  // the UserControl on this node, taken before the first frame
    Ref<RagdollController> ragdoll;
    Ref<Animator> anim;
    Ref<SceneNode> cam;  // the main camera's node, taken before the first frame
    Vector2 moveStickInput{0, 0};
    Vector2 moveStickInputNormal{0, 0};  // the same value, not normalised
    Vector2 lookInput{0, 0};
    Vector3 playerVelocity{0, 0, 0};
    bool isGrounded = false;
    bool isDead = false;  // stick input is ignored while set; set by scene data
    Ref<PlayerInput> playerInput;
    bool isMateyJump = false;

    static constexpr float kSlowTimeScale = 0.3f;
    static constexpr float kLookDistance = 100;

    // The movement stick's listener: kept only in touch mode and while alive.
    void OnMoveStickInput(Vector2 input);
    // The way back from a MateyJump, for the animation that plays it (an event at the end of its clip).
    void EndMateyJump() { isMateyJump = false; }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    // Reads the keyboard or the on-screen controls into (h, v), the jump, the action and the time scale.
    Vector2 ReadKeyboard();
    Vector2 ReadTouch();
    void SetActionIndex(int32_t value);
};

}  // namespace tumble
