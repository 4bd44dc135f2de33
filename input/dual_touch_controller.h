#pragma once

#include <cstdint>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class Camera;
class SceneNode;
struct Touch;

// Turns the camera pivot of the player directly: a finger that starts on the right half of the screen
// rotates it; with a mouse, the right button rotates and the wheel sets the camera's distance. Reads the
// touchscreen and mouse devices of the input-action system every frame, touches first.
//
// Needs a node tagged "Player" with a child "CameraPivot" and a main camera when it is created; without
// them it logs a warning and does nothing.
class DualTouchController : public Component {
public:
    float cameraRotateSpeed = 0.2f;     // degrees per pixel of movement
    float cameraZoomSpeed = 0.5f;       // distance per notch of scroll
    Vector2 cameraPitchRange{-30, 60};  // lowest and highest pitch of the pivot, in degrees
    Ref<SceneNode> playerTransform;
    Ref<SceneNode> cameraPivot;
    Ref<Camera> mainCamera;
    Vector2 rightTouchOrigin{0, 0};
    int32_t rightTouch = 0;  // the touchId of the tracked touch; 0: none
    float currentCameraDistance = 0;

    static constexpr float kMinDistance = 1;
    static constexpr float kMaxDistance = 10;

    // Turns the pivot about the world up axis by dx degrees and pitches it by -dy, within the pitch range.
    void Rotate(Vector2 delta);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void HandleTouches();
    void HandleMouse();
};

}  // namespace tumble
