/*
 * Holds the playing state of one sound; the samples themselves are mixed by AudioModule. Play
 * rewinds the source and lists it with the module, which then moves position_ on and clears
 * playing_ at the clip's end.
 */
#include "platform/audio/audio_source.h"

#include <fmt/format.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_format.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_module.h"
#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace tumble {

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning(fmt::format("{} cannot play: it is not active and enabled", ToString()), this);
        return;
    }
    position_ = 0;
    const AudioClip* playing = clip.get();
    playing_ = playing && playing->samples() > 0;
    // A source that is still listed, whether playing or stopped since the last mix, keeps its
    // entry and just starts over.
    if (playing_ && !listed_) Engine::Current().Module<AudioModule>().Add(*this);
}

void AudioSource::Stop() {
    // listed_ stays set: the entry is still in the module's list until the next mix removes it.
    playing_ = false;
    position_ = 0;
}

float AudioSource::time() const {
    // Positions count at the mix's rate, not the file's: 72000 is 1.5 seconds.
    return static_cast<float>(static_cast<double>(position_) / AudioFormat::kSampleRate);
}

void AudioSource::OnDisable() {
    Component::OnDisable();
    Stop();
}

TUMBLE_REGISTER(AudioSource) {
    t.Base<Component>()
        .Field("clip", &AudioSource::clip)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("ignorePause", &AudioSource::ignorePause)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace tumble
