#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Toggle;

// Which of the audio manager's mutes a menu switch stands for.
enum class MuteChannel : int32_t { Music = 0, Effects = 1 };
TUMBLE_ENUM(MuteChannel, Music, Effects)

// Binds a menu Toggle to one of AudioMgr's mutes, which lives outside the menu's content: the toggle is on
// while its sound plays. Whenever the switch is enabled it shows the stored state without raising its
// event; content wires the toggle's onValueChanged to SetSoundOn.
class MuteToggle : public Component {
public:
    MuteChannel channel = MuteChannel::Music;
    Ref<Toggle> toggle;  // the Toggle on its own node, taken at creation

    // Mutes the channel when `on` is false (AudioMgr::SetBGMMute / SetFXMute, which store it at once).
    void SetSoundOn(bool on);

protected:
    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace tumble
