#pragma once

#include <cstdint>

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class AudioClip;
class AudioMixerGroup;

// Plays one clip at a time into the mix (AudioModule), through its output group. The position advances
// with the sound the mix produces for it, so IsPlaying() turns false once the clip's length has been heard
// (at the end of the frame in which it ends). A source that plays on game time (the default) stands still
// while the time scale is 0 and goes on where it was; one with `ignorePause` plays on, like music under a
// pause screen. Disabling the component or its node stops it.
class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    Ref<AudioMixerGroup> outputAudioMixerGroup;  // none: straight to the mix
    float volume = 1;                            // 0..1
    bool loop = false;
    bool ignorePause = false;

    // From the clip's start, also when it is already playing. Without a clip, or on a source that is not
    // active and enabled (logged), nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    float time() const;  // seconds into the clip

protected:
    void OnDisable() override;

private:
    friend class AudioModule;
    int64_t position_ = 0;  // sample frames into the clip
    bool playing_ = false;
    bool listed_ = false;  // in the module's list of playing sources
};

}  // namespace tumble
