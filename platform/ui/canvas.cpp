/*
 * Resolves what a canvas takes from the canvases above it. Scale factor, overlay state and event
 * camera come from the root, the sorting order from the nearest canvas that overrides it, and
 * visibility from the whole chain. Each query walks the parents again, so moving a node or
 * changing a canvas needs no invalidation.
 */
#include "platform/ui/canvas.h"

#include <fmt/format.h>

#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_rect.h"

namespace tumble {

Canvas* Canvas::Of(const SceneNode& node) {
    return node.GetComponentInParent<Canvas>();
}

namespace {
// The nearest canvas strictly above a canvas's node.
Canvas* CanvasAbove(const Canvas& canvas) {
    // Starts at the parent because Of also looks at the node it is given; starting at the canvas's
    // own node would find the same canvas again and RootCanvas would never end.
    SceneNode* parent = canvas.Node().Parent();
    return parent ? Canvas::Of(*parent) : nullptr;
}
}  // namespace

bool Canvas::IsRootCanvas() const {
    return CanvasAbove(*this) == nullptr;
}

Canvas* Canvas::RootCanvas() const {
    auto* canvas = const_cast<Canvas*>(this);
    while (Canvas* above = CanvasAbove(*canvas))
        canvas = above;
    return canvas;
}

const Canvas& Canvas::SortingCanvas() const {
    const Canvas* canvas = this;
    // A child with order 9 under a root with order 5 sorts with 5; once the child sets
    // overrideSorting it sorts with 9. A root ends the walk whatever its flag says.
    while (!canvas->overrideSorting) {
        Canvas* above = CanvasAbove(*canvas);
        if (!above) break;
        canvas = above;
    }
    return *canvas;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    // The scaler is looked up on the root's node only, so one on a nested canvas's node has no
    // effect here.
    if (auto* scaler = root->Node().GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        return scaler->ComputeScaleFactor();
    return root->scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated test so that NaN is rejected too; factor <= 0 would let it through.
    if (!(factor > 0)) {
        Log::Error(fmt::format("A canvas scale factor must be positive; {} keeps {} instead of {}",
                               Node().Name(), scaleFactor_, factor),
                   this);
        return;
    }
    scaleFactor_ = factor;
}

bool Canvas::IsOverlay() const {
    const Canvas* root = RootCanvas();
    return root->renderMode == RenderMode::ScreenSpaceOverlay ||
           (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera);
}

Camera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    // A screen-camera canvas without a camera counts as an overlay and leaves here, so only world
    // space can reach the main-camera fallback below.
    if (IsOverlay()) return nullptr;
    if (Camera* camera = root->worldCamera.get()) return camera;
    return Camera::Main();  // a world-space canvas without a camera of its own
}

bool Canvas::IsShown() const {
    for (const Canvas* canvas = this; canvas; canvas = CanvasAbove(*canvas))
        if (!canvas->IsActiveAndEnabled()) return false;
    return true;
}

void Canvas::OnCreate() {
    Component::OnCreate();
    if (!GetComponent<UIRect>()) Node().AddComponent<UIRect>();
    // The result is unused: asking for the module is what makes the engine create it.
    Engine::Current().Module<EventSystem>();
}

TUMBLE_REGISTER(Canvas) {
    t.Base<Component>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("scaleFactor", &Canvas::scaleFactor_);
}

}  // namespace tumble
