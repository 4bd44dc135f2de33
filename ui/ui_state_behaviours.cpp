/*
 * Turns the entry of an animator state into a call on the UIWindowEntity beside the animator,
 * which lets a window finish hiding or switch its animator off once the animation has moved on.
 */
#include "ui/ui_state_behaviours.h"

#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"

namespace tumble {

TUMBLE_REGISTER(OnUIOpen) {
    t.Base<StateMachineBehaviour>();
}
TUMBLE_REGISTER(OnUIClose) {
    t.Base<StateMachineBehaviour>();
}
TUMBLE_REGISTER(OnUIEmpty) {
    t.Base<StateMachineBehaviour>();
}

void OnUIOpen::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    // Looked up afresh on each entry, so baseWnd holds the window found last, or null.
    baseWnd = animator.GetComponent<UIWindowEntity>();
    if (UIWindowEntity* window = baseWnd.get()) window->OnOpenFinish();
}

void OnUIClose::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    baseWnd = animator.GetComponent<UIWindowEntity>();
    if (UIWindowEntity* window = baseWnd.get()) window->OnHideFinish();
}

void OnUIEmpty::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    baseWnd = animator.GetComponent<UIWindowEntity>();
    if (UIWindowEntity* window = baseWnd.get()) window->OnEnterEmpty();
}

}  // namespace tumble
