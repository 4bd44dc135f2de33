/*
 * Compares the audio module's mix of sixteen looping clips with a bare loop that adds up the same
 * samples. Tone makes the clips for both sides and both produce blocks of the same length, so
 * their times can be divided. The mix benchmark keeps its own clock around the loop, then runs the
 * plain sum afterwards and reports the quotient as a counter.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_format.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace tumble {
namespace {

constexpr int kSources = 16;
// Integer division: a rate of 48000 would give 800 samples per channel.
constexpr int kFrameSamples = AudioFormat::kSampleRate / 60;  // one frame of 1/60 s
constexpr int kClipFrames = AudioFormat::kSampleRate * 4;

// The phase step grows with the index, from 0.01 radians a sample for clip 0 to 0.16 for clip 15,
// so the clips differ. An amplitude of 0.05 keeps the sum of all sixteen within 0.8.
std::vector<float> Tone(int index) {
    std::vector<float> samples(kClipFrames);
    for (int i = 0; i < kClipFrames; ++i)
        samples[static_cast<size_t>(i)] = 0.05f * std::sin(0.01f * static_cast<float>((index + 1) * i));
    return samples;
}

// The floor: the same samples of 16 mono clips summed into a stereo block, nothing else.
struct PlainSum {
    std::vector<std::vector<float>> clips;
    std::vector<float> out = std::vector<float>(2 * kFrameSamples);
    // Read position shared by all clips, in samples.
    size_t at = 0;

    PlainSum() {
        for (int s = 0; s < kSources; ++s)
            clips.push_back(Tone(s));
    }
    void Frame() {
        std::fill(out.begin(), out.end(), 0.0f);
        for (const std::vector<float>& clip : clips) {
            const float* d = clip.data() + at;
            for (int k = 0; k < kFrameSamples; ++k) {
                // The block is interleaved, so mono sample k goes to slots 2k and 2k + 1.
                out[2 * static_cast<size_t>(k)] += d[k];
                out[2 * static_cast<size_t>(k) + 1] += d[k];
            }
        }
        // The modulus keeps a full block readable after `at`, so the inner loop needs no wrap
        // test. With 800-sample blocks and clips of 192000, `at` stays below 191200 and the last
        // read below 192000.
        at = (at + kFrameSamples) % (kClipFrames - kFrameSamples);
        // Nothing reads the block, so without these two calls the compiler could drop the sums.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
};

// Seconds per plain-sum frame, measured apart (the best of five runs) so the mix can be given as a ratio to
// it.
double PlainSumSeconds() {
    PlainSum sum;
    constexpr int kReps = 5000;
    // Untimed frames first, so the runs below start with warm caches.
    for (int i = 0; i < 500; ++i)
        sum.Frame();
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kReps; ++i)
            sum.Frame();
        // Each run averages 5000 frames, and the smallest average is kept because interruptions
        // can only make a run slower.
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kReps);
    }
    return best;
}

void BM_AudioPlainSum16(benchmark::State& state) {
    PlainSum sum;
    for (auto _ : state)
        sum.Frame();
    state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_AudioPlainSum16);

// One frame's mix of 16 looping sources with volumes, half of them through a mixer group at -6 dB.
void BM_AudioMix16(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    engine.Resources().RegisterSource("Mixers/Bench", Json::parse(R"({"type": "AudioMixer",
        "groups": [{"name": "Master"}, {"name": "Fx", "parent": "Master", "volume": -6}],
        "exposedParameters": [{"name": "Volume", "group": "Master"}]})"));
    AudioMixer* mixer = Resources::Load<AudioMixer>("Mixers/Bench");
    AudioModule& module = engine.Module<AudioModule>();
    for (int s = 0; s < kSources; ++s) {
        auto* source = SceneNode::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = AudioClip::Create("Tone", 1, AudioFormat::kSampleRate, Tone(s));
        source->loop = true;
        source->volume = 0.8f;
        // Odd numbers go through Fx and on to its parent Master; even ones are given no group.
        if (s % 2) source->outputAudioMixerGroup = mixer->FindGroup("Fx");
        source->Play();
    }
    // One block before the clock starts, so first-block work of the sources just played is not
    // counted.
    module.Mix(kFrameSamples, false);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        module.Mix(kFrameSamples, false);
        benchmark::DoNotOptimize(module.LastBlock().data());
    }
    // Taken straight after the loop, before the plain sum runs, so the frames of that baseline do
    // not count towards the mix.
    const double mix = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                       static_cast<double>(state.iterations());
    // A source that had stopped would make the mix look cheaper than sixteen sources are, so the
    // run is reported as an error.
    if (module.PlayingCount() != kSources) state.SkipWithError("a source stopped");
    state.SetItemsProcessed(state.iterations() * kSources);
    // A frame's mix as a multiple of the plain sum's frame.
    state.counters["x_plain_sum"] = mix / PlainSumSeconds();
}
BENCHMARK(BM_AudioMix16);

}  // namespace
}  // namespace tumble
