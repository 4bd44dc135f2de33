/*
 * Drives the start-up scene as one task: consent, a timed wait, then the load of the first scene.
 * The consent window's callback and a direct AcceptConsent call both meet the task through
 * accepted_, which it waits on, so either route lets it continue.
 */
#include "platform/publishing/publishing_startup.h"

#include <fmt/format.h>

#include "platform/content/registration.h"
#include "platform/core/ref.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/ad_settings.h"
#include "platform/publishing/analytics.h"
#include "platform/publishing/consent_wnd.h"
#include "platform/publishing/detail/window_copy.h"

namespace tumble {

TUMBLE_REGISTER(PublishingStartup) {
    t.Base<Component>()
        .Field("firstScene", &PublishingStartup::firstScene)
        .Method("AcceptConsent", &PublishingStartup::AcceptConsent);
}

void PublishingStartup::OnStart() {
    StartTask(Run());
}

void PublishingStartup::AcceptConsent() {
    // Also covers consent restored from the preferences, so the setting is written and reported
    // once at most per component.
    if (accepted_) return;
    accepted_ = true;
    Prefs::SetInt(ConsentKey, 1);
    Log::Info("The privacy policy was accepted");
    Analytics::Report("privacy_accepted");
    // Closes every consent window found, not just the one Run opened, because the call may come
    // from outside that window.
    for (ConsentWnd* wnd : FindObjectsOfType<ConsentWnd>())
        detail::CloseWindowCopy(wnd);
}

bool PublishingStartup::StoredConsent() {
    const std::optional<PrefKind> kind = Prefs::KindOf(ConsentKey);
    // A missing key is the normal first run and gives no warning.
    if (!kind) return false;
    // The kind is checked before the value is read: a text "1" or an integer 0 both count as
    // damaged.
    if (*kind == PrefKind::Int && Prefs::GetInt(ConsentKey) == 1) return true;
    // Only an agreement is ever stored: anything else was damaged, and the player is asked again.
    Log::Warning(
        fmt::format("The stored value of {} is damaged; the privacy consent is asked again", ConsentKey));
    return false;
}

Task PublishingStartup::Run() {
    accepted_ = StoredConsent();
    if (!accepted_) {
        if (ConsentWnd* wnd = detail::OpenWindow<ConsentWnd>(ConsentWindowPath)) {
            // The callback tests the reference when it runs, so an agreement that comes after this
            // component is gone does nothing.
            Ref<PublishingStartup> self(this);
            wnd->onAccepted = [self] {
                if (PublishingStartup* startup = self.get()) startup->AcceptConsent();
            };
        }
        // Placed outside the window branch: if no window opened, the task still holds here until
        // AcceptConsent is called.
        co_await WaitUntil([this] { return accepted_; });
    }
    co_await WaitRealSeconds{AdMgr::Install().Settings().sdkStartSeconds};
    sdkStarted_ = true;
    const std::string channel = EnumName(AdMgr::Install().platform);
    Log::Info(fmt::format("The advertising SDK started for the channel {}", channel));
    Analytics::Report("sdk_started", Json{{"platform", channel}});
    Engine::Current().LoadSceneAsync(firstScene);
}

}  // namespace tumble
