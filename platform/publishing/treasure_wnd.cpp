/*
 * Offers coins for a rewarded advertisement in a window of which one copy is open at a time. The
 * open button sets waiting_ and hands AdMgr a callback; that callback sets granted_, raises the
 * event and closes the window. If the advertisement ends without it, OnFrame clears waiting_ and
 * the button works again.
 */
#include "platform/publishing/treasure_wnd.h"

#include <fmt/format.h>

#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/log/log.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/detail/window_copy.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace tumble {

TUMBLE_REGISTER(TreasureWnd) {
    t.Base<Component>()
        .Field("rewardCoins", &TreasureWnd::rewardCoins)
        .Field("rewardText", &TreasureWnd::rewardText)
        .Field("openBtn", &TreasureWnd::openBtn)
        .Field("closeBtn", &TreasureWnd::closeBtn)
        .Method("OnOpenClick", &TreasureWnd::OnOpenClick)
        .Method("OnCloseClick", &TreasureWnd::OnCloseClick);
}

Event<int32_t> TreasureWnd::OnTreasureGranted;

namespace {
Ref<TreasureWnd>& Opened() {
    static Ref<TreasureWnd> opened;
    return opened;
}

TUMBLE_STATIC_RESET {
    Opened() = Ref<TreasureWnd>();
    TreasureWnd::OnTreasureGranted.Clear();
}
}  // namespace

void TreasureWnd::Open() {
    if (IsOpen()) return;
    Opened() = Ref<TreasureWnd>(detail::OpenWindow<TreasureWnd>(TemplatePath));
    // Counted only when a window really opened.
    if (IsOpen()) AdMgr::NoteShown(AdKind::Treasure);
}

bool TreasureWnd::IsOpen() {
    TreasureWnd* opened = Opened().get();
    // A window on its way out counts as closed, so Open may already put a new one in its place.
    return opened && !opened->IsBeingDestroyed();
}

void TreasureWnd::OnCreate() {
    if (rewardText) rewardText->text = fmt::format("x{}", rewardCoins);
}

void TreasureWnd::OnFrame() {
    // A missing manager ends the wait too, so the button cannot stay locked.
    if (waiting_ && !(AdMgr::Instance() && AdMgr::Instance()->IsShowingReward())) waiting_ = false;
    if (openBtn) openBtn->interactable = !waiting_ && !granted_;
}

void TreasureWnd::OnDestroyed() {
    // Clears the reference only if it is still this window; a successor opened in the meantime
    // must stay registered.
    if (Opened().get() == this) Opened() = Ref<TreasureWnd>();
}

void TreasureWnd::OnOpenClick() {
    if (waiting_ || granted_ || !IsActiveAndEnabled()) return;
    AdMgr* ads = AdMgr::Instance();
    if (!ads) {
        Log::Warning("The advertising layer is missing: the treasure chest stays closed", this);
        return;
    }
    // Set before ShowReward, so a callback that ran inside that call would still clear it
    // afterwards.
    waiting_ = true;
    Ref<TreasureWnd> self(this);
    // Copied so the callback can grant the coins without the window.
    const int32_t coins = rewardCoins;
    ads->ShowReward([self, coins] {
        // The advertisement was watched: the chest is granted even if its window went meanwhile.
        if (TreasureWnd* wnd = self.get()) {
            if (wnd->granted_) return;
            // Set before the event is raised, so a repeated callback finds it and stops.
            wnd->granted_ = true;
            wnd->waiting_ = false;
        }
        OnTreasureGranted.Invoke(coins);
        // Looked up again, because a handler of the event may have removed the window.
        if (TreasureWnd* wnd = self.get()) detail::CloseWindowCopy(wnd);
    });
}

void TreasureWnd::OnCloseClick() {
    if (!IsActiveAndEnabled()) return;
    detail::CloseWindowCopy(this);
}

}  // namespace tumble
