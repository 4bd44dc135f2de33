#include "audio/scene_music.h"

#include "audio/audio_mgr.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(SceneMusic) {
    t.Base<Component>().Field("music", &SceneMusic::music);
}

void SceneMusic::OnStart() {
    if (AudioClip* clip = music.get())
        if (AudioMgr* mgr = AudioMgr::Instance()) mgr->PlayBgmByAudioClip(clip);
}

}  // namespace tumble
