/*
 * Orbits the main camera around the player's pivot. OnCreate finds the nodes and measures the
 * starting distance; each frame then handles touches before the mouse. Both feed Rotate, which
 * turns the pivot, and the mouse step ends by placing the camera at the current distance from it.
 */
#include "input/dual_touch_controller.h"

#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/input/mouse.h"
#include "platform/input/touchscreen.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/ui/screen.h"

namespace tumble {

TUMBLE_REGISTER(DualTouchController) {
    t.Base<Component>()
        .Field("cameraRotateSpeed", &DualTouchController::cameraRotateSpeed)
        .Field("cameraZoomSpeed", &DualTouchController::cameraZoomSpeed)
        .Field("cameraPitchRange", &DualTouchController::cameraPitchRange);
}

void DualTouchController::OnCreate() {
    Component::OnCreate();
    mainCamera = Camera::Main();
    playerTransform = Engine::Current().FindWithTag("Player");
    cameraPivot = playerTransform ? playerTransform->Find("CameraPivot") : nullptr;
    if (!cameraPivot || !mainCamera) {
        Log::Warning(
            "DualTouchController: needs a main camera and a node tagged \"Player\" with a child "
            "\"CameraPivot\"",
            this);
        return;
    }
    // Not clamped here: a camera placed 14 away is pulled in to 10 by the first HandleMouse that
    // finds a mouse, even without scrolling.
    currentCameraDistance = math::Distance(cameraPivot->Position(), mainCamera->Node().Position());
}

void DualTouchController::OnFrame() {
    Component::OnFrame();
    if (!cameraPivot || !mainCamera) return;
    HandleTouches();
    HandleMouse();
}

void DualTouchController::HandleTouches() {
    Touchscreen* screen = Touchscreen::current();
    if (!screen) return;
    const auto& touches = screen->touches();
    if (rightTouch != 0) {
        // Careful: a touch is tracked by its id; one that is gone without our seeing it end (the component
        // was disabled meanwhile, or it was cancelled) is let go too, or no touch could ever be tracked
        // again.
        const Touch* tracked = nullptr;
        for (const Touch& touch : touches)
            if (touch.touchId == rightTouch) tracked = &touch;
        // Letting go before the loop below lets a finger that begins in this same frame take over.
        // A finger already resting on the screen is not picked up, since only the Began phase
        // starts tracking.
        if (!tracked || tracked->phase == TouchPhase::Ended) rightTouch = 0;
    }
    float half = static_cast<float>(Screen::Width()) * 0.5f;
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Ended) continue;
        // At a width of 1920, x must be above 960. A tracked finger that strays to the left half
        // stops rotating but stays tracked, so it resumes on its return.
        if (touch.position.x <= half) continue;
        if (rightTouch == 0) {
            if (touch.phase == TouchPhase::Began) {
                rightTouch = touch.touchId;
                rightTouchOrigin = touch.position;
            }
            continue;
        }
        if (touch.touchId == rightTouch && touch.phase == TouchPhase::Moved)
            Rotate(touch.deltaPosition * cameraRotateSpeed);
    }
}

void DualTouchController::HandleMouse() {
    Mouse* mouse = Mouse::current();
    if (!mouse) return;
    if (mouse->rightButton().isPressed()) Rotate(mouse->delta().ReadValue() * cameraRotateSpeed);
    // Scrolling up moves closer: from 5, a scroll of 1 at speed 0.5 gives 4.5.
    currentCameraDistance = math::Clamp(currentCameraDistance - mouse->scroll().y() * cameraZoomSpeed,
                                        kMinDistance, kMaxDistance);
    SceneNode& camera = mainCamera->Node();
    // Backing off along the camera's own view direction keeps the pivot in the centre of the view.
    // This runs with or without scrolling, so it overrides other placement of the camera.
    camera.SetPosition(cameraPivot->Position() - camera.Forward() * currentCameraDistance);
}

void DualTouchController::Rotate(Vector2 delta) {
    SceneNode* pivot = cameraPivot.get();
    if (!pivot) return;
    pivot->Rotate(Vector3(0, 1, 0), delta.x, Space::World);
    Vector3 euler = pivot->LocalEulerAngles();
    // Euler angles can read 350 for a pitch of -10, which would clamp to the upper limit, so the
    // angle is made signed first. With delta.y 5 the result is then -15.
    float pitch =
        math::Clamp(math::SignedAngle180(euler.x) - delta.y, cameraPitchRange.x, cameraPitchRange.y);
    pivot->SetLocalEulerAngles({pitch, euler.y, 0});
}

}  // namespace tumble
