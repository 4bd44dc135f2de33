/*
 * Opens PauseWnd when its button is clicked. The button is settled at creation, with the one wired
 * in content taking precedence, so it is known by the time OnStart attaches OnClick to it.
 */
#include "flow/pause_btn.h"

#include "flow/pause_wnd.h"
#include "flow/screen_actions.h"
#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/button.h"
#include "ui/ui_mgr.h"

namespace tumble {

TUMBLE_REGISTER(PauseBtn) {
    t.Base<Component>().Field("button", &PauseBtn::button).Method("OnClick", &PauseBtn::OnClick);
}

void PauseBtn::OnCreate() {
    Component::OnCreate();
    if (!button) button = GetComponent<Button>();
}

void PauseBtn::OnStart() {
    Component::OnStart();
    ScreenActions::AttachClick(button, Delegate<void()>::Bind<&PauseBtn::OnClick>(this));
}

void PauseBtn::OnClick() {
    UIMgr::OpenWnd<PauseWnd>();
}

}  // namespace tumble
