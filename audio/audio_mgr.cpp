/*
 * Plays music and effects from pooled sources and keeps two mute switches in step with the mixers
 * and the preference store. A play call finds its clip, acquires a source and starts it; music
 * first passes through AcquireBgm, which lets a clip already playing run on. The mute setters
 * write the mixers, then the flag, then the store, and raise their event last. Start-up goes
 * through the same setters once LoadMuteState has filled both flags.
 */
#include "audio/audio_mgr.h"

#include <optional>

#include <fmt/format.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/core/static_state.h"
#include "platform/core/type_info.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace tumble {

namespace {
constexpr const char* kVolume = "Volume";
}  // namespace

// The events are static and outlive a manager, so their handlers are dropped here.
TUMBLE_STATIC_RESET {
    AudioMgr::OnBgmMuteChanged.Clear();
    AudioMgr::OnFxMuteChanged.Clear();
}

// The lists are read when a source is created, not now, so mixers filled in after construction
// still count.
AudioMgr::AudioMgr() {
    // The pools are members, so these handlers die with the manager.
    bgmPool.OnCreate.Add([this](AudioSource* source) { Prepare(source, bgmAMList, true); });
    fxPool.OnCreate.Add([this](AudioSource* source) { Prepare(source, fxAMList, false); });
}

// The scene search comes before the template load, so a manager already placed in a scene is not
// doubled.
AudioMgr* AudioMgr::Instance() {
    // The template "Singleton/<full class name>" carries the mixer lists; its copy registers itself in its
    // creation call.
    if (!instance.get() && !detail::FindSingletonInScenes<AudioMgr>())
        if (SceneNode* source =
                Resources::Load<SceneNode>("Singleton/" + TypeRegistry::Of<AudioMgr>().fullName))
            Instantiate(*source);
    return SingletonMonoDontDestory<AudioMgr>::Instance();
}

void AudioMgr::OnInit() {
    SingletonMonoDontDestory<AudioMgr>::OnInit();
    LoadMuteState();
}

namespace {
// 1 is muted; absent is not. Any other stored value (damaged, or not an int) is logged and reads as not
// muted.
bool StoredMute(const char* key) {
    const std::optional<PrefKind> kind = Prefs::KindOf(key);
    if (!kind) return false;
    // A value of another kind becomes -1 and takes the same warning path as a stored 2.
    const int32_t stored = *kind == PrefKind::Int ? Prefs::GetInt(key, 0) : -1;
    if (stored != 0 && stored != 1)
        Log::Warning(fmt::format("AudioMgr: the stored \"{}\" is not 0 or 1; it reads as not muted", key));
    return stored == 1;
}
}  // namespace

// Both flags are read before either setter runs, since each setter saves both: with effects stored
// as 1, calling SetBGMMute first would write them back as 0. Filling the flags first also makes
// the setters see no change, so they raise no event.
void AudioMgr::LoadMuteState() {
    isBgmMuted_ = StoredMute(kBgmMutedKey);
    isFxMuted_ = StoredMute(kFxMutedKey);
    SetBGMMute(isBgmMuted_);
    SetFXMute(isFxMuted_);
}

void AudioMgr::SaveMuteState() {
    Prefs::SetInt(kBgmMutedKey, isBgmMuted_ ? 1 : 0);
    Prefs::SetInt(kFxMutedKey, isFxMuted_ ? 1 : 0);
    Prefs::Save();
}

void AudioMgr::SetBGMMute(bool mute) {
    SetVolume(bgmAMList, mute ? kMutedDb : kUnmutedDb);
    // Compared before the flag is overwritten; the mixers and the store are written even when
    // nothing changed.
    const bool changed = isBgmMuted_ != mute;
    isBgmMuted_ = mute;
    SaveMuteState();
    if (changed) OnBgmMuteChanged.Invoke(mute);  // last: a handler may destroy the manager
}

void AudioMgr::SetFXMute(bool mute) {
    SetVolume(fxAMList, mute ? kMutedDb : kUnmutedDb);
    const bool changed = isFxMuted_ != mute;
    isFxMuted_ = mute;
    SaveMuteState();
    if (changed) OnFxMuteChanged.Invoke(mute);
}

void AudioMgr::SetBGMVolume(float volume) {
    SetVolume(bgmAMList, volume);
}

void AudioMgr::SetFXVolume(float volume) {
    SetVolume(fxAMList, volume);
}

float AudioMgr::BgmVolume() const {
    return Volume(bgmAMList);
}

float AudioMgr::FXVolume() const {
    return Volume(fxAMList);
}

