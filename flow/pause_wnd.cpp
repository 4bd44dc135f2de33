/*
 * Freezes game time while the pause screen is shown and releases it on hide.
 */
#include "flow/pause_wnd.h"

#include "platform/engine/time.h"
#include "platform/publishing/ad_mgr.h"

namespace tumble {

TUMBLE_REGISTER(PauseWnd) {
    PauseWnd::Register(t);
}

void PauseWnd::OnShow() {
    // The base call can destroy this window; returning then leaves the time scale untouched.
    const Ref<PauseWnd> self(this);
    UIWindowEntity::OnShow();
    if (!self) return;
    Time::SetTimeScale(0);
    if (AdMgr* ads = AdMgr::Instance()) {
        ads->ShowNative(NativeAdKind::Pause, false);
        ads->CurrentSdk().ShowBanner();
    }
}

void PauseWnd::OnHide() {
    UIWindowEntity::OnHide();
    Time::SetTimeScale(1);
}

}  // namespace tumble
