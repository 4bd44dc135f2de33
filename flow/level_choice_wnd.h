#pragma once

#include "flow/screen_actions.h"
#include "platform/content/registration.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "ui/ui_mgr.h"
#include "ui/ui_window_entity.h"

namespace tumble {

// The shared design of the in-level windows that offer the menu, a restart or going on (PauseWnd, WinWnd):
// three buttons whose handlers the window attaches at its first frame, skipping missing ones. W is the
// window's own class, by which it closes itself.
template <typename W>
class LevelChoiceWnd : public UIWindowEntity {
public:
    Ref<Button> returnToMainMenuButton;
    Ref<Button> restartGameButton;
    Ref<Button> continueGameButton;

    // Closes, then switches to the menu.
    void ReturnToMainMenu() {
        UIMgr::CloseWnd<W>();
        ScreenActions::SwitchToMenu();
    }
    // Closes, re-opens the in-game group and restarts the level.
    void RestartGame() {
        UIMgr::CloseWnd<W>();
        ScreenActions::RestartLevel(true);
    }
    // Closes only: no level is loaded.
    void ContinueGame() { UIMgr::CloseWnd<W>(); }

    // The fields and handlers, for W's registration.
    static void Register(TypeBuilder<W>& t) {
        t.template Base<UIWindowEntity>()
            .Field("returnToMainMenuButton", &W::returnToMainMenuButton)
            .Field("restartGameButton", &W::restartGameButton)
            .Field("continueGameButton", &W::continueGameButton)
            .Method("ReturnToMainMenu", &W::ReturnToMainMenu)
            .Method("RestartGame", &W::RestartGame)
            .Method("ContinueGame", &W::ContinueGame);
    }

protected:
    void OnStart() override {
        UIWindowEntity::OnStart();
        using Self = LevelChoiceWnd;
        ScreenActions::AttachClick(returnToMainMenuButton,
                                   Delegate<void()>::Bind<&Self::ReturnToMainMenu>(this));
        ScreenActions::AttachClick(restartGameButton, Delegate<void()>::Bind<&Self::RestartGame>(this));
        ScreenActions::AttachClick(continueGameButton, Delegate<void()>::Bind<&Self::ContinueGame>(this));
    }
};

}  // namespace tumble
