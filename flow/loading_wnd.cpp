/*
 * Shows load progress and signals ScenarioMgr by raising its flags from the window's show and hide
 * steps. The window only ever sets those flags and does no loading itself. Without a manager the
 * signals are dropped.
 */
#include "flow/loading_wnd.h"

#include <cmath>
#include <string>

#include "flow/scenario_mgr.h"
#include "foundation/event_mgr.h"
#include "platform/content/registration.h"
#include "platform/ui/text.h"

namespace tumble {

TUMBLE_REGISTER(LoadingWnd) {
    t.Base<UIWindowEntity>().Field("progressBar", &LoadingWnd::progressBar);
}

namespace {
void SetManagerFlag(bool ScenarioMgr::*flag) {
    if (ScenarioMgr* mgr = ScenarioMgr::Instance()) mgr->*flag = true;
}
}  // namespace

void LoadingWnd::Refresh(float progress) {
    Text* text = progressBar.get();
    // Written as a negated comparison so that NaN is refused as well as values above 1.
    if (!text || !(progress <= 1.0f)) return;
    // 0.5 gives 50 and 0.975 gives 97, while 0.98 jumps straight to 100.
    const int32_t percent = progress >= 0.98f ? 100 : static_cast<int32_t>(progress * 100.0f);
    text->text = std::to_string(percent) + "%";
}

void LoadingWnd::OnStart() {
    if (Text* text = progressBar.get()) text->text = "0%";
}

void LoadingWnd::OnShow() {
    const Ref<LoadingWnd> self(this);
    UIWindowEntity::OnShow();
    if (self) SetManagerFlag(&ScenarioMgr::StartLoadTargetScene);
}

void LoadingWnd::OnOpenFinish() {
    UIWindowEntity::OnOpenFinish();
    SetManagerFlag(&ScenarioMgr::StartLoadTargetScene);
}

void LoadingWnd::OnHide() {
    OnHideAnimation();
    // The flag is set before the event, so GameStart handlers already find it raised.
    SetManagerFlag(&ScenarioMgr::StartUnLoadLoadingScene);
    EventMgr::CallEvent(EventId::GameStart);
}

void LoadingWnd::OnHideFinish() {
    UIWindowEntity::OnHideFinish();
    SetManagerFlag(&ScenarioMgr::StartUnLoadLoadingScene);
}

}  // namespace tumble
