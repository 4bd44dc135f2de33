#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/content/registration_fwd.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Animator;
class UIGroupEntity;

// The base of every window. It owns the window's visibility and drives its open and hide animations
// through the window's Animator, whose controller follows this protocol:
//   a state "OnShow" (the open animation) and a state "OnHide" (the hide animation), played by name;
//   the state reached when the open animation ends carries OnUIOpen (-> OnOpenFinish);
//   the state reached when the hide animation ends carries OnUIClose (-> OnHideFinish: the window hides);
//   an idle state carries OnUIEmpty (-> OnEnterEmpty: the animator is switched off).
// A window without an animator opens and hides at once.
//
// Careful: Visible := true activates the node, whose enable hook runs OnShow again inside the first call;
// the inner call asks for "OnShow", the outer asks again while it plays, so the animation plays once but
// an override of OnShow runs twice when the window opens from hidden.
class UIWindowEntity : public Component {
public:
    // Every window's visibility change (true: shown), after the node's activation followed it; not raised
    // for a window that the change destroyed. For observers such as the program's run report.
    static inline Event<UIWindowEntity*, bool> OnVisibilityChanged;

    Ref<Animator> anim;               // set in content, or found on the node at OnInit
    Ref<UIGroupEntity> currentGroup;  // the group that collected the window
    bool operable = false;            // for callers; the framework does not read it

    std::string_view WindowName() const;  // the node's name
    void SetWindowName(std::string name);
    UIGroupEntity* CurrentGroup() const { return currentGroup.get(); }
    void SetCurrentGroup(UIGroupEntity* group);
    bool Operable() const { return operable; }
    void SetOperable(bool value) { operable = value; }
    bool Visible() const { return visible; }
    // No change: nothing happens. Otherwise the flag changes first, then the node is (de)activated.
    void SetVisible(bool value);

    virtual void OnInit();
    virtual void OnRecycle() {}
    virtual void OnShow();
    virtual void OnOpenAnimation();
    virtual void OnOpenFinish();
    virtual void OnHide();
    virtual void OnHideAnimation();
    virtual void OnEnterEmpty();
    virtual void OnHideFinish();
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnCoverd() {}
    virtual void OnUncoverd() {}
    virtual void OnFocus() {}
    virtual void OnDefocus() {}
    virtual void OnDeepChange(int32_t /*_uiGroupDeep*/, int32_t /*_depthInUIGroup*/) {}
    virtual void OnUpdate() {}

    // Authoring operations (never called at run time): AnimReset finds or adds the node's Animator; Reset
    // also renames the node after the window's class.
    void AnimReset();
    void Reset();
    void HM_Reset();

    // The window's class name without namespace.
    std::string_view ShortName() const;

protected:
    void OnCreate() override;  // OnInit
    void OnEnable() override;  // OnShow

private:
    TUMBLE_REGISTERED(UIWindowEntity);
    bool visible = false;  // written only through SetVisible, which keeps the node's activation in step
};

}  // namespace tumble
