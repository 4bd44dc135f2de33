/*
 * Mixes the playing sources into one stereo block per frame and hands it to the sinks. EndFrame
 * works out how far the stream lags behind unscaled time and asks Mix for that many sample frames.
 * Mix moves each source's position_ and clears its playing_ when the clip ends. A source enters
 * playing_ through Add and is taken out in Mix, so stopping one needs no more than clearing its
 * flag.
 */
#include "platform/audio/audio_module.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_format.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_sink.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace tumble {

namespace {

// Adds the clip from the source's position into `out` (n stereo frames) and moves the position on.
void MixSource(int64_t& position, bool& playing, bool loop, const AudioClip& clip, float gain, float* out,
               size_t n) {
    const float* data = clip.Data().data();
    const int64_t total = clip.samples();
    size_t done = 0;
    while (done < n) {
        // Wraps or ends before copying. The clip must not be empty: with a total of 0 a looping
        // source would never advance, which is why Mix drops such clips first.
        if (position >= total) {
            if (!loop) {
                playing = false;
                break;
            }
            position = 0;
        }
        // One run goes to the end of the block or of the clip, whichever is nearer. A looping clip
        // of 100 frames at position 90 fills a block of 25 with runs of 10 and 15 and stops at
        // position 15.
        const size_t run =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n - done), total - position));
        float* o = out + 2 * done;
        if (clip.channels() == 1) {
            const float* d = data + position;
            for (size_t k = 0; k < run; ++k) {
                const float v = d[k] * gain;
                o[2 * k] += v;
                o[2 * k + 1] += v;
            }
        } else {
            const float* d = data + 2 * position;
            for (size_t k = 0; k < 2 * run; ++k)
                o[k] += d[k] * gain;
        }
        position += static_cast<int64_t>(run);
        done += run;
    }
    // A clip that ends exactly with the block is finished now, not one block later.
    if (position >= total && !loop) playing = false;
}

float SourceGain(const AudioSource& source) {
    const float volume = source.volume > 0 ? std::min(source.volume, 1.0f) : 0.0f;  // NaN is silence too
    const AudioMixerGroup* group = source.outputAudioMixerGroup.get();
    return group ? volume * group->Gain() : volume;
}

}  // namespace

AudioModule::AudioModule() {
    playing_.reserve(64);
    // Room for 16001 stereo frames, just over a third of a second, before Mix has to grow the
    // block.
    block_.resize(static_cast<size_t>(AudioFormat::kSampleRate / 3 + 1) * AudioFormat::kChannels);
}

AudioModule::~AudioModule() {
    // Sources may outlive the module; with the flag left set, a later Play would not list them
    // again.
    for (const Ref<AudioSource>& ref : playing_)
        if (AudioSource* source = ref.get()) source->listed_ = false;
}

void AudioModule::AddSink(std::shared_ptr<AudioSink> sink) {
    if (sink) sinks_.push_back(std::move(sink));
}

void AudioModule::RemoveSink(const AudioSink* sink) {
    std::erase_if(sinks_, [sink](const std::shared_ptr<AudioSink>& s) { return s.get() == sink; });
}

int32_t AudioModule::PlayingCount() const {
    return static_cast<int32_t>(
        std::count_if(playing_.begin(), playing_.end(), [](const Ref<AudioSource>& ref) {
            const AudioSource* source = ref.get();
            return source && source->playing_;
        }));
}

void AudioModule::Add(AudioSource& source) {
    // The flag keeps a source to one entry. Listed twice, it would be mixed twice and its position
    // would run at double speed.
    source.listed_ = true;
    playing_.emplace_back(&source);
}

void AudioModule::Mix(int64_t frames, bool paused) {
    // A negative count mixes nothing, and the sinks then receive an empty block.
    const size_t n = static_cast<size_t>(std::max<int64_t>(frames, 0));
    if (block_.size() < 2 * n) block_.resize(2 * n);
    blockFrames_ = n;
    float* out = block_.data();
    std::fill_n(out, 2 * n, 0.0f);
    for (const Ref<AudioSource>& ref : playing_) {
        AudioSource* source = ref.get();
        if (!source || !source->playing_ || (paused && !source->ignorePause)) continue;
        const AudioClip* clip = source->clip.get();
        if (!clip || clip->samples() == 0) {
            source->playing_ = false;  // its clip was taken away or freed while it played
            continue;
        }
        MixSource(source->position_, source->playing_, source->loop, *clip, SourceGain(*source), out, n);
    }
    // Done after the loop, since erasing inside it would upset the iteration. Paused sources still
    // have playing_ set and stay; entries whose source is gone are dropped too.
    std::erase_if(playing_, [](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.get();
        if (source && source->playing_) return false;
        if (source) source->listed_ = false;
        return true;
    });
    mixedFrames_ += static_cast<int64_t>(n);
    const std::span<const float> block = LastBlock();
    for (const std::shared_ptr<AudioSink>& sink : sinks_)
        sink->Write(block);
}

void AudioModule::EndFrame() {
    const TimeState& time = Engine::Current().Time();
    // Taken from the absolute time rather than the frame's length, so rounding errors do not add
    // up. At 144 frames a second the blocks from time 0 are 333, 334 and 333 samples long, 1000 in
    // all.
    const int64_t end = std::llround(time.unscaledTime * AudioFormat::kSampleRate);
    if (streamStart_ < 0)
        streamStart_ = std::llround((time.unscaledTime - time.unscaledDeltaTime) * AudioFormat::kSampleRate);
    Mix(end - streamStart_ - mixedFrames_, time.timeScale == 0);
}

}  // namespace tumble
