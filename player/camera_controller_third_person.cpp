/*
 * Turns look input into a yaw, a pitch and a wanted distance, and from these places the node
 * behind a followed point. Input is gathered in the after-frame callback, while UpdateTransform
 * does the placing from whichever callback the update mode selects, so both halves meet only in
 * the shared angles and distanceTarget. Placing runs in a fixed order: rotation, zoom, followed
 * point, obstacle sweep, then position. The smoothed point, the current distance and the
 * accumulated turn carry over from one update to the next, so a result depends on earlier updates
 * as well as on current input.
 */
#include "player/camera_controller_third_person.h"

#include <algorithm>
#include <limits>

#include "input/input_mgr.h"
#include "input/look_delta.h"
#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/physics3d/physics.h"
#include "platform/render/camera.h"
#include "player/content_checks.h"

namespace tumble {

TUMBLE_REGISTER(CameraControllerThirdPerson) {
    using C = CameraControllerThirdPerson;
    // UpdateTransform is overloaded, so the cast in the last entry is needed to pick the version
    // without parameters.
    t.Base<Component>()
        .Field("target", &C::target)
        .Field("rotationSpace", &C::rotationSpace)
        .Field("updateMode", &C::updateMode)
        .Field("lockCursor", &C::lockCursor)
        .Field("smoothFollow", &C::smoothFollow)
        .Field("offset", &C::offset)
        .Field("followSpeed", &C::followSpeed)
        .Field("rotationSensitivity", &C::rotationSensitivity)
        .Field("yMinLimit", &C::yMinLimit)
        .Field("yMaxLimit", &C::yMaxLimit)
        .Field("rotateAlways", &C::rotateAlways)
        .Field("rotateOnLeftButton", &C::rotateOnLeftButton)
        .Field("rotateOnRightButton", &C::rotateOnRightButton)
        .Field("rotateOnMiddleButton", &C::rotateOnMiddleButton)
        .Field("distance", &C::distance, player_checks::NonNegative, "expected a distance of 0 or more")
        .Field("minDistance", &C::minDistance, player_checks::NonNegative, "expected a distance of 0 or more")
        .Field("maxDistance", &C::maxDistance, player_checks::NonNegative, "expected a distance of 0 or more")
        .Field("zoomSpeed", &C::zoomSpeed)
        .Field("zoomSensitivity", &C::zoomSensitivity)
        .Field("blockingLayers", &C::blockingLayers)
        .Field("blockingRadius", &C::blockingRadius, player_checks::NonNegative,
               "expected a radius of 0 or more")
        .Field("blockingSmoothTime", &C::blockingSmoothTime, player_checks::NonNegative,
               "expected a time of 0 or more")
        .Field("blockingOriginOffset", &C::blockingOriginOffset)
        .Field("blockedOffset", &C::blockedOffset)
        .Method("UpdateTransform", static_cast<void (C::*)()>(&C::UpdateTransform));
}

// Only one turn is taken off: 370 becomes 10, but -730 becomes -370 and then ends at min. The
// clamp needs min <= max.
float CameraControllerThirdPerson::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void CameraControllerThirdPerson::SetAngles(Quaternion rotation) {
    const Vector3 euler = math::EulerAngles(rotation);
    x = euler.y;
    y = euler.x;
}

void CameraControllerThirdPerson::SetAngles(float yaw, float pitch) {
    x = yaw;
    y = pitch;
}

// Only the sign of the scroll counts, so a fast and a slow turn of the wheel change the distance
// by the same step in a frame.
float CameraControllerThirdPerson::zoomAdd() const {
    const float scroll = Input::GetAxis("Mouse ScrollWheel");
    if (scroll > 0) return -zoomSensitivity;
    if (scroll < 0) return zoomSensitivity;
    return 0;
}

// Seeds the state from the current placement so that the first update starts without a jump in
// angle. The smoothed point begins at the camera's own position and glides to the target from
// there when smoothFollow is on. lastUp must match the rotation space now, or its initial tilt
// would be taken for a turn.
void CameraControllerThirdPerson::OnCreate() {
    Component::OnCreate();
    SetAngles(Node().Rotation());
    distanceTarget = distance;
    smoothPosition = Node().Position();
    cam = GetComponent<Camera>();
    const SceneNode* space = rotationSpace.get();
    lastUp = space ? space->Up() : Vector3(0, 1, 0);
}

bool CameraControllerThirdPerson::CameraEnabled() const {
    const Camera* camera = cam.get();
    return camera && camera->Enabled();
}

void CameraControllerThirdPerson::OnFrame() {
    Component::OnFrame();
    if (updateMode == UpdateMode::EveryFrame) UpdateTransform(Time::deltaTime());
}

// Several physics steps can fall between two frames, or none. Their times are summed so that
// PhysicsStepAfterFrame can make one update for all of them: two steps of 0.02 give one update
// with 0.04.
void CameraControllerThirdPerson::OnPhysicsStep() {
    Component::OnPhysicsStep();
    fixedFrame = true;
    fixedDeltaTime += Time::deltaTime();
    if (updateMode == UpdateMode::PhysicsStep) UpdateTransform(Time::deltaTime());
}

void CameraControllerThirdPerson::OnAfterFrame() {
    Component::OnAfterFrame();
    // Read before the updates below, so the two after-frame modes use this frame's input; the
    // other modes place the camera with angles from an earlier read.
    ReadInput();
    if (updateMode == UpdateMode::AfterFrame) {
        UpdateTransform(Time::deltaTime());
    } else if (updateMode == UpdateMode::PhysicsStepAfterFrame && fixedFrame) {
        UpdateTransform(fixedDeltaTime);
        // Both are reset together, so a frame without a physics step makes no update and the next
        // sum starts from zero.
        fixedDeltaTime = 0;
        fixedFrame = false;
    }
}

void CameraControllerThirdPerson::ReadInput() {
    if (!CameraEnabled()) return;
    const bool rotate = rotateAlways || (rotateOnLeftButton && Input::GetMouseButton(0)) ||
                        (rotateOnRightButton && Input::GetMouseButton(1)) ||
                        (rotateOnMiddleButton && Input::GetMouseButton(2));
    if (rotate) {
        switch (InputMgr::InputType()) {
            case InputType::Touch:
                x += LookDelta::CurDelta.x * rotationSensitivity;
                y = ClampAngle(y - rotationSensitivity * LookDelta::CurDelta.y, yMinLimit, yMaxLimit);
                // The drag is consumed here; left in place, it would turn the camera again next
                // frame.
                LookDelta::CurDelta = {0, 0};
                break;
            case InputType::Keyboard:
                x += Input::GetAxis("Mouse X") * rotationSensitivity;
                y = ClampAngle(y - Input::GetAxis("Mouse Y") * rotationSensitivity, yMinLimit, yMaxLimit);
                break;
            default:
                break;
        }
    }
    // Zooming works even while no rotate button is held. The clamp also brings the distance taken
    // at creation into range on the first read, and needs minDistance <= maxDistance.
    distanceTarget = std::clamp(distanceTarget + zoomAdd(), minDistance, maxDistance);
}

void CameraControllerThirdPerson::UpdateTransform() {
    UpdateTransform(Time::deltaTime());
}

void CameraControllerThirdPerson::UpdateTransform(float deltaTime) {
    if (!CameraEnabled()) return;
    // The pitch is applied first and the yaw then turns the result about the vertical axis.
    // Swapping the factors would roll the view.
    rotation = math::AngleAxis(x, {0, 1, 0}) * math::AngleAxis(y, {1, 0, 0});
    if (const SceneNode* space = rotationSpace.get()) {
        const Vector3 up = space->Up();
        // Only the change of the up direction since the last update is added, on the left of the
        // turns so far. lastUp must be stored after this, or the same tilt would be added again.
        r = math::FromToRotation(lastUp, up) * r;
        rotation = r * rotation;
        lastUp = up;
    }
    SceneNode& node = Node();
    if (const SceneNode* followed = target.get()) {
        // Closes a share of the gap per update. With zoomSpeed 10 and 0.02 seconds that share is
        // 0.2, so going from 10 towards 4 gives 8.8 first.
        distance += (distanceTarget - distance) * zoomSpeed * deltaTime;
        const Vector3 goal = followed->Position();
        // The share is capped at 1 so that a long frame lands on the goal instead of passing it:
        // followSpeed 10 over 0.25 seconds would otherwise give 2.5.
        smoothPosition =
            smoothFollow ? math::Lerp(smoothPosition, goal, std::clamp(followSpeed * deltaTime, 0.0f, 1.0f))
                         : goal;
        // The offset turns with the camera, so it keeps its place relative to the view and not to
        // the target's own facing.
        const Vector3 centre = smoothPosition + math::Rotate(rotation, offset);
        const Vector3 back = math::Rotate(rotation, {0, 0, -1});
        if (blockingLayers.value != -1) {
            // A zoom closer than the sphere's own radius sweeps nothing rather than backwards.
            const float reach = std::max(0.0f, blockingOriginOffset + distanceTarget - blockingRadius);
            // The sweep starts blockingOriginOffset in front of the centre. The reach is shortened
            // by the radius so that the sphere's far edge stops at the wanted distance: 0 + 10 - 1
            // = 9.
            const RaycastHit hit = Physics::SphereCast(centre - back * blockingOriginOffset, blockingRadius,
                                                       back, reach, blockingLayers);
            if (hit) {
                // The goal is measured from the centre, hence the origin offset is taken off
                // again. A hit at 4 with radius 1, blockedOffset 0.5 and no origin offset gives
                // 4.5.
                blockedDistance = math::SmoothDamp(
                    blockedDistance,
                    hit.distance + blockingRadius * (1 - blockedOffset) - blockingOriginOffset,
                    blockedDistanceV, blockingSmoothTime, std::numeric_limits<float>::infinity(),
                    Time::deltaTime());
            } else {
                blockedDistance = distanceTarget;
            }
            // This can only pull the camera in. The shortened value stays in distance, so once the
            // obstacle is gone the zoom easing above moves the camera back out gradually.
            distance = std::min(distance, blockedDistance);
        }
        position = centre + back * distance;
        node.SetPosition(position);
    }
    // Applied without a target too: the camera then turns on the spot.
    node.SetRotation(rotation);
}

}  // namespace tumble
