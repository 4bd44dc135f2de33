/*
 * Links a toggle to the mute state of one audio channel, music or effects. Enabling reads the
 * state into the toggle, and SetSoundOn writes it back. The toggle means sound on, so the value is
 * inverted both ways.
 */
#include "flow/mute_toggle.h"

#include "audio/audio_mgr.h"
#include "platform/content/registration.h"
#include "platform/ui/toggle.h"

namespace tumble {

TUMBLE_REGISTER(MuteToggle) {
    t.Base<Component>()
        .Field("channel", &MuteToggle::channel)
        .Field("toggle", &MuteToggle::toggle)
        .Method("SetSoundOn", &MuteToggle::SetSoundOn);
}

void MuteToggle::OnCreate() {
    Component::OnCreate();
    if (!toggle) toggle = GetComponent<Toggle>();
}

void MuteToggle::OnEnable() {
    Component::OnEnable();
    Toggle* widget = toggle.get();
    if (!widget) return;
    AudioMgr* audio = AudioMgr::Instance();
    if (!audio) return;
    // Set without notification, so that showing the current state does not trigger the toggle's
    // own change handlers.
    widget->SetIsOnWithoutNotify(channel == MuteChannel::Music ? !audio->IsBgmMuted() : !audio->IsFxMuted());
}

void MuteToggle::SetSoundOn(bool on) {
    AudioMgr* audio = AudioMgr::Instance();
    if (!audio) return;
    if (channel == MuteChannel::Music) {
        audio->SetBGMMute(!on);
    } else {
        audio->SetFXMute(!on);
    }
}

}  // namespace tumble
