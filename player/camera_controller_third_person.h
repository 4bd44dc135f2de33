#pragma once

#include <cstdint>

#include "platform/content/project_settings.h"
#include "platform/core/enum_traits.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class Camera;
class SceneNode;

// The third-person camera: it orbits its node around a followed target by a yaw `x` and a pitch `y` that
// the look input turns (the look area in touch mode, the mouse with the keyboard), at a distance the mouse
// wheel zooms, around a centre offset from the target (optionally followed with smoothing), with its up
// following an optional rotation space, and pulled in front of obstacles on `blockingLayers` by a sphere
// swept from the centre back towards the camera.
//
// The look input is read after every frame's updates; the camera moves at the point its update mode names.
// Without an enabled Camera on its node it neither reads input nor moves.
class CameraControllerThirdPerson : public Component {
public:
    enum class UpdateMode : int32_t {
        EveryFrame = 0,
        PhysicsStep = 1,
        AfterFrame = 2,
        PhysicsStepAfterFrame = 3
    };

    Ref<SceneNode> target;
    Ref<SceneNode> rotationSpace;
    UpdateMode updateMode = UpdateMode::AfterFrame;
    bool lockCursor = true;  // not used
    bool smoothFollow = false;
    Vector3 offset{0, 1.5f, 0.5f};
    float followSpeed = 10;
    float rotationSensitivity = 3.5f;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    bool rotateAlways = true;
    bool rotateOnLeftButton = false;
    bool rotateOnRightButton = false;
    bool rotateOnMiddleButton = false;
    float distance = 10;
    float minDistance = 4;
    float maxDistance = 10;
    float zoomSpeed = 10;
    float zoomSensitivity = 1;
    LayerMask blockingLayers{0};  // every layer (-1) turns the test off
    float blockingRadius = 1;
    float blockingSmoothTime = 0.1f;
    float blockingOriginOffset = 0;
    float blockedOffset = 0.5f;

    // The orbit: yaw and pitch in degrees (the yaw is never wrapped) and the zoom distance aimed at, taken
    // from the camera's placement at creation.
    float x = 0;
    float y = 0;
    float distanceTarget = 0;

    // Run-time state.
    Vector3 targetDistance{0, 0, 0};  // not used
    Vector3 position{0, 0, 0};        // the last computed camera position
    Quaternion rotation{1, 0, 0, 0};  // the last computed camera rotation
    Vector3 smoothPosition{0, 0, 0};  // the followed point
    Ref<Camera> cam;
    bool fixedFrame = false;
    float fixedDeltaTime = 0;
    Quaternion r{1, 0, 0, 0};  // the rotation space's accumulated turn
    Vector3 lastUp{0, 1, 0};
    float blockedDistance = 10;
    float blockedDistanceV = 0;

    // Yaw and pitch from a rotation's Euler angles, each in [0, 360).
    void SetAngles(Quaternion rotation);
    void SetAngles(float yaw, float pitch);

    void UpdateTransform();  // with the frame time
    void UpdateTransform(float deltaTime);

    // -zoomSensitivity for a wheel turned towards the screen this frame, +zoomSensitivity away, else 0.
    float zoomAdd() const;

    // Brings an angle past +-360 back by one turn, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    bool CameraEnabled() const;
    void ReadInput();
};

TUMBLE_ENUM(CameraControllerThirdPerson::UpdateMode, EveryFrame, PhysicsStep, AfterFrame,
            PhysicsStepAfterFrame)

}  // namespace tumble
