#pragma once

#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace tumble {

// An on-screen readout of the game time, for testing: "Time: 12.34" in the Text on its own node.
class Test_GameTime : public Component {
public:
    Ref<Text> timeText;  // taken from its own node before the first frame

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace tumble
