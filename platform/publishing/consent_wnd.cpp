/*
 * Handles the two answers to the consent prompt; once accepted_ is set, or while the window is
 * inactive, both buttons do nothing.
 */
#include "platform/publishing/consent_wnd.h"

#include "platform/content/registration.h"
#include "platform/log/log.h"
#include "platform/publishing/detail/window_copy.h"
#include "platform/scene/scene_node.h"

namespace tumble {

TUMBLE_REGISTER(ConsentWnd) {
    t.Base<Component>()
        .Field("reminder", &ConsentWnd::reminder)
        .Method("OnAgreeClick", &ConsentWnd::OnAgreeClick)
        .Method("OnDeclineClick", &ConsentWnd::OnDeclineClick);
}

void ConsentWnd::OnAgreeClick() {
    if (accepted_ || !IsActiveAndEnabled()) return;
    accepted_ = true;
    detail::CloseWindowCopy(this);
    // Called last, with accepted_ set and the window closed, so a callback that leads back here
    // returns at the first check. The local copy keeps the delegate alive if the callback replaces
    // onAccepted.
    if (Delegate<void()> accepted = onAccepted) accepted();
}

void ConsentWnd::OnDeclineClick() {
    if (accepted_ || !IsActiveAndEnabled()) return;
    // Nothing is stored or reported without consent: the next start asks again.
    ++declines_;
    Log::Info("The privacy policy was declined; the game waits for consent");
    if (reminder) reminder->SetActive(true);
}

}  // namespace tumble
