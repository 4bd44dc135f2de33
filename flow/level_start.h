#pragma once

#include "flow/scenario_mgr.h"

namespace tumble {

// Starting a level from the menu, for the start button and the level selection alike.
class LevelStart {
public:
    LevelStart() = delete;

    // While a scene switch runs, nothing is spent and the request is refused with the switch's warning, so
    // a double tap spends and loads once. Otherwise one stamina is spent (short of it, the currency
    // manager's prompt offers an advertisement and nothing starts), the treasure chest opens when the
    // advertising layer allows it, and the switch to `level` starts. True when the switch started.
    static bool TryStart(ScenarioEnum level);
};

}  // namespace tumble
