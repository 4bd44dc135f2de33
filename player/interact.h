#pragma once

#include "platform/content/project_settings.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class AudioClip;
class Interactable;
class SceneNode;

// Sits with the player's camera. Every physics step it sweeps a sphere along the camera's view, keeps the
// first Interactable in reach highlighted as the current one and shows or hides the controller screen's
// prompt; the on-screen interact button (and, with the keyboard, the key E) interacts with it.
class Interact : public Component {
public:
    static constexpr const char* kPromptShown = "按 E 操作开关";
    static constexpr const char* kPromptHidden = "按 E 交互";

    Ref<Interactable> currentInteractable;
    Ref<SceneNode> cameraRoot;  // the main camera's node, taken before the first frame
    float interactDistance = 5;
    float interactRadius = 0.5f;
    LayerMask interactLayer{0};
    LayerMask blockingLayer = LayerMask::Everything();
    Ref<AudioClip> interactAudio;

    // The interact button's listener: interacts with the current interactable, then plays interactAudio.
    void OnInteractBtnPressed();
    void CheckInteractable();
    // Whether something on blockingLayer is strictly nearer along the sweep than what interactLayer finds.
    bool IsBlockedByLayer(Vector3 origin, Vector3 direction);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    void ClearCurrent();
    static void ShowPrompt(bool visible, const char* text);
};

}  // namespace tumble
