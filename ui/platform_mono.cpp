/*
 * Settles a UI's platform variant and scaling once, at creation: first which node is active, then
 * the reference resolution of both scalers. References left empty are skipped. OnValidate repeats
 * only the scaling, so it leaves the nodes' active state alone.
 */
#include "ui/platform_mono.h"

#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/screen.h"

namespace tumble {

TUMBLE_REGISTER(PlatformMono) {
    t.Base<Component>()
        .Field("WebGLGO", &PlatformMono::WebGLGO)
        .Field("AndroidGO", &PlatformMono::AndroidGO)
        .Field("AndroidCanvasScaler", &PlatformMono::AndroidCanvasScaler)
        .Field("WebCanvasScaler", &PlatformMono::WebCanvasScaler)
        .Field("portraitSize", &PlatformMono::portraitSize)
        .Field("landscapeSize", &PlatformMono::landscapeSize)
        .Method("PlatformSet", &PlatformMono::PlatformSet)
        .Method("AdjustPanelSize", &PlatformMono::AdjustPanelSize);
}

void PlatformMono::OnCreate() {
    Component::OnCreate();
    PlatformSet();
    AdjustPanelSize();
}

void PlatformMono::OnValidate() {
    AdjustPanelSize();
}

void PlatformMono::PlatformSet() {
    if (SceneNode* web = WebGLGO.get()) web->SetActive(false);
    if (SceneNode* android = AndroidGO.get()) android->SetActive(true);
}

// Reads the screen size at the moment of the call, so a later change of orientation takes effect
// only when this runs again.
void PlatformMono::AdjustPanelSize() {
    // A square screen counts as landscape: 1000 x 1000 gives {1280, 720}.
    const Vector2 resolution = Screen::Width() < Screen::Height() ? Vector2{720, 1280} : Vector2{1280, 720};
    if (CanvasScaler* web = WebCanvasScaler.get()) web->referenceResolution = resolution;
    if (CanvasScaler* android = AndroidCanvasScaler.get()) android->referenceResolution = resolution;
}

}  // namespace tumble
