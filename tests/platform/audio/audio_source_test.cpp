/*
 * Drives an Engine one frame at a time and checks the stereo blocks that AudioModule hands to a
 * Recorder sink. A test makes a source on a node of its own, calls Play, runs Frame and reads the
 * newest block through Last. Samples are interleaved, so index 2 * n is the left sample of frame n
 * in that block. Clips hold constant levels or a ramp, so a sample's value tells which sources
 * were heard, at what gain and from which position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_format.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_sink.h"
#include "platform/audio/audio_source.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace tumble {
namespace {

// 48000 sample frames a second / 60 = 800.
constexpr int kFrame = 800;  // sample frames in a frame of 1/60 s

// Keeps every block it is given.
class Recorder : public AudioSink {
public:
    // Copied because a span does not own its samples and the tests read blocks after the call has
    // returned.
    void Write(std::span<const float> stereo) override { blocks.emplace_back(stereo.begin(), stereo.end()); }
    std::vector<std::vector<float>> blocks;
};

// Looks at both channels, so a peak of 0 means the whole block is silent.
float Peak(const std::vector<float>& block) {
    float peak = 0;
    for (float v : block)
        peak = std::max(peak, std::abs(v));
    return peak;
}

// `engine` is declared first, so it exists before the constructor adds the sink and is destroyed
// after the other members.
class AudioSources : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    AudioSources() { engine.Module<AudioModule>().AddSink(recorder); }

    // A constant level, so a block's samples say the gain; `frames` long.
    AudioClip* Level(float value, int frames, int channels = 1) {
        return AudioClip::Create("Level", channels, AudioFormat::kSampleRate,
                                 std::vector<float>(static_cast<size_t>(frames * channels), value));
    }
    AudioSource* Source(AudioClip* clip) {
        auto* source = SceneNode::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = clip;
        return source;
    }
    void Frame() { engine.Frame(1.0f / 60); }
    // Needs at least one Frame() before it: back() on an empty vector is undefined.
    const std::vector<float>& Last() const { return recorder->blocks.back(); }
};

// The clip has 1000 frames: the first block takes 800 and the second the last 200, followed by
// silence.
TEST_F(AudioSources, APlayedClipSoundsFromTheStartOfTheFrameItWasPlayedIn) {
    AudioSource* source = Source(Level(0.25f, 1000));
    Frame();
    EXPECT_EQ(Peak(Last()), 0) << "nothing plays yet";
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frame();
    ASSERT_EQ(Last().size(), 2u * kFrame);
    EXPECT_EQ(Last().front(), 0.25f);
    EXPECT_EQ(Last().back(), 0.25f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->time(), kFrame / 48000.0f);
    Frame();
    EXPECT_EQ(Last()[2 * 199], 0.25f) << "the clip's last 200 frames";
    EXPECT_EQ(Last()[2 * 200], 0.0f);
    EXPECT_FALSE(source->IsPlaying()) << "the clip's length has been heard";
    EXPECT_EQ(engine.Module<AudioModule>().PlayingCount(), 0);
}

// The lengths add up to 960 + 800 + 24000 + 48 = 25808 frames. Comparing the total with the clock
// catches rounding that would drift from block to block.
TEST_F(AudioSources, TheStreamFollowsUnscaledTimeWhateverTheFrameLengths) {
    for (float dt : {0.02f, 1.0f / 60, 0.5f, 0.001f})
        engine.Frame(dt);
    size_t frames = 0;
    for (const auto& block : recorder->blocks)
        frames += block.size() / 2;
    EXPECT_EQ(static_cast<int64_t>(frames),
              std::llround(engine.Time().unscaledTime * AudioFormat::kSampleRate));
    EXPECT_EQ(recorder->blocks[0].size(), 2u * 960);
    EXPECT_EQ(recorder->blocks[2].size(), 2u * 24000) << "a long frame is one long block";
}

TEST_F(AudioSources, PlayRestartsLoopWrapsAndStopEnds) {
    // Sample i holds (i + 1) / 1000, so a value gives its position and even the first one differs
    // from silence.
    std::vector<float> ramp(600);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i + 1) / 1000.0f;
    AudioSource* source = Source(AudioClip::Create("Ramp", 1, AudioFormat::kSampleRate, ramp));
    source->loop = true;
    source->Play();
    Frame();
    EXPECT_EQ(Last()[0], 0.001f);
    EXPECT_EQ(Last()[2 * 599], 0.6f);
    EXPECT_EQ(Last()[2 * 600], 0.001f) << "a loop starts again at once";
    EXPECT_TRUE(source->IsPlaying());
    // The loop stands 200 frames into its second round here, so without a restart the next block
    // would begin with 0.201.
    source->Play();
    source->Play();
    Frame();
    EXPECT_EQ(Last()[0], 0.001f) << "play restarts a playing source; twice is once";
    // Frame 700 is sample 700 - 600 = 100 of the second round; two voices would add up to 0.202.
    EXPECT_EQ(Last()[2 * 700], 0.101f) << "heard once, not twice";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    Frame();
    EXPECT_EQ(Peak(Last()), 0);
}

TEST_F(AudioSources, VolumeAndTheGroupChainScaleTheSource) {
    // -6.0206 dB is a gain of about 0.5. The exposed parameter acts on Master, which Fx reaches as
    // its parent.
    engine.Resources().RegisterSource("Mixers/M", Json::parse(R"({"type": "AudioMixer",
        "groups": [{"name": "Master"}, {"name": "Fx", "parent": "Master", "volume": -6.0206}],
        "exposedParameters": [{"name": "Volume", "group": "Master"}]})"));
    auto* mixer = Resources::Load<AudioMixer>("Mixers/M");
    ASSERT_NE(mixer, nullptr);
    AudioSource* quiet = Source(Level(0.5f, 48000, 2));
    quiet->volume = 0.5f;
    quiet->outputAudioMixerGroup = mixer->FindGroup("Fx");
    AudioSource* plain = Source(Level(0.125f, 48000));
    plain->volume = 7;  // at most 1
    quiet->Play();
    plain->Play();
    Frame();
    // Sample 0.5, volume 0.5 and group 0.5 give 0.125; `plain` adds 0.125 at full volume, as it
    // has no group.
    EXPECT_NEAR(Last()[0], 0.5f * 0.5f * 0.5f + 0.125f, 1e-6);
    mixer->SetFloat("Volume", -80);
    Frame();
    EXPECT_FLOAT_EQ(Last()[0], 0.125f) << "-80 dB is silence";
    EXPECT_TRUE(quiet->IsPlaying()) << "a silenced source plays on";
    EXPECT_FLOAT_EQ(quiet->time(), 2.0f * kFrame / 48000);
}

// The levels tell the sources apart: 0.75 is both together, 0.5 is the music alone.
TEST_F(AudioSources, AtTimeScaleZeroGameTimeSourcesStandStillAndPausedOnesPlayOn) {
    AudioSource* effect = Source(Level(0.25f, 2000));
    AudioSource* music = Source(Level(0.5f, 48000));
    music->ignorePause = true;
    effect->Play();
    music->Play();
    Frame();
    EXPECT_EQ(Last()[0], 0.75f);
    Time::SetTimeScale(0);
    Frame();
    Frame();
    EXPECT_EQ(Last()[0], 0.5f);
    EXPECT_EQ(Last().back(), 0.5f);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FLOAT_EQ(effect->time(), kFrame / 48000.0f) << "where the pause found it";
    Time::SetTimeScale(0.5f);
    Frame();
    EXPECT_EQ(Last()[0], 0.75f) << "slow motion plays at the clip's own speed";
    Frame();
    EXPECT_EQ(Last()[2 * 399], 0.75f);
    EXPECT_EQ(Last()[2 * 400], 0.5f) << "2000 frames heard: 800 + 800 + 400";
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(AudioSources, DisablingStopsAndDestroyingMidPlayIsSafe) {
    AudioSource* disabled = Source(Level(0.25f, 48000));
    AudioSource* destroyed = Source(Level(0.5f, 48000));
    disabled->Play();
    destroyed->Play();
    Frame();
    EXPECT_EQ(Last()[0], 0.75f);
    disabled->Node().SetActive(false);
    EXPECT_FALSE(disabled->IsPlaying());
    // The node lives until the end of the next frame, so its source is in one more block; the
    // pointer must not be used after that.
    Destroy(&destroyed->Node());
    Frame();
    EXPECT_EQ(Last()[0], 0.5f) << "heard to the end of its last frame";
    Frame();
    EXPECT_EQ(Peak(Last()), 0);
    EXPECT_EQ(engine.Module<AudioModule>().PlayingCount(), 0);

    disabled->Play();
    EXPECT_FALSE(disabled->IsPlaying());
    EXPECT_TRUE(log.Contains("Speaker (AudioSource) cannot play: it is not active and enabled"))
        << ::testing::PrintToString(log.Lines());
    disabled->Node().SetActive(true);
    EXPECT_FALSE(disabled->IsPlaying()) << "enabling again does not resume";
}

TEST_F(AudioSources, NoClipIsSilenceAndAClipTakenAwayEndsThePlay) {
    AudioSource* none = Source(nullptr);
    none->Play();
    EXPECT_FALSE(none->IsPlaying());
    AudioSource* source = Source(Level(0.25f, 48000));
    source->Play();
    // Taken away before a frame has run, so none of the clip reaches a block.
    source->clip = {};
    Frame();
    EXPECT_EQ(Peak(Last()), 0);
    EXPECT_FALSE(source->IsPlaying());
    // A shorter clip swapped in under a playing source ends it at the new clip's end.
    source->clip = Level(0.5f, 48000);
    source->Play();
    Frame();
    // The source stands at frame 800, already past the 100 frames of the new clip, so nothing of
    // that clip is heard.
    source->clip = Level(0.125f, 100);
    Frame();
    EXPECT_EQ(Peak(Last()), 0);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace tumble
