/*
 * Connects the main menu's two buttons to starting the first level and to opening the level
 * selection. The handlers are attached once, at creation, after the base step and only if the
 * window survived it.
 */
#include "flow/menu_wnd.h"

#include "flow/level_start.h"
#include "flow/screen_actions.h"
#include "flow/selected_level_wnd.h"
#include "platform/content/registration.h"
#include "platform/ui/button.h"
#include "ui/ui_mgr.h"

namespace tumble {

TUMBLE_REGISTER(MenuWnd) {
    t.Base<UIWindowEntity>()
        .Field("StartBtn", &MenuWnd::StartBtn)
        .Field("SelectLevelBtn", &MenuWnd::SelectLevelBtn)
        .Method("StartBtnOnClick", &MenuWnd::StartBtnOnClick)
        .Method("SelectLevelBtnOnClick", &MenuWnd::SelectLevelBtnOnClick);
}

void MenuWnd::OnCreate() {
    const Ref<MenuWnd> self(this);
    UIWindowEntity::OnCreate();
    if (!self) return;
    ScreenActions::AttachClick(StartBtn, Delegate<void()>::Bind<&MenuWnd::StartBtnOnClick>(this));
    ScreenActions::AttachClick(SelectLevelBtn, Delegate<void()>::Bind<&MenuWnd::SelectLevelBtnOnClick>(this));
}

void MenuWnd::StartBtnOnClick() {
    // Closing may end this window's life; the next call is static and touches no member, so no Ref
    // check is needed.
    UIMgr::CloseWnd<MenuWnd>();
    LevelStart::TryStart(ScenarioEnum::Level1);
}

void MenuWnd::SelectLevelBtnOnClick() {
    UIMgr::OpenWnd<SelectedLevelWnd>();
}

}  // namespace tumble
