#pragma once

#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class SceneNode;

// The privacy consent window: the component at the root of the `Publishing/ConsentWnd` template, opened by
// PublishingStartup on a first run. Agreeing closes it and calls `onAccepted` once; declining keeps it open
// with a reminder (the game does not start without consent), and the player may agree then.
class ConsentWnd : public Component {
public:
    Ref<SceneNode> reminder;  // shown after a decline

    Delegate<void()> onAccepted;  // set by the opener

    void OnAgreeClick();
    void OnDeclineClick();
    int32_t declines() const { return declines_; }

private:
    bool accepted_ = false;
    int32_t declines_ = 0;
};

}  // namespace tumble
