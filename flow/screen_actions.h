#pragma once

#include "flow/scenario_mgr.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace tumble {

class Button;

// The steps the screens' buttons share. Every switch and restart goes through ScenarioMgr with no delay and
// no actions; its load also switches the window groups.
class ScreenActions {
public:
    ScreenActions() = delete;

    // Adds `handler` to the button's click listeners; a missing button is skipped.
    static void AttachClick(const Ref<Button>& button, Delegate<void()> handler);

    static void SwitchToMenu();
    // Restarts the current scenario, re-opening the in-game group first when asked.
    static void RestartLevel(bool openInGameGroup);
    // Plays a rewarded advertisement; only a completed one runs `closeWindow` and then raises PlayerRevive
    // once. A failed or cancelled one changes nothing, so the window stays open.
    static void ReviveAfterReward(Delegate<void()> closeWindow);
};

}  // namespace tumble
