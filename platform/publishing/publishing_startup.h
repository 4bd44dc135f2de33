#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/tasks/task.h"

namespace tumble {

// The start-up scene's driver: the privacy consent, the simulated SDK start-up, then the first scene.
//
// 1. Unless the preference store remembers the consent ("Publishing.PrivacyAccepted" = 1), it opens the
//    consent window (`Publishing/ConsentWnd`) and waits for the player's agreement, which it stores; a
//    decline keeps the window up (see ConsentWnd).
// 2. The SDK start-up takes the settings' `sdkStartSeconds` of unscaled time (the AdMgr's settings; the
//    manager is installed if the scene has none), then is logged and reported.
// 3. It loads build index `firstScene` (the menu) through the engine's own scene loading: the start-up comes
//    before the game's scene switching and its loading window.
class PublishingStartup : public Component {
public:
    static constexpr const char* ConsentKey = "Publishing.PrivacyAccepted";
    static constexpr const char* ConsentWindowPath = "Publishing/ConsentWnd";

    int32_t firstScene = 1;

    // As the consent window's agreement (the program's script may call it on the node by name).
    void AcceptConsent();
    bool Started() const { return sdkStarted_; }

protected:
    void OnStart() override;

private:
    Task Run();
    static bool StoredConsent();

    bool accepted_ = false;
    bool sdkStarted_ = false;
};

}  // namespace tumble