// Empty references are skipped, and a mixer that refuses the value does not stop the rest.
void AudioMgr::SetVolume(const std::vector<Ref<AudioMixer>>& mixers, float volume) {
    for (const Ref<AudioMixer>& ref : mixers)
        if (AudioMixer* mixer = ref.get(); mixer && !mixer->SetFloat(kVolume, volume))
            Log::Warning(
                fmt::format("AudioMgr: the mixer '{}' exposes no \"{}\"", mixer->ResourcePath(), kVolume));
}

// The first mixer stands for the whole list, since SetVolume offers one value to them all; after
// muting it reads -80.
float AudioMgr::Volume(const std::vector<Ref<AudioMixer>>& mixers) {
    const AudioMixer* first = mixers.empty() ? nullptr : mixers.front().get();
    return first ? first->GetFloat(kVolume).value_or(0.0f) : 0.0f;
}

// Called from the pools' OnCreate, so Play does not set routing or looping again.
void AudioMgr::Prepare(AudioSource* source, const std::vector<Ref<AudioMixer>>& mixers, bool music) {
    if (!source) return;
    const AudioMixer* first = mixers.empty() ? nullptr : mixers.front().get();
    if (first) source->outputAudioMixerGroup = first->OutputGroup();
    source->ignorePause = music;
    source->loop = music;
}

AudioClip* AudioMgr::LoadClip(const std::string& name) {
    AudioClip* clip = Resources::Load<AudioClip>(name);
    if (!clip) Log::Warning(fmt::format("AudioMgr: no audio clip at \"{}\"", name));
    return clip;
}

AudioSource* AudioMgr::Play(ComponentPool<AudioSource>& pool, SceneNode& parent, AudioClip* clip) {
    AudioSource* source = pool.Acquire(&parent, AcquireTypeWhenOverflow::AcquirePrev);
    if (!source) return nullptr;
    source->clip = clip;
    source->Play();
    return source;
}

// The reference can outlast the sound, so IsPlaying decides whether music counts as playing.
AudioSource* AudioMgr::PlayingBgm() const {
    AudioSource* source = bgm_.get();
    return source && source->IsPlaying() ? source : nullptr;
}

// Null means that this clip is already playing or that the pool gave no source; callers do nothing
// in both cases. Clips are compared by pointer, so the null clip of a failed load differs from the
// playing one and stops it.
AudioSource* AudioMgr::AcquireBgm(const AudioClip* clip) {
    if (AudioSource* playing = PlayingBgm()) {
        if (playing->clip.get() == clip) return nullptr;
        playing->Stop();
    }
    bgm_ = bgmPool.Acquire(&Node(), AcquireTypeWhenOverflow::AcquirePrev);
    return bgm_.get();
}

void AudioMgr::PlayBgm(const std::string& name) {
    AudioClip* clip = LoadClip(name);
    AudioSource* source = AcquireBgm(clip);
    if (!source) return;
    // Routed again on each play, so a source created while the list had no mixer picks one up;
    // without a mixer the music still plays, after a warning.
    if (const AudioMixer* first = bgmAMList.empty() ? nullptr : bgmAMList.front().get()) {
        source->outputAudioMixerGroup = first->OutputGroup();
    } else {
        Log::Warning("AudioMgr.PlayBgm: no music mixer to route the music to");
    }
    source->clip = clip;
    source->Play();
}

void AudioMgr::PlayFx(const std::string& name) {
    Play(fxPool, Node(), LoadClip(name));
}

void AudioMgr::PlayBgmByAudioClip(AudioClip* clip) {
    // Unlike a missing path in PlayBgm, a null clip leaves the current music playing.
    if (!clip) return;
    if (AudioSource* source = AcquireBgm(clip)) {
        source->clip = clip;
        source->Play();
    }
}

void AudioMgr::PlayFxByAudioClip(AudioClip* clip) {
    // A null clip acquires no source, so it cannot cut off an older effect.
    if (clip) Play(fxPool, Node(), clip);
}

TUMBLE_REGISTER(AudioMgr) {
    t.Base<Component>()
        .Field("bgmAMList", &AudioMgr::bgmAMList)
        .Field("fxAMList", &AudioMgr::fxAMList)
        .Method("SetBGMMute", &AudioMgr::SetBGMMute)
        .Method("SetFXMute", &AudioMgr::SetFXMute)
        .Method("SetBGMVolume", &AudioMgr::SetBGMVolume)
        .Method("SetFXVolume", &AudioMgr::SetFXVolume)
        .Method("PlayBgm", &AudioMgr::PlayBgm)
        .Method("PlayFx", &AudioMgr::PlayFx);
}

}  // namespace tumble
