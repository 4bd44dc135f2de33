#pragma once

#include "flow/screen_actions.h"
#include "platform/content/registration.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "ui/ui_mgr.h"
#include "ui/ui_window_entity.h"

namespace tumble {

// The shared design of the result windows that offer a revive (FailWnd, SnakeDieWnd): four buttons whose
// handlers the window attaches in its creation call, skipping missing ones. W is the window's own class, by
// which it closes itself; retry re-opens the in-game group before the restart only when kRetryOpensGroup.
template <typename W, bool kRetryOpensGroup>
class ReviveResultWnd : public UIWindowEntity {
public:
    Ref<Button> btn_Return;
    Ref<Button> btn_Retry;
    Ref<Button> btn_Revive;
    Ref<Button> btn_Restart;

    // Closes, then switches to the menu.
    void ReturnToMainMenu() {
        UIMgr::CloseWnd<W>();
        ScreenActions::SwitchToMenu();
    }
    // Closes, then restarts the level (re-opening the in-game group first when kRetryOpensGroup).
    void OnBtnRetryClick() {
        UIMgr::CloseWnd<W>();
        ScreenActions::RestartLevel(kRetryOpensGroup);
    }
    // Closes, re-opens the in-game group and restarts the level.
    void OnBtnRestartClick() {
        UIMgr::CloseWnd<W>();
        ScreenActions::RestartLevel(true);
    }
    // Plays a rewarded advertisement; only a completed one closes the window and raises PlayerRevive.
    void OnBtnReviveClick() {
        ScreenActions::ReviveAfterReward([] { UIMgr::CloseWnd<W>(); });
    }

    // The fields and handlers, for W's registration.
    static void Register(TypeBuilder<W>& t) {
        t.template Base<UIWindowEntity>()
            .Field("btn_Return", &W::btn_Return)
            .Field("btn_Retry", &W::btn_Retry)
            .Field("btn_Revive", &W::btn_Revive)
            .Field("btn_Restart", &W::btn_Restart)
            .Method("ReturnToMainMenu", &W::ReturnToMainMenu)
            .Method("OnBtnRetryClick", &W::OnBtnRetryClick)
            .Method("OnBtnRestartClick", &W::OnBtnRestartClick)
            .Method("OnBtnReviveClick", &W::OnBtnReviveClick);
    }

protected:
    void OnCreate() override {
        const Ref<UIWindowEntity> self(this);
        UIWindowEntity::OnCreate();
        if (!self) return;
        using Self = ReviveResultWnd;
        ScreenActions::AttachClick(btn_Return, Delegate<void()>::Bind<&Self::ReturnToMainMenu>(this));
        ScreenActions::AttachClick(btn_Retry, Delegate<void()>::Bind<&Self::OnBtnRetryClick>(this));
        ScreenActions::AttachClick(btn_Revive, Delegate<void()>::Bind<&Self::OnBtnReviveClick>(this));
        ScreenActions::AttachClick(btn_Restart, Delegate<void()>::Bind<&Self::OnBtnRestartClick>(this));
    }
};

}  // namespace tumble
