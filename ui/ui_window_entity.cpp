/*
 * Shows and hides one window, through its animator when it has one and at once when it does not.
 * Showing activates the node and then plays the open state; hiding plays the hide state first, and
 * the node goes inactive only when OnHideFinish is called back. SetVisible is the common gate: it
 * keeps the flag and the node in step and raises the static visibility event.
 */
#include "ui/ui_window_entity.h"

#include "foundation/game_log.h"
#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/log/log.h"
#include "platform/scene/scene_node.h"
#include "ui/ui_group_entity.h"

namespace tumble {

TUMBLE_STATIC_RESET {
    UIWindowEntity::OnVisibilityChanged.Clear();
}

TUMBLE_REGISTER(UIWindowEntity) {
    t.Base<Component>()
        .Field("anim", &UIWindowEntity::anim)
        .Field("currentGroup", &UIWindowEntity::currentGroup)
        .Field("operable", &UIWindowEntity::operable)
        .Field("visible", &UIWindowEntity::visible)
        .Method("OnShow", &UIWindowEntity::OnShow)
        .Method("OnHide", &UIWindowEntity::OnHide)
        .Method("OnOpenFinish", &UIWindowEntity::OnOpenFinish)
        .Method("OnHideFinish", &UIWindowEntity::OnHideFinish)
        .Method("OnEnterEmpty", &UIWindowEntity::OnEnterEmpty);
}

std::string_view UIWindowEntity::WindowName() const {
    return Node().Name();
}

void UIWindowEntity::SetWindowName(std::string name) {
    Node().SetName(std::move(name));
}

void UIWindowEntity::SetCurrentGroup(UIGroupEntity* group) {
    currentGroup = group;
}

// The flag is written before SetActive because activation can re-enter: OnShow, SetVisible(true),
// OnEnable, OnShow, SetVisible(true). The inner call finds the value equal and returns, which ends
// the recursion and keeps the event to one per change.
void UIWindowEntity::SetVisible(bool value) {
    if (visible == value) return;
    visible = value;
    const Ref<UIWindowEntity> self(this);
    if (!IsBeingDestroyed()) Node().SetActive(value);
    // SetActive runs hooks that may destroy this window, so the event is raised only if it still
    // exists.
    if (self && !OnVisibilityChanged.Empty()) OnVisibilityChanged.Invoke(this, value);
}

std::string_view UIWindowEntity::ShortName() const {
    return TypeRegistry::Of(typeid(*this)).name;
}

void UIWindowEntity::OnCreate() {
    Component::OnCreate();
    OnInit();
}

void UIWindowEntity::OnEnable() {
    Component::OnEnable();
    OnShow();
}

// Runs at creation and again on registration, so it must stay repeatable: an assigned animator is
// kept, and the flag is read back from the node.
void UIWindowEntity::OnInit() {
    if (!anim) anim = GetComponent<Animator>();
    visible = Node().ActiveSelf();
}

// Showing from hidden runs the enable hook, whose inner OnShow may destroy the window at once.
void UIWindowEntity::OnShow() {
    const Ref<UIWindowEntity> self(this);
    SetVisible(true);
    if (self) OnOpenAnimation();
}

void UIWindowEntity::OnOpenAnimation() {
    Animator* animator = anim.get();
    if (!animator) return;
    // OnEnterEmpty switches the animator off when idle, so it must be enabled before Play.
    animator->SetEnabled(true);
    animator->Play("OnShow");
    SetVisible(true);
}

void UIWindowEntity::OnOpenFinish() {
    GameLog::Log(std::string(ShortName()) + "打开界面动画结束");
}

void UIWindowEntity::OnHide() {
    OnHideAnimation();
}

// With an animator, the window stays visible until the state machine reaches the state that calls
// OnHideFinish.
void UIWindowEntity::OnHideAnimation() {
    Animator* animator = anim.get();
    if (!animator) {
        SetVisible(false);
        return;
    }
    animator->SetEnabled(true);
    animator->Play("OnHide");
}

void UIWindowEntity::OnEnterEmpty() {
    if (Animator* animator = anim.get()) animator->SetEnabled(false);
}

void UIWindowEntity::OnHideFinish() {
    SetVisible(false);
}

void UIWindowEntity::AnimReset() {
    if (anim) {
        Log::Info(std::string(ShortName()) + "_Anim_已经初始化");
        return;
    }
    Animator* animator = GetComponent<Animator>();
    if (!animator) animator = Node().AddComponent<Animator>();
    anim = animator;
}

void UIWindowEntity::Reset() {
    AnimReset();
    SetWindowName(std::string(ShortName()));
}

void UIWindowEntity::HM_Reset() {
    AnimReset();
}

}  // namespace tumble
