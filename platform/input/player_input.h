#pragma once

#include <string>

#include "platform/scene/component.h"

namespace tumble {

// Marks a node as driven by a player's input actions. It holds the settings content gives it and nothing
// acts on them: game code enables its actions itself.
class PlayerInput : public Component {
public:
    std::string defaultControlScheme;
    std::string defaultActionMap;
    bool neverAutoSwitchControlSchemes = false;
};

}  // namespace tumble
