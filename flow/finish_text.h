#pragma once

#include <string>

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Camera;
class SceneNode;
class Text;

// Sits at a level's finish point: every frame it writes the player's distance to it into `uiText` and
// keeps that text over the finish point on screen, pinned `edgeBuffer` pixels inside the screen's edges
// when the point is off screen. Without `uiText` or `player` it does nothing.
class FinishText : public Component {
public:
    Ref<Text> uiText;
    Ref<SceneNode> player;
    Ref<Camera> mainCamera;  // the scene's main camera, taken at the first frame
    float edgeBuffer = 0;    // a quarter of uiText's width, taken at the first frame

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    // The text is rebuilt into this kept string only when the distance changes, so a steady frame
    // allocates nothing.
    std::string shown_;
    double shownDistance_ = -1;
};

}  // namespace tumble
