#pragma once

#include <string>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "ui/ui_window_entity.h"

namespace tumble {

class Image;
class InteractBtn;
class SceneNode;
class Text;

// The in-game overlay of the interaction prompt and the crosshair. The player's interaction check shows the
// prompt while something interactable is targeted; every part it touches may be missing and is skipped.
class ControllerWnd : public UIWindowEntity {
public:
    Ref<SceneNode> interactionPanel;
    Ref<InteractBtn> interactButton;
    Ref<Text> interactText;
    Ref<Image> crosshair;
    Color normalColor{1, 1, 1, 1};
    Color interactableColor{0, 1, 0, 1};
    float crosshairSize = 20;
    bool isInteractable = false;  // run-time state: the prompt is shown

    // Sizes and tints the crosshair, then hides the prompt with its idle text.
    void OnInit() override;
    // The prompt, the interact button, the crosshair's tint and the prompt's text follow `visible`.
    void SetInteractionVisible(bool visible, std::string text);
};

}  // namespace tumble
