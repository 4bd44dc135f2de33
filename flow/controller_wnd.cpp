/*
 * Drives the interaction prompt: one call switches the button, the panel, the crosshair tint and
 * the label together. Initialisation ends in that same call, so the window starts in the hidden
 * state whatever its loaded fields say. Base steps and panel activation can end the window's life,
 * so a Ref to itself is checked before members are used again.
 */
#include "flow/controller_wnd.h"

#include "input/interact_btn.h"
#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tumble {

TUMBLE_REGISTER(ControllerWnd) {
    t.Base<UIWindowEntity>()
        .Field("interactionPanel", &ControllerWnd::interactionPanel)
        .Field("interactButton", &ControllerWnd::interactButton)
        .Field("interactText", &ControllerWnd::interactText)
        .Field("crosshair", &ControllerWnd::crosshair)
        .Field("normalColor", &ControllerWnd::normalColor)
        .Field("interactableColor", &ControllerWnd::interactableColor)
        .Field("crosshairSize", &ControllerWnd::crosshairSize)
        .Field("isInteractable", &ControllerWnd::isInteractable);
}

void ControllerWnd::OnInit() {
    const Ref<ControllerWnd> self(this);
    UIWindowEntity::OnInit();
    if (!self) return;
    if (Image* image = crosshair.get()) {
        if (UIRect* rect = image->GetRect()) rect->SetSizeDelta({crosshairSize, crosshairSize});
        image->color = normalColor;
    }
    SetInteractionVisible(false, "按 E 交互");
}

// The flag and the button change before the panel does, so hooks run by the panel already see the
// new state. The tint and the label follow only if the window survived.
void ControllerWnd::SetInteractionVisible(bool visible, std::string text) {
    isInteractable = visible;
    if (InteractBtn* button = interactButton.get()) button->SetVisible(visible);
    if (SceneNode* panel = interactionPanel.get()) {
        // The panel's own hooks run here and may destroy this window at once.
        const Ref<ControllerWnd> self(this);
        panel->SetActive(visible);
        if (!self) return;
    }
    if (Image* image = crosshair.get()) image->color = visible ? interactableColor : normalColor;
    if (Text* label = interactText.get()) label->text = std::move(text);
}

}  // namespace tumble
