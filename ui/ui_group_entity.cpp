#include "ui/ui_group_entity.h"

#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/canvas.h"
#include "ui/ui_mgr.h"

namespace tumble {

TUMBLE_REGISTER(UIGroupEntity) {
    t.Base<Component>()
        .Field("OpenWindowArr", &UIGroupEntity::OpenWindowArr)
        .Field("CloseWindowArr", &UIGroupEntity::CloseWindowArr)
        .Method("OnShow", &UIGroupEntity::OnShow)
        .Method("OnHide", &UIGroupEntity::OnHide);
}

void UIGroupEntity::SetVisible(bool value) {
    visible = value;
    if (!IsBeingDestroyed()) Node().SetActive(value);
}

void UIGroupEntity::OnCreate() {
    Component::OnCreate();
    if (!UIMgr::TryRegisterGroup(this)) {
        Destroy(&Node());
        return;
    }
    // A group without a canvas still registers and works; it just has no sorting of its own.
    if (Canvas* canvas = GetComponent<Canvas>()) {
        canvas->overrideSorting = true;
        canvas->sortingOrder = Priority() * 100;
    }
    DontDestroyOnLoad(&Node());
}

void UIGroupEntity::OnInit() {
    windowArr.clear();
    for (UIWindowEntity* window : GetComponentsInChildren<UIWindowEntity>(true))
        windowArr.emplace_back(window);
    for (const Ref<UIWindowEntity>& entry : windowArr) {
        // A window hidden or destroyed by an earlier window's hooks is skipped.
        UIWindowEntity* window = entry.get();
        if (!window) continue;
        UIMgr::TryRegisterWindow(window);
        window->SetCurrentGroup(this);
        window->SetVisible(false);
    }
    OnShow();
}

void UIGroupEntity::OnShow() {
    SetVisible(true);
    if (OpenWindowArr.empty()) return;
    for (const Ref<UIWindowEntity>& window : OpenWindowArr)
        if (window) window->OnShow();
    if (CloseWindowArr.empty()) return;
    for (const Ref<UIWindowEntity>& window : CloseWindowArr)
        if (window) window->OnHide();
}

void UIGroupEntity::OnHide() {
    SetVisible(false);
    for (const Ref<UIWindowEntity>& window : windowArr)
        if (window) window->SetVisible(false);
}

void UIGroupEntity::OnDestroyed() {
    for (const Ref<UIWindowEntity>& window : windowArr)
        UIMgr::UnRegisterWindow(window.get());
    Component::OnDestroyed();
}

}  // namespace tumble
