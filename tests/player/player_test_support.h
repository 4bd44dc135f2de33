#pragma once

#include <vector>

#include "audio/audio_mgr.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/content/resources.h"

namespace tumble::testing {

// The clips the audio manager's sources hold, in the order its pools made them.
inline std::vector<AudioClip*> ClipsOfAudioSources() {
    std::vector<AudioClip*> clips;
    if (AudioMgr* audio = AudioMgr::Instance())
        for (AudioSource* source : audio->Node().GetComponentsInChildren<AudioSource>())
            clips.push_back(source->clip.get());
    return clips;
}

inline AudioClip* Clip(std::string_view path) {
    return Resources::Load<AudioClip>(path);
}

}  // namespace tumble::testing
