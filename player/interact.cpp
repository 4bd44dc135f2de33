/*
 * Picks the object the player is looking at and triggers it on request. The physics step does the
 * picking: one pair of sweeps decides whether the view is blocked, another finds the object, and
 * the result is held in currentInteractable. Button and key presses only act on that stored choice
 * and never search themselves, so they use what the latest check found.
 */
#include "player/interact.h"

#include <string>

#include "audio/audio_mgr.h"
#include "flow/controller_wnd.h"
#include "input/input_mgr.h"
#include "input/interact_btn.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/registration.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics3d/physics.h"
#include "platform/render/camera.h"
#include "platform/text/text_form.h"
#include "player/content_checks.h"
#include "player/interactable.h"
#include "ui/ui_mgr.h"

namespace tumble {

TUMBLE_REGISTER(Interact) {
    t.Base<Component>()
        .Field("cameraRoot", &Interact::cameraRoot)
        .Field("interactDistance", &Interact::interactDistance, player_checks::NonNegative,
               "expected a distance of 0 or more")
        .Field("interactRadius", &Interact::interactRadius, player_checks::NonNegative,
               "expected a radius of 0 or more")
        .Field("interactLayer", &Interact::interactLayer)
        .Field("blockingLayer", &Interact::blockingLayer)
        .Field("interactAudio", &Interact::interactAudio)
        .Method("OnInteractBtnPressed", &Interact::OnInteractBtnPressed)
        .Method("CheckInteractable", &Interact::CheckInteractable);
}

void Interact::OnStart() {
    Component::OnStart();
    // Replaces a cameraRoot set in the content; without a main camera the content's value stays.
    if (Camera* main = Camera::Main()) cameraRoot = &main->Node();
}

void Interact::OnEnable() {
    Component::OnEnable();
    Subscribe(InteractBtn::OnInteractBtnPressed,
              Delegate<void()>::Bind<&Interact::OnInteractBtnPressed>(this));
}

// The delegate must be bound to the same method and object as in OnEnable for the subscription to
// be found.
void Interact::OnDisable() {
    Unsubscribe(InteractBtn::OnInteractBtnPressed,
                Delegate<void()>::Bind<&Interact::OnInteractBtnPressed>(this));
    Component::OnDisable();
}

void Interact::OnFrame() {
    Component::OnFrame();
    if (InputMgr::InputType() == InputType::Keyboard && Input::GetKeyDown(KeyCode::E)) OnInteractBtnPressed();
}

void Interact::OnPhysicsStep() {
    Component::OnPhysicsStep();
    CheckInteractable();
}

void Interact::OnInteractBtnPressed() {
    Interactable* current = currentInteractable.get();
    if (!current) return;
    // Interacting runs listeners that may destroy this component, so its members are touched
    // afterwards only if the reference still holds.
    const Ref<Interact> self(this);
    current->Interact();
    if (!self) return;
    if (AudioClip* clip = interactAudio.get())
        if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayFxByAudioClip(clip);
}

// Both sweeps share origin, radius and length, so their distances can be compared. A blocker at 2
// hides an object at 3.
bool Interact::IsBlockedByLayer(Vector3 origin, Vector3 direction) {
    if (blockingLayer.value == 0) return false;
    const RaycastHit blocking =
        Physics::SphereCast(origin, interactRadius, direction, interactDistance, blockingLayer);
    if (!blocking) return false;
    const RaycastHit found =
        Physics::SphereCast(origin, interactRadius, direction, interactDistance, interactLayer);
    // With nothing to interact with, a blocker alone counts as blocking, which makes the caller
    // drop the current object.
    if (!found) return true;
    Log::Compose(LogLevel::Info, nullptr, "IsBlockedByLayer: ", blocking.distance, blocking.Node()->Name(), " < ",
                 found.distance, found.Node()->Name());
    // The comparison must be strict: blockingLayer covers everything by default, so the object
    // itself can be the hit in both sweeps, and equal distances must not block it.
    return blocking.distance < found.distance;
}

// An object that was destroyed meanwhile reads as null, so only the reference is reset.
void Interact::ClearCurrent() {
    if (Interactable* current = currentInteractable.get()) current->Highlight(false);
    currentInteractable = {};
}

void Interact::ShowPrompt(bool visible, const char* text) {
    ControllerWnd* wnd = UIMgr::GetWindow<ControllerWnd>();
    if (wnd && wnd->Visible()) wnd->SetInteractionVisible(visible, text);
}

void Interact::CheckInteractable() {
    const SceneNode* view = cameraRoot.get();
    if (!view) return;
    const Vector3 origin = view->Position();
    const Vector3 direction = view->Forward();
    if (IsBlockedByLayer(origin, direction)) {
        ClearCurrent();
        ShowPrompt(false, kPromptHidden);
        return;
    }
    const RaycastHit hit =
        Physics::SphereCast(origin, interactRadius, direction, interactDistance, interactLayer);
    if (hit) {
        Interactable* found = hit.Node()->GetComponent<Interactable>();
        // Looking on at the same object ends here, so highlight and prompt are not set again at
        // every step.
        if (!found || found == currentInteractable.get()) return;
        // The old object loses its highlight before the new one is stored, because ClearCurrent
        // works on whatever is current.
        ClearCurrent();
        currentInteractable = found;
        found->Highlight(true);
        ShowPrompt(true, kPromptShown);
        return;
    }
    // The step that loses the object only takes the highlight off; the next one finds no current
    // object and reaches the call below that hides the prompt.
    if (currentInteractable) {
        ClearCurrent();
        return;
    }
    ShowPrompt(false, kPromptHidden);
}

}  // namespace tumble
