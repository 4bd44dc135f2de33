/*
 * Runs a one-time interaction: listeners first, then the animation, the node's destruction, the
 * coin reward and the sound. Listeners run arbitrary code, so the object's survival is checked
 * after each round of them.
 */
#include "player/interactable.h"

#include "audio/audio_mgr.h"
#include "economy/currency_mgr.h"
#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace tumble {

// The event is static and outlives any scene object, so its listeners are dropped at a static
// reset.
TUMBLE_STATIC_RESET {
    Interactable::OnAnyInteracted.Clear();
}

TUMBLE_REGISTER(Interactable) {
    t.Base<Highlightable>()
        .Field("onInteract", &Interactable::onInteract)
        .Field("onInteractOff", &Interactable::onInteractOff)
        .Method("Interact", &Interactable::Interact);
}

void Interactable::Interact() {
    // Refuses a second press while destruction is pending, which would otherwise pay the reward
    // twice.
    if (Node().IsBeingDestroyed()) return;
    const Ref<Interactable> self(this);
    Log::Info("Interact");
    onInteract.Invoke();
    // The reference is tested first, because Node() may be called only while this component still
    // exists.
    if (!self || Node().IsBeingDestroyed()) return;
    OnAnyInteracted.Invoke(*this);
    if (!self || Node().IsBeingDestroyed()) return;
    if (Animator* animator = anim.get()) animator->Play("Interact");
    const Vector3 at = Node().Position();
    // Destroyed first: the payment's listeners may act on the scene, but the reward is paid exactly once.
    Destroy(&Node());
    CurrencyMgr::AddResourceWithEffect(CurrencyType::Coin, kCoinReward, at, {});
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayFx("Interact");
}

}  // namespace tumble
