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

// Registration runs the windows' hooks, which may destroy the group at once.
void UIGroupEntity::OnCreate() {
    Component::OnCreate();
    const Ref<UIGroupEntity> self(this);
    if (!UIMgr::TryRegisterGroup(this)) {
        Destroy(&Node());
        return;
    }
    if (!self) return;
    // A group without a canvas still registers and works; it just has no sorting of its own.
    if (Canvas* canvas = GetComponent<Canvas>()) {
        canvas->overrideSorting = true;
        canvas->sortingOrder = Priority() * 100;
    }
    DontDestroyOnLoad(&Node());
}

// Careful: every window hook below (registration's OnInit, a visibility change's enable and disable hooks,
// OnShow, OnHide) may destroy the group, its lists with it, at once; the walks hold Refs and an index and
// stop when the group is gone.
void UIGroupEntity::OnInit() {
    const Ref<UIGroupEntity> self(this);
    windowArr.clear();
    for (UIWindowEntity* window : GetComponentsInChildren<UIWindowEntity>(true))
        windowArr.emplace_back(window);
    for (size_t i = 0; self && i < windowArr.size(); ++i) {
        // A window hidden or destroyed by an earlier window's hooks is skipped.
        const Ref<UIWindowEntity> window = windowArr[i];
        if (!window) continue;
        UIMgr::TryRegisterWindow(window.get());
        if (!self || !window) continue;
        window->SetCurrentGroup(this);
        window->SetVisible(false);
    }
    if (self) OnShow();
}

namespace {

// Calls `hook` on each live window of `windows`, a list of `group`, while the group lives.
void EachWindow(const Ref<UIGroupEntity>& group, const std::vector<Ref<UIWindowEntity>>& windows,
                void (*hook)(UIWindowEntity&)) {
    for (size_t i = 0; group && i < windows.size(); ++i)
        if (UIWindowEntity* window = windows[i].get()) hook(*window);
}

}  // namespace

void UIGroupEntity::OnShow() {
    const Ref<UIGroupEntity> self(this);
    SetVisible(true);
    if (!self || OpenWindowArr.empty()) return;
    EachWindow(self, OpenWindowArr, [](UIWindowEntity& w) { w.OnShow(); });
    if (!self || CloseWindowArr.empty()) return;
    EachWindow(self, CloseWindowArr, [](UIWindowEntity& w) { w.OnHide(); });
}

void UIGroupEntity::OnHide() {
    const Ref<UIGroupEntity> self(this);
    SetVisible(false);
    EachWindow(self, windowArr, [](UIWindowEntity& w) { w.SetVisible(false); });
}

void UIGroupEntity::OnDestroyed() {
    for (const Ref<UIWindowEntity>& window : windowArr)
        UIMgr::UnRegisterWindow(window.get());
    Component::OnDestroyed();
}

}  // namespace tumble
