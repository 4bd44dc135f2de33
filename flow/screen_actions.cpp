/*
 * Carries out the screens' shared button steps without any state of its own, passing them on to
 * ScenarioMgr, UIMgr and AdMgr. ReviveResultWnd closes itself before it asks for a switch, but
 * hands its closing over as a delegate where that must wait for the reward.
 */
#include "flow/screen_actions.h"

#include "foundation/event_mgr.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/ui/button.h"
#include "ui/in_game_group.h"
#include "ui/ui_mgr.h"

namespace tumble {

void ScreenActions::AttachClick(const Ref<Button>& button, Delegate<void()> handler) {
    if (Button* widget = button.get()) widget->onClick.AddListener(std::move(handler));
}

void ScreenActions::SwitchToMenu() {
    ScenarioMgr::Instance()->SwitchScenario(ScenarioEnum::Menu, 0, nullptr, nullptr);
}

void ScreenActions::RestartLevel(bool openInGameGroup) {
    if (openInGameGroup) UIMgr::OpenGroup<InGameGroup>();
    ScenarioMgr::Instance()->RestartCurrentScenario(0, nullptr, nullptr);
}

void ScreenActions::ReviveAfterReward(Delegate<void()> closeWindow) {
    // Runs frames later; it touches only class-level state, whatever happened to the window meanwhile.
    AdMgr::Install().ShowReward([closeWindow] {
        // The close request goes out before the handlers of PlayerRevive run.
        closeWindow();
        EventMgr::CallEvent(EventId::PlayerRevive);
    });
}

}  // namespace tumble
