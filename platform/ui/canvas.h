#pragma once

#include <cstdint>

#include "platform/content/registration_fwd.h"
#include "platform/core/enum_traits.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class Camera;
class SceneNode;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
TUMBLE_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

// The surface UI elements below it are drawn on. A root canvas (no canvas above it) in screen space sets
// the UIRect of its node from the screen:
//   screen overlay: centred on the screen, scaled by the scale factor, screen size / scale factor in canvas
//     units, so UI world positions are screen pixels;
//   screen camera with a camera: the same rectangle in front of the camera at planeDistance, filling its view
//     (placed when read, see UIRect); without a camera it behaves as a screen overlay;
//   world space: placed like any node, by its own UIRect.
// A canvas below another one lays out like any UI element and shares its root's scale factor; with
// overrideSorting it sorts by its own sortingOrder instead of its parent's.
//
// Sorting (what is on top, for drawing and pointer hits): screen-overlay canvases above the others; then the
// higher sortingOrder of the sorting canvas (the nearest canvas that is a root or overrides sorting); then
// hierarchy order, later nodes on top. A disabled canvas hides everything it encloses.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    bool overrideSorting = false;
    int32_t sortingOrder = 0;
    Ref<Camera> worldCamera;    // the camera of a screen-camera or world-space canvas
    float planeDistance = 100;  // screen camera: the distance of the canvas in front of the camera

    // Screen pixels per canvas unit: the root canvas's; a CanvasScaler enabled on the root's node sets it.
    float ScaleFactor() const;
    // Sets the root's own factor (used while no CanvasScaler is enabled); must be positive, else logged.
    void SetScaleFactor(float factor);

    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;  // this canvas when it is a root
    // The canvas whose sortingOrder this one draws with: itself when it is a root or overrides sorting.
    const Canvas& SortingCanvas() const;
    int32_t EffectiveSortingOrder() const { return SortingCanvas().sortingOrder; }
    // Whether the root canvas draws over the screen without a camera (overlay, or screen camera without one).
    bool IsOverlay() const;
    // The camera pointer positions go through to reach this canvas: null for an overlay; the world camera
    // otherwise, or for world space without one the main camera.
    Camera* EventCamera() const;

    // The nearest enclosing canvas: on the node or its nearest ancestor that has one, enabled or not.
    static Canvas* Of(const SceneNode& node);
    // Whether this canvas and every canvas above it are enabled, on an active node: the UI is drawn.
    bool IsShown() const;

protected:
    // Makes sure the node has a UIRect and that the engine dispatches pointer events.
    void OnCreate() override;

private:
    TUMBLE_REGISTERED(Canvas);
    float scaleFactor_ = 1;
};

}  // namespace tumble
