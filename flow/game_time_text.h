#pragma once

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Text;

// Shows the game state's countdown: "MM:SS" (minutes rounded down, the rest in whole seconds rounded down,
// two digits at least) or the remaining seconds rounded up. It refreshes when enabled, at its first frame and
// every frame. The countdown starts at 0 and only falls, so the display goes below zero: after 30 s of play
// it reads "-01:30".
class GameTimeText : public Component {
public:
    Ref<Text> text;  // the Text on its own node, taken at creation
    bool showMinutes = true;

    void Refresh();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace tumble
