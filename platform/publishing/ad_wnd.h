#pragma once

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Button;
class Text;

// The simulated rewarded advertisement on screen: the component at the root of the `Publishing/AdWnd`
// template, opened by AdMgr while an advertisement plays and closed when it ends. Its close button ends the
// advertisement early (no reward) and a tap on its body counts as a click on the advertisement; both go to
// AdMgr, which ignores them once the advertisement is over.
class AdWnd : public Component {
public:
    Ref<Text> countdownText;  // whole seconds left, written by AdMgr
    Ref<Button> closeBtn;

    void ShowSecondsLeft(float seconds);
    void OnCloseClick();
    void OnBodyClick();
};

}  // namespace tumble
