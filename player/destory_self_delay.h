#pragma once

#include "platform/scene/component.h"

namespace tumble {

// Destroys its node `delay` seconds of game time after its first frame.
class DestorySelfDelay : public Component {
public:
    float delay = 5;

protected:
    void OnStart() override;
};

}  // namespace tumble
