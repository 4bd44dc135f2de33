/*
 * Shows the time left as whole seconds and hands button taps to AdMgr, passing itself so that the
 * manager can tell which window was tapped.
 */
#include "platform/publishing/ad_wnd.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/content/registration.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace tumble {

TUMBLE_REGISTER(AdWnd) {
    t.Base<Component>()
        .Field("countdownText", &AdWnd::countdownText)
        .Field("closeBtn", &AdWnd::closeBtn)
        .Method("OnCloseClick", &AdWnd::OnCloseClick)
        .Method("OnBodyClick", &AdWnd::OnBodyClick);
}

// Rounds up, so 0.2 seconds left still shows 1 and 0 appears only when the time is over; a
// negative rest shows 0.
void AdWnd::ShowSecondsLeft(float seconds) {
    if (countdownText)
        countdownText->text = fmt::format("{}", static_cast<int>(std::ceil(std::max(seconds, 0.0f))));
}

void AdWnd::OnCloseClick() {
    if (AdMgr* ads = AdMgr::Instance(); ads && IsActiveAndEnabled()) ads->CloseReward(this);
}

void AdWnd::OnBodyClick() {
    if (AdMgr* ads = AdMgr::Instance(); ads && IsActiveAndEnabled()) ads->ClickReward(this);
}

}  // namespace tumble
