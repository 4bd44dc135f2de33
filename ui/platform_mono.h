#pragma once

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class CanvasScaler;
class SceneNode;

// Shows the Android-specific part of a UI and hides the web one, and sets the reference resolution of the
// canvas scalers for the screen's orientation: (720, 1280) when it is narrower than tall, else (1280, 720).
class PlatformMono : public Component {
public:
    Ref<SceneNode> WebGLGO;
    Ref<SceneNode> AndroidGO;
    Ref<CanvasScaler> AndroidCanvasScaler;
    Ref<CanvasScaler> WebCanvasScaler;
    Vector2 portraitSize{800, 600};    // content; nothing reads it
    Vector2 landscapeSize{1000, 500};  // content; nothing reads it

    void PlatformSet();
    void AdjustPanelSize();
    void OnValidate();  // authoring: AdjustPanelSize

protected:
    void OnCreate() override;
};

}  // namespace tumble
