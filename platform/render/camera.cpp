/*
 * Picks the main camera and converts between screen pixels and world points. Both directions pass
 * through the camera's local space and a -1..1 square over the screen, dividing by the view's half
 * extent one way and multiplying by it the other. ScreenPointToRay takes its origin from
 * ScreenToWorldPoint. The screen size is read at every call, so results follow a resize.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/ui/screen.h"

namespace tumble {

// Nothing is cached: each call searches the cameras again and stops at the first match.
Camera* Camera::Main() {
    Camera* found = nullptr;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (camera->Enabled() && camera->Node().CompareTag("MainCamera")) {
            found = camera;
            break;
        }
    }
    return found;
}

float Camera::Aspect() const {
    // Cast first, because an integer division of 1080 by 1920 would give 0.
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vector2 Camera::HalfExtentAtUnitDepth() const {
    // Half of the full vertical angle: 60 degrees gives tan(30°), about 0.577, and with an aspect
    // of 2 a half width of about 1.155.
    float halfHeight = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    return {halfHeight * Aspect(), halfHeight};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const SceneNode& node = Node();
    // Moves the point into camera space by undoing position, then rotation.
    Vector3 local = glm::inverse(node.Rotation()) * (worldPoint - node.Position());
    Vector2 normalized{0, 0};  // -1..1 across the screen
    if (orthographic) {
        // With a size of 5 and an aspect of 2, a local x of 5 gives 0.5, which lands three
        // quarters across the screen.
        normalized = Vector2(local.x / (orthographicSize * Aspect()), local.y / orthographicSize);
    } else if (std::abs(local.z) > 1e-6f) {
        // The view widens in proportion to depth, hence the extent times z; the test above keeps z
        // near 0 out of the division.
        Vector2 half = HalfExtentAtUnitDepth();
        normalized = Vector2(local.x / (half.x * local.z), local.y / (half.y * local.z));
    }
    auto width = static_cast<float>(Screen::Width());
    auto height = static_cast<float>(Screen::Height());
    return {(normalized.x + 1) * 0.5f * width, (normalized.y + 1) * 0.5f * height, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    const SceneNode& node = Node();
    // Maps pixel 0 to -1 and the full width to 1, so pixel 960 of 1920 gives 0.
    Vector2 normalized(2 * screenPoint.x / static_cast<float>(Screen::Width()) - 1,
                       2 * screenPoint.y / static_cast<float>(Screen::Height()) - 1);
    float depth = screenPoint.z;
    Vector3 local;
    if (orthographic) {
        local = Vector3(normalized.x * orthographicSize * Aspect(), normalized.y * orthographicSize, depth);
    } else {
        Vector2 half = HalfExtentAtUnitDepth();
        // At depth 0 every pixel collapses to the camera's own position.
        local = Vector3(normalized.x * half.x * depth, normalized.y * half.y * depth, depth);
    }
    return node.Position() + node.Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    const SceneNode& node = Node();
    Ray ray;
    ray.origin = ScreenToWorldPoint(Vector3(screenPoint, nearClipPlane));
    if (orthographic) {
        ray.direction = math::Normalized(node.Rotation() * Vector3(0, 0, 1));
    } else {
        Vector2 normalized(2 * screenPoint.x / static_cast<float>(Screen::Width()) - 1,
                           2 * screenPoint.y / static_cast<float>(Screen::Height()) - 1);
        // Aims at the pixel's point on the plane one unit ahead. The origin lies on the same line
        // from the camera, so the ray extended backwards passes through its position.
        Vector2 half = HalfExtentAtUnitDepth();
        ray.direction =
            math::Normalized(node.Rotation() * Vector3(normalized.x * half.x, normalized.y * half.y, 1));
    }
    return ray;
}

TUMBLE_REGISTER(Ray) {
    t.Field("origin", &Ray::origin).Field("direction", &Ray::direction);
}

TUMBLE_REGISTER(Camera) {
    t.Base<Component>()
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
}

}  // namespace tumble
