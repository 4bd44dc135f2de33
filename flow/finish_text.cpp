/*
 * Turns the distance between this node and the player into a label and places that label over the
 * node's screen position. The start step picks the camera and the edge margin that the frame step
 * then uses. The text is updated even without a camera; only the placement is skipped then.
 */
#include "flow/finish_text.h"

#include <glm/geometric.hpp>

#include "platform/content/registration.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_node.h"
#include "platform/text/text_form.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tumble {

TUMBLE_REGISTER(FinishText) {
    t.Base<Component>()
        .Field("uiText", &FinishText::uiText)
        .Field("player", &FinishText::player)
        .Field("mainCamera", &FinishText::mainCamera)
        .Field("edgeBuffer", &FinishText::edgeBuffer);
}

namespace {
// The lower bound wins when the bounds cross (a text wider than half the screen).
float ClampToEdges(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}
}  // namespace

void FinishText::OnStart() {
    mainCamera = Camera::Main();
    // A label 200 wide gives a margin of 50, so on a screen 1920 wide its x stays within 50 and
    // 1870.
    if (Text* text = uiText.get())
        if (UIRect* rect = text->GetRect()) edgeBuffer = rect->Rect().width * 0.25f;
}

void FinishText::OnFrame() {
    Text* text = uiText.get();
    SceneNode* target = player.get();
    if (!text || !target) return;
    const Vector3 finish = Node().Position();
    const double distance = glm::distance(finish, target->Position());
    // A distance is never negative, so the initial -1 forces a build on the first pass.
    if (distance != shownDistance_ || shown_.empty()) {
        shownDistance_ = distance;
        shown_.assign("距离终点: ");
        AppendFixed(shown_, distance, 2);
        shown_ += "米";
    }
    // Comparing with the label itself also puts the text back if something else changed it.
    if (text->text != shown_) text->text = shown_;  // keeps the text's own room
    Camera* camera = mainCamera.get();
    UIRect* rect = text->GetRect();
    if (!camera || !rect) return;
    const Vector3 screen = camera->WorldToScreenPoint(finish);
    rect->SetPosition({ClampToEdges(screen.x, edgeBuffer, static_cast<float>(Screen::Width()) - edgeBuffer),
                       ClampToEdges(screen.y, edgeBuffer, static_cast<float>(Screen::Height()) - edgeBuffer),
                       screen.z});
}

}  // namespace tumble
