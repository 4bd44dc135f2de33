#pragma once

#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/ref.h"
#include "ui/ui_window_entity.h"

namespace tumble {

// State behaviours that report the end of a window animation back to the window on the animator's node.
// Each finds the window when its state is entered and does nothing on a node without one.

// On the state reached when the open animation ends: OnOpenFinish.
class OnUIOpen : public StateMachineBehaviour {
public:
    Ref<UIWindowEntity> baseWnd;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
};

// On the state reached when the hide animation ends: OnHideFinish, which hides the window.
class OnUIClose : public StateMachineBehaviour {
public:
    Ref<UIWindowEntity> baseWnd;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
};

// On the idle state: OnEnterEmpty, which switches the animator off.
class OnUIEmpty : public StateMachineBehaviour {
public:
    Ref<UIWindowEntity> baseWnd;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
};

}  // namespace tumble
