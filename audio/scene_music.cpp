/*
 * Asks the audio manager for the scene's music at start; an empty path returns before a manager is
 * created.
 */
#include "audio/scene_music.h"

#include "audio/audio_mgr.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(SceneMusic) {
    t.Base<Component>().Field("music", &SceneMusic::music);
}

void SceneMusic::OnStart() {
    if (music.empty()) return;
    if (AudioMgr* mgr = AudioMgr::Instance()) mgr->PlayBgm(music);
}

}  // namespace tumble
