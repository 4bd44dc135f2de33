#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

// A half-line in the world: points origin + direction * distance for distance >= 0. The direction has unit
// length when the runtime makes the ray.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A viewpoint on the world: the node's position and rotation (its scale is ignored), looking along the node's
// forward axis (+z) with its up axis (+y) up on the screen. Nothing is drawn headless; the camera answers
// the projections that game code asks of it, over the whole screen (see Screen).
//
// Screen points are pixels from the bottom left; their z is the distance in front of the camera along its
// forward axis, in world units.
class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units, when orthographic
    float fieldOfView = 60;      // the view's full vertical angle in degrees, when perspective
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // The first enabled camera on an active node tagged "MainCamera", in hierarchy order; null when none.
    static Camera* Main();

    float Aspect() const;  // the screen's width over its height

    // A point in front of the camera comes out with z > 0; one behind it with z < 0 (and x, y mirrored, as
    // the perspective division gives them). A point in the camera's own plane maps to the screen centre.
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    // The inverse of WorldToScreenPoint: z of the screen point is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    // Starts on the near plane under the screen point; perspective rays spread from the camera's position,
    // orthographic ones run along its forward axis.
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    Ray ScreenPointToRay(Vector3 screenPoint) const { return ScreenPointToRay(Vector2(screenPoint)); }

private:
    Vector2 HalfExtentAtUnitDepth() const;  // perspective: the half view size one unit in front
};

}  // namespace tumble
