/*
 * Registers the win screen and makes the treasure check when it is shown.
 */
#include "flow/win_wnd.h"

#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/treasure_wnd.h"

namespace tumble {

TUMBLE_REGISTER(WinWnd) {
    WinWnd::Register(t);
}

void WinWnd::OnShow() {
    // Lets the code below notice that the base call destroyed this window.
    const Ref<WinWnd> self(this);
    UIWindowEntity::OnShow();
    if (!self) return;
    const AdMgr* ads = AdMgr::Instance();
    if (ads && ads->platform == AdPlatform::VivoApk && ads->CanShowTreasure()) TreasureWnd::Open();
}

}  // namespace tumble
