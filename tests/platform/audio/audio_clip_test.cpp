/*
 * Tests how audio clips come into being: from WAV and Ogg Vorbis files found by resource path,
 * from raw bytes, and from samples handed over at run time. A typical test writes a sound into a
 * temporary content folder, loads it through the engine's resources and compares the decoded
 * floats with what was written. Clips hold interleaved floats at the mix rate, so several tests
 * work out by hand what resampling must yield. Failures are checked in two forms, as a thrown
 * ContentError and as a null result with a logged error. The last test goes the other way and
 * reads back what the WAV writer produced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_format.h"
#include "platform/audio/wav_writer.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "tests/platform/audio/sound_files.h"

namespace tumble {
namespace {

using testing::ReadBytes;
using testing::Sine;
using testing::WriteSound;

// Member order matters here: the engine takes its content root from the folder, so the folder has
// to be constructed first, and it is destroyed after the engine.
class AudioClips : public ::testing::Test {
protected:
    testing::SoundFolder folder;
    Engine engine{EngineSettings{.contentRoot = folder.Root()}};
    LogCapture log;

    // Takes a path with its extension, such as "Audio/Beep.wav", whereas the resource path used
    // for loading is the same one without it, "Audio/Beep".
    std::filesystem::path File(const std::string& path) const { return folder.Root() / path; }
};

TEST_F(AudioClips, AWavFileLoadsByItsResourcePathOnceWithItsSamples) {
    const std::vector<float> sine = Sine(4800, 440, AudioFormat::kSampleRate);
    // Writing floats at the mix rate means neither quantizing nor resampling touches the samples,
    // which is why they can be compared for exact equality below.
    WriteSound(File("Audio/Beep.wav"), sine, 1, AudioFormat::kSampleRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT);

    auto* clip = Resources::Load<AudioClip>("Audio/Beep");
    ASSERT_NE(clip, nullptr) << ::testing::PrintToString(log.Lines());
    // A second load has to hand back the same object, not an equal copy, so pointers are compared.
    EXPECT_EQ(clip, Resources::Load<AudioClip>("Audio/Beep"));
    EXPECT_EQ(clip->Name(), "Beep");
    EXPECT_EQ(clip->ResourcePath(), "Audio/Beep");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->samples(), 4800);
    // 4800 frames at 48000 per second last 0.1 seconds.
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(clip->frequency(), AudioFormat::kSampleRate);
    ASSERT_EQ(clip->Data().size(), sine.size());
    // A step of 97 checks 50 frames spread over the clip, the last being 4753.
    for (size_t i = 0; i < sine.size(); i += 97)
        EXPECT_EQ(clip->Data()[i], sine[i]) << "frame " << i;
    EXPECT_TRUE(engine.Resources().Exists("Audio/Beep"));
    EXPECT_EQ(engine.Resources().List("Audio"), std::vector<std::string>{"Audio/Beep"});
}

TEST_F(AudioClips, PcmIsScaledToUnitFloatsAndStereoStaysInterleaved) {
    WriteSound(File("Two.wav"), {0.5f, -0.25f, -1.0f, 0.75f}, 2, AudioFormat::kSampleRate);
    auto* clip = Resources::Load<AudioClip>("Two");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    // The sample count is per channel: four interleaved values in two channels are two frames.
    EXPECT_EQ(clip->samples(), 2);
    const std::vector<float> expected = {0.5f, -0.25f, -1.0f, 0.75f};
    // The tolerance is one step of a 16-bit sample, the most that rounding to PCM and back may
    // cost.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(clip->Data()[i], expected[i], 1.0 / 32768) << i;
}

TEST_F(AudioClips, AnotherRateIsResampledToTheMixRateKeepingItsLength) {
    // One second at 22050 Hz of a slow ramp: linear interpolation keeps a straight line exact.
    std::vector<float> ramp(22050);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 22050.0f;
    WriteSound(File("Ramp.wav"), ramp, 1, 22050, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    auto* clip = Resources::Load<AudioClip>("Ramp");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sourceFrequency(), 22050);
    EXPECT_EQ(clip->samples(), AudioFormat::kSampleRate);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    // Output frame i lies at source position i * 22050 / 48000, where the ramp is worth i / 48000.
    // Frame 24000, for example, falls on source frame 11025 and reads 0.5.
    for (int i : {0, 1, 2, 1000, 24000, 47000})
        EXPECT_NEAR(clip->Data()[static_cast<size_t>(i)], i / 48000.0f, 1e-5) << "frame " << i;
    // Output frame 47999 falls at source position 22049.54, past the last source frame, 22049.
    // There is nothing to interpolate towards, so the last value is repeated.
    EXPECT_FLOAT_EQ(clip->Data().back(), ramp.back()) << "the last frame holds at the end";
}

// Every output frame of every channel, up and down, against the interpolation written out per frame.
TEST_F(AudioClips, ResamplingInterpolatesEveryFrameOfEveryChannel) {
    for (const int64_t channels : {1, 2}) {
        // The rates lie on both sides of 48000. 384000 is an exact multiple, so its fractions are
        // all zero, while 44101 shares no factor with 48000 and so gives fractions that do not
        // repeat within the clip.
        for (const int32_t rate : {22050, 44100, 44101, 96000, 384000}) {
            SCOPED_TRACE(::testing::Message() << channels << " channels at " << rate);
            const int64_t frames = 3001;
            std::vector<float> source(static_cast<size_t>(frames * channels));
            // Halving the odd positions gives the second channel of a stereo clip its own level,
            // so mixed-up channels would show.
            for (size_t i = 0; i < source.size(); ++i)
                source[i] = std::sin(0.37f * static_cast<float>(i)) * (i % 2 ? 0.5f : 1.0f);
            AudioClip* clip = AudioClip::Create("Clip", static_cast<int32_t>(channels), rate, source);
            ASSERT_NE(clip, nullptr);
            // The output length is rounded up, so a partly covered last frame is kept. At 384000
            // Hz, 3001 frames become 375.125, hence 376.
            const int64_t out = (frames * AudioFormat::kSampleRate + rate - 1) / rate;
            ASSERT_EQ(clip->Data().size(), static_cast<size_t>(out * channels));
            for (int64_t i = 0; i < out; ++i) {
                // The position is kept as a whole number scaled by the mix rate. Quotient and
                // remainder are then exact, and rounding enters only when the fraction becomes a
                // float.
                const int64_t scaled = i * rate;
                const int64_t j = scaled / AudioFormat::kSampleRate;
                // The right-hand neighbour is held at the last frame. At 384000 Hz, output frame
                // 375 lands on source frame 3000, and without the limit frame 3001 would be read
                // past the end.
                const int64_t k = std::min(j + 1, frames - 1);
                const float frac = static_cast<float>(scaled % AudioFormat::kSampleRate) /
                                   static_cast<float>(AudioFormat::kSampleRate);
                for (int64_t c = 0; c < channels; ++c) {
                    const float a = source[static_cast<size_t>(j * channels + c)];
                    const float b = source[static_cast<size_t>(k * channels + c)];
                    // Equality is exact, so the clip's arithmetic must round the same way as this
                    // form. Writing the blend as a * (1 - frac) + b * frac on either side could
                    // differ in the last bit and fail.
                    ASSERT_EQ(clip->Data()[static_cast<size_t>(i * channels + c)], a + (b - a) * frac)
                        << "frame " << i << " channel " << c;
                }
            }
        }
    }
}

TEST_F(AudioClips, AnOggVorbisFileLoadsToo) {
    WriteSound(File("Audio/Tune.ogg"), Sine(24000, 440, AudioFormat::kSampleRate), 1,
               AudioFormat::kSampleRate, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    auto* clip = Resources::Load<AudioClip>("Audio/Tune");
    ASSERT_NE(clip, nullptr) << ::testing::PrintToString(log.Lines());
    // The frame count must survive the lossy codec exactly; only the sample values get a
    // tolerance.
    EXPECT_EQ(clip->samples(), 24000);
    float peak = 0;
    for (float v : clip->Data())
        peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.5f, 0.05f) << "lossy, but the same tone";
}

TEST_F(AudioClips, AJsonFileOfTheSamePathComesFirst) {
    WriteSound(File("Thing.wav"), Sine(100, 440, AudioFormat::kSampleRate), 1, AudioFormat::kSampleRate);
    // The path now has two candidates, the WAV file and this registered JSON. The JSON wins even
    // when a clip is asked for: the typed load gives null instead of falling back to the sound,
    // while the untyped load finds an object.
    engine.Resources().RegisterSource("Thing", {{"type", "Material"}});
    EXPECT_EQ(Resources::Load<AudioClip>("Thing"), nullptr);
    EXPECT_NE(Resources::LoadObject("Thing"), nullptr);
}

TEST_F(AudioClips, BadSoundFilesAreContentErrorsNamingTheFile) {
    struct Case {
        const char* name;
        std::vector<float> samples;
        int channels;
        int format;
        const char* says;
    };
    // Messages name a frame, not a position in the interleaved data. The NaN at index 1 of a mono
    // file is in frame 1, and so is the infinity at index 2 of a stereo file, since 2 / 2 = 1.
    const std::vector<Case> written = {
        {"Three", std::vector<float>(30, 0.1f), 3, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "has 3 channels"},
        {"Empty", {}, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "holds no sound"},
        {"NotANumber",
         {0.1f, std::nanf(""), 0.2f},
         1,
         SF_FORMAT_WAV | SF_FORMAT_FLOAT,
         "sample frame 1 is not"},
        {"Infinite",
         {0.1f, 0.2f, INFINITY, 0.0f},
         2,
         SF_FORMAT_WAV | SF_FORMAT_FLOAT,
         "sample frame 1 is not"},
        {"Cut", Sine(2000, 440, AudioFormat::kSampleRate), 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
         "holds no sound"},
    };
    std::vector<std::pair<std::string, std::string>> expected;
    for (const Case& c : written) {
        WriteSound(File(std::string("Bad/") + c.name + ".wav"), c.samples, c.channels,
                   AudioFormat::kSampleRate, c.format);
        expected.emplace_back(c.name, c.says);
    }
    // A plain PCM WAV file has 44 bytes before its samples, so what is kept still announces sound
    // data but holds none.
    const std::string header = ReadBytes(File("Bad/Cut.wav")).substr(0, 44);  // the data chunk cut off
    // These streams are temporaries, closed at the end of their statements, so the files are
    // complete on disk before anything is loaded.
    std::ofstream(File("Bad/Cut.wav"), std::ios::binary | std::ios::trunc) << header;
    std::ofstream(File("Bad/Garbage.wav")) << "RIFF, but not really a sound file";
    // Opening the stream without writing leaves a file of zero bytes.
    std::ofstream(File("Bad/Zero.wav"));
    expected.emplace_back("Garbage", "is not a sound file");
    expected.emplace_back("Zero", "is not a sound file");

    for (const auto& [name, says] : expected) {
        const std::string path = "Bad/" + name;
        try {
            // The same bad path is loaded twice, first to inspect the thrown error, then through
            // the call that turns it into null.
            engine.Resources().LoadOrThrow(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), File(path + ".wav").string()) << path;
            EXPECT_NE(e.Message().find(says), std::string::npos) << path << ": " << e.what();
        }
        EXPECT_EQ(Resources::Load<AudioClip>(path), nullptr) << "logged, then none: " << path;
    }
    // One error per file, seven in all: the throwing load leaves the logging to its caller, and a
    // failed path is reported again when the other call tries it.
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), expected.size());
}

TEST_F(AudioClips, AJsonAssetOfTheClipClassIsRefused) {
    engine.Resources().RegisterSource("Fake", {{"type", "AudioClip"}});
    try {
        engine.Resources().LoadOrThrow("Fake");
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        // The error points at the type field, because a clip can only come from a sound file, not
        // from JSON.
        EXPECT_EQ(e.Location(), "/type");
        EXPECT_NE(e.Message().find("sound file"), std::string::npos) << e.what();
    }
}

TEST_F(AudioClips, AContentFieldNamesAClipByItsPath) {
    WriteSound(File("Audio/Beep.wav"), Sine(480, 440, AudioFormat::kSampleRate), 1, AudioFormat::kSampleRate);
    // With no samples this file exists but is refused when loaded, which makes the template below
    // fail through its reference.
    WriteSound(File("Audio/Broken.wav"), {}, 1, AudioFormat::kSampleRate);
    engine.Resources().RegisterSource(
        "Templates/Speaker",
        {{"node",
          {{"name", "Speaker"},
           {"components", {{{"type", "AudioSource"}, {"clip", {{"asset", "Audio/Beep"}}}}}}}}});
    engine.Resources().RegisterSource(
        "Templates/Broken",
        {{"node",
          {{"name", "Broken"},
           {"components", {{{"type", "AudioSource"}, {"clip", {{"asset", "Audio/Broken"}}}}}}}}});
    EXPECT_NE(Resources::Load<SceneNode>("Templates/Speaker"), nullptr)
        << ::testing::PrintToString(log.Lines());
    try {
        engine.Resources().LoadOrThrow("Templates/Broken");
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        // The template's own path has no "Broken.wav" in it, so finding that text proves the error
        // names the sound file at fault.
        EXPECT_NE(std::string(e.what()).find("Broken.wav"), std::string::npos) << e.what();
    }
}

TEST_F(AudioClips, ClipsMadeAtRunTimeAreCheckedLikeFiles) {
    AudioClip* made = AudioClip::Create("Tone", 2, 24000, {0.0f, 0.0f, 1.0f, -1.0f});
    ASSERT_NE(made, nullptr);
    // Two stereo frames at 24000 Hz become four at the mix rate.
    EXPECT_EQ(made->samples(), 4);
    EXPECT_EQ(made->channels(), 2);
    // Three values do not divide into whole stereo frames.
    EXPECT_EQ(AudioClip::Create("Odd", 2, 48000, {0.1f, 0.2f, 0.3f}), nullptr);
    EXPECT_EQ(AudioClip::Create("Slow", 1, 10, {0.1f}), nullptr);
    // Past the largest sample either way, after samples that are fine, the first bad one is named.
    EXPECT_EQ(AudioClip::Create("Loud", 2, 48000, {0.1f, 16.0f, -16.0f, 0.2f, 0.3f, -16.5f, 20.0f, 0.0f}),
              nullptr);
    EXPECT_EQ(AudioClip::Create("Low", 1, 48000, {-0.5f, -1.0f, -16.25f}), nullptr);
    // The refusals log in call order, so entries 2 and 3 belong to Loud and Low. In Loud, 16 and
    // -16 are still allowed; -16.5 at index 5 is in frame 5 / 2 = 2, and the 20 in frame 3 goes
    // unmentioned.
    const std::vector<std::string> errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[2], "Loud: sample frame 2 is -16.5, beyond the largest sample, 16");
    EXPECT_EQ(errors[3], "Low: sample frame 2 is -16.25, beyond the largest sample, 16");
}

TEST_F(AudioClips, TheWavWriterWritesWhatAClipReadsBackAndClips) {
    std::string error;
    auto writer = WavWriter::Open(File("Out.wav"), 2, AudioFormat::kSampleRate, error);
    ASSERT_NE(writer, nullptr) << error;
    writer->Write(std::vector<float>{0.25f, -0.5f, 1.5f, -3.0f});
    // A second write appends to the first, so six values make the three frames expected below.
    writer->Write(std::vector<float>{0.0f, 1.0f});
    // The file is read back only after closing.
    ASSERT_TRUE(writer->Close(error)) << error;

    auto clip = AudioClip::Decode("Out.wav", ReadBytes(File("Out.wav")));
    ASSERT_EQ(clip->samples(), 3);
    // Full scale is lopsided in 16 bits: 1.5 and even 1.0 come back as 32767 / 32768, while -3 is
    // held at -1.
    const std::vector<float> expected = {0.25f, -0.5f, 32767 / 32768.0f, -1.0f, 0.0f, 32767 / 32768.0f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(clip->Data()[i], expected[i], 1.0 / 32768) << i;

    // Opening does not create missing folders; it gives null and fills in the error text.
    EXPECT_EQ(WavWriter::Open(File("No/Such/Folder/Out.wav"), 2, AudioFormat::kSampleRate, error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tumble
