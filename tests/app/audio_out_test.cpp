/*
 * Checks the sound file the program writes for a run, from the command line to the decoded
 * samples. SetUp builds a small content root whose one scene holds AudioOutTestFx, Run plays 60
 * frames of it, and Written decodes the result for Peak to measure. The preference file is shared
 * between a test and the program it runs, which is how the muted case reaches the program's
 * settings.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "audio/audio_mgr.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_format.h"
#include "platform/content/registration.h"
#include "platform/prefs/prefs.h"
#include "tests/support/program_run.h"

namespace tumble {

// Plays the interaction's effect through the manager in one chosen frame of a run.
class AudioOutTestFx : public Component {
public:
    int32_t atFrame = 1;

protected:
    void OnFrame() override {
        // Counts before comparing, so the first frame is 1 and atFrame 30 plays after 29 whole
        // frames.
        if (++frame_ == atFrame) AudioMgr::Instance()->PlayFx("Interact");
    }

private:
    int32_t frame_ = 0;
};

TUMBLE_REGISTER(AudioOutTestFx) {
    t.Base<Component>().Field("atFrame", &AudioOutTestFx::atFrame);
}

namespace {

namespace fs = std::filesystem;

// A run of the program on a content root holding the manager, its mixers, the effect and one scene that plays
// it at frame 30 of 60 (1/60 s each: 800 sample frames).
class AudioOut : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tumble-audio-out-" + std::to_string(::getpid()));
    fs::path content = dir / "content";
    fs::path prefs = dir / "prefs.sqlite3";
    fs::path wav = dir / "run.wav";

    void SetUp() override {
        const fs::path shipped = TUMBLE_TEST_CONTENT_DIR;
        fs::create_directories(content / "Scenes");
        fs::create_directories(content / "Audio");
        fs::create_directories(content / "Singleton");
        // Only the audio manager: the program reads every template, and the others name content left out
        // here.
        fs::copy_file(shipped / "Singleton" / "AudioMgr.json", content / "Singleton" / "AudioMgr.json");
        fs::copy(shipped / "Audio" / "Mixers", content / "Audio" / "Mixers", fs::copy_options::recursive);
        fs::copy_file(shipped / "Interact.wav", content / "Interact.wav");
        // The temporary stream closes at the end of its statement, so the file is complete before
        // the program reads it.
        std::ofstream(content / "project.json") << R"({"scenes": ["Scenes/Default"]})";
        std::ofstream(content / "Scenes" / "Default.json")
            << R"({"nodes": [{"name": "Fx", "components": [{"type": "AudioOutTestFx", "atFrame": 30}]}]})";
    }
    void TearDown() override { fs::remove_all(dir); }

    ProgramResult Run(std::vector<std::string> extra, std::string& out, std::string& err) {
        std::vector<std::string> args = {"--content",    content.string(), "--prefs",
                                         prefs.string(), "--frames",       "60"};
        args.insert(args.end(), extra.begin(), extra.end());
        return testing::RunTumble(std::move(args), out, err);
    }
    std::unique_ptr<AudioClip> Written() const {
        std::ifstream in(wav, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return AudioClip::Decode(wav.string(), bytes);
    }
    // The loudest sample of the stereo frames [from, to).
    static float Peak(const AudioClip& clip, int64_t from, int64_t to) {
        float peak = 0;
        // Samples are interleaved, so frame n lies at 2n and 2n + 1: Peak(clip, 0, 800) reads
        // indexes 0 to 1599. The second bound cuts a range that runs past the clip's end.
        for (int64_t i = 2 * from; i < 2 * to && i < static_cast<int64_t>(clip.Data().size()); ++i)
            peak = std::max(peak, std::abs(clip.Data()[static_cast<size_t>(i)]));
        return peak;
    }
};

TEST_F(AudioOut, TheRunsMixIsWrittenWithTheEffectAtTheFrameItPlays) {
    std::string out, err;
    ASSERT_EQ(Run({"--audio-out", wav.string()}, out, err), ProgramResult::Ok) << err;
    EXPECT_NE(out.find("Sound: 1.00 s written to " + wav.string()), std::string::npos) << out;
    const std::unique_ptr<AudioClip> clip = Written();
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->samples(), AudioFormat::kSampleRate, 2);
    // Frame 30 starts after 29 frames of 800, at sample frame 23200. The checks leave 2 sample
    // frames on either side, ending the silence at 23198 and starting the effect at 23202.
    constexpr int64_t kFrame30 = 29 * 800;
    EXPECT_EQ(Peak(*clip, 0, kFrame30 - 2), 0) << "silence before the effect";
    EXPECT_GT(Peak(*clip, kFrame30 + 2, kFrame30 + 800), 0.05f) << "the effect sounds from its frame on";
}

TEST_F(AudioOut, AMutedRunIsSilent) {
    {
        // The block destroys the store before the program opens the same file.
        PrefsStore store(prefs);
        store.SetInt(AudioMgr::kFxMutedKey, 1);
    }
    std::string out, err;
    ASSERT_EQ(Run({"--audio-out", wav.string()}, out, err), ProgramResult::Ok) << err;
    const std::unique_ptr<AudioClip> clip = Written();
    // The same effect peaks above 0.05 in the unmuted test, so zero here comes from the mute.
    EXPECT_EQ(Peak(*clip, 0, clip->samples()), 0);
}

TEST_F(AudioOut, AFileThatCannotBeMadeIsABadArgument) {
    std::string out, err;
    // SetUp makes no "no/such" folder, so the output file has no parent to be created in.
    EXPECT_EQ(Run({"--audio-out", (dir / "no" / "such" / "folder.wav").string()}, out, err),
              ProgramResult::BadArguments);
    EXPECT_NE(err.find("cannot write the sound to"), std::string::npos) << err;
}

}  // namespace
}  // namespace tumble
