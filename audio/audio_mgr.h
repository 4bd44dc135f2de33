#pragma once

#include <string>
#include <vector>

#include "foundation/component_pool.h"
#include "foundation/singleton_mono.h"
#include "platform/audio/audio_source.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace tumble {

class AudioClip;
class AudioMixer;

// Music and sound effects from two pools of ten sources each, under the manager's node, with their
// loudness on two lists of mixers through each mixer's exposed "Volume" (decibels). A played source is never
// given back: once a pool holds ten, the next play takes the source played longest ago and restarts it, so
// at most ten effects (and ten music sources) sound at once.
//
// The mute switches are kept in the preference store ("BGM_MUTED", "FX_MUTED": 1 muted, 0 not) and
// written through at once; muting sets every mixer of the list to -80 dB, unmuting to 0 dB, which also
// discards a volume set before. Volumes themselves are not kept.
//
// Made from the object template "Singleton/AudioMgr" (the mixer lists) when no scene holds one; it survives
// scene loads. A new source goes out through the first mixer of its list, so muting a list silences what
// its pool plays; music sources loop and play on while the game is paused at time scale 0, effects stand
// still.
//
// Music plays one clip at a time: playing the clip that is already playing goes on with it (a scene that
// starts the music it shares with the one before does not restart it), and another clip stops it first,
// so two loops never sound over each other.
class AudioMgr : public SingletonMonoDontDestory<AudioMgr> {
public:
    static constexpr const char* kBgmMutedKey = "BGM_MUTED";
    static constexpr const char* kFxMutedKey = "FX_MUTED";
    static constexpr float kMutedDb = -80;
    static constexpr float kUnmutedDb = 0;

    std::vector<Ref<AudioMixer>> bgmAMList;  // mixers the music plays through
    std::vector<Ref<AudioMixer>> fxAMList;   // mixers of the effects
    ComponentPool<AudioSource> bgmPool{10};
    ComponentPool<AudioSource> fxPool{10};

    // Raised with the new state when a mute switch changes, after it is flushed to the preference store
    // (restoring the stored switches when the manager starts raises nothing).
    static inline Event<bool> OnBgmMuteChanged;
    static inline Event<bool> OnFxMuteChanged;

    // The live manager: one in the loaded scenes, else a copy of the template, else a bare one.
    static AudioMgr* Instance();

    AudioMgr();

    bool IsBgmMuted() const { return isBgmMuted_; }
    bool IsFxMuted() const { return isFxMuted_; }

    void OnInit() override;
    void LoadMuteState();
    void SaveMuteState();
    void SetBGMMute(bool mute);
    void SetFXMute(bool mute);
    void SetBGMVolume(float volume);
    void SetFXVolume(float volume);
    float BgmVolume() const;  // the first music mixer's "Volume"; 0 without one
    float FXVolume() const;

    // By resource path; a missing clip leaves the source silent (and is logged).
    void PlayBgm(const std::string& name);
    void PlayFx(const std::string& name);
    // Nothing for no clip.
    void PlayBgmByAudioClip(AudioClip* clip);
    void PlayFxByAudioClip(AudioClip* clip);
    // The source the music plays from, null when none plays.
    AudioSource* PlayingBgm() const;

private:
    TUMBLE_REGISTERED(AudioMgr);
    // What a pool's new source starts with: the first mixer's routing, and for music, playing through pauses.
    static void Prepare(AudioSource* source, const std::vector<Ref<AudioMixer>>& mixers, bool music);
    static AudioSource* Play(ComponentPool<AudioSource>& pool, SceneNode& parent, AudioClip* clip);
    // The music source to play `clip` from: null when it plays already; else the playing music is stopped
    // and a source acquired.
    AudioSource* AcquireBgm(const AudioClip* clip);
    static AudioClip* LoadClip(const std::string& name);
    static void SetVolume(const std::vector<Ref<AudioMixer>>& mixers, float volume);
    static float Volume(const std::vector<Ref<AudioMixer>>& mixers);

    bool isBgmMuted_ = false;
    bool isFxMuted_ = false;
    Ref<AudioSource> bgm_;  // the source the music was last played from
};

}  // namespace tumble
