/*
 * Checks music and effects by the sound that comes out, not only by the manager's state. A test
 * takes the manager from AudioMgr::Instance, plays something, runs a frame and reads the block
 * that AudioModule mixed in it, so a check on sound has to follow a frame. Mutes and volumes are
 * also checked in the mixers' parameters and in the stored preferences. The second fixture builds
 * one engine after another on the same preference file to see what carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/audio_mgr.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/content/resources.h"
#include "platform/prefs/prefs.h"
#include "tests/support/engine_fixture.h"

namespace tumble {
namespace {

// Takes magnitudes, so negative swings count too. An empty or silent block gives exactly 0, which
// is why the mute checks can compare with 0 instead of a tolerance.
float Peak(std::span<const float> block) {
    float peak = 0;
    for (float v : block)
        peak = std::max(peak, std::abs(v));
    return peak;
}

// The shipped content: the manager's template with its two mixers, and the generated clips.
class AudioMgrOnContent : public testing::EngineFixture {
protected:
    AudioMgrOnContent() : EngineFixture(testing::ContentSettings()) {}

    // The mixer has to exist, since the result is dereferenced unchecked. Loading the same path
    // again must give the same object, because the tests compare its address with the manager's.
    AudioMixer& Music() { return *Resources::Load<AudioMixer>("Audio/Mixers/Music"); }
    AudioMixer& Effects() { return *Resources::Load<AudioMixer>("Audio/Mixers/Effects"); }
    // Moves the engine on by one frame, so two calls hear two successive blocks, not the same one
    // twice.
    float Heard() {
        Frame();
        return Peak(engine.Module<AudioModule>().LastBlock());
    }
};

TEST_F(AudioMgrOnContent, TheManagerComesFromItsTemplateWithBothMixerLists) {
    AudioMgr* mgr = AudioMgr::Instance();
    ASSERT_NE(mgr, nullptr) << ::testing::PrintToString(log.Lines());
    ASSERT_EQ(mgr->bgmAMList.size(), 1u);
    ASSERT_EQ(mgr->fxAMList.size(), 1u);
    EXPECT_EQ(mgr->bgmAMList[0].get(), &Music());
    EXPECT_EQ(mgr->fxAMList[0].get(), &Effects());
    EXPECT_FALSE(mgr->IsBgmMuted());
    EXPECT_FALSE(mgr->IsFxMuted());
    // Asking again must not build a second manager.
    EXPECT_EQ(AudioMgr::Instance(), mgr);
    EXPECT_EQ(mgr->Node().GetScene(), &engine.SurvivorScene());
}

TEST_F(AudioMgrOnContent, MusicAndEffectsPlayByNameThroughTheirMixers) {
    AudioMgr* mgr = AudioMgr::Instance();
    mgr->PlayFx("Interact");
    EXPECT_GT(Heard(), 0.05f) << "the effect sounds in the frame it was played";
    // The sources hang below the manager's node. No music has played yet, so the one found here
    // belongs to the effect.
    const std::vector<AudioSource*> fx = mgr->Node().GetComponentsInChildren<AudioSource>();
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->clip.get(), Resources::Load<AudioClip>("Interact"));
    EXPECT_EQ(fx[0]->outputAudioMixerGroup.get(), Effects().OutputGroup());

    mgr->SetFXMute(true);
    mgr->PlayFx("Interact");
    EXPECT_EQ(Heard(), 0) << "muted effects are silent";
    mgr->PlayBgm("Audio/MenuMusic");
    EXPECT_GT(Heard(), 0.01f) << "music is not muted with the effects";
    mgr->SetBGMMute(true);
    EXPECT_EQ(Heard(), 0);
    // Muting writes -80 to the mixer's "Volume" and leaves the source running, which is why the
    // music is heard again after unmuting without a new PlayBgm.
    EXPECT_FLOAT_EQ(*Music().GetFloat("Volume"), -80);
    mgr->SetBGMMute(false);
    EXPECT_GT(Heard(), 0.01f) << "the music played on, silenced";
}

// The loudest ratio of the block to the clip's own samples from its start, over the samples that are not
// near silence: 1 when one copy of the clip sounds, 2 when two loops play over each other.
float CopiesHeard(std::span<const float> block, const AudioClip& clip) {
    const std::span<const float> data = clip.Data();
    float copies = 0;
    // The block holds two interleaved samples a frame, hence the halving. The smaller of both
    // lengths keeps the loop inside a clip that is shorter than the block.
    const size_t frames = std::min(block.size() / 2, static_cast<size_t>(clip.samples()));
    for (size_t i = 0; i < frames; ++i) {
        // Compares left channels: for frame 3 that is data[3] in a mono clip, data[6] in a stereo
        // one and block[6] in the output.
        const float source = data[clip.channels() == 1 ? i : 2 * i];
        // Skipping quiet samples avoids dividing by zero or by values so small that rounding would
        // swamp the ratio. A source sample of 0.2 heard as 0.4 gives 2, so two loops are playing.
        if (std::abs(source) > 0.01f) copies = std::max(copies, block[2 * i] / source);
    }
    return copies;
}

TEST_F(AudioMgrOnContent, MusicPlaysOneLoopAtATimeAndAnotherClipReplacesIt) {
    AudioMgr* mgr = AudioMgr::Instance();
    AudioClip* menu = Resources::Load<AudioClip>("Audio/MenuMusic");
    AudioClip* level = Resources::Load<AudioClip>("Audio/LevelMusic");
    ASSERT_TRUE(menu && level);
    AudioModule& mix = engine.Module<AudioModule>();
    mgr->PlayBgm("Audio/MenuMusic");
    mgr->PlayBgm("Audio/MenuMusic");
    // The same clip asked for by name and by pointer must count as the same music.
    mgr->PlayBgmByAudioClip(menu);
    Frame();
    EXPECT_EQ(mix.PlayingCount(), 1);
    // This comparison holds only for the first block after the start, since CopiesHeard lines the
    // block up with the clip's first sample.
    EXPECT_NEAR(CopiesHeard(mix.LastBlock(), *menu), 1, 1e-4) << "one copy of the music, from its start";
    AudioSource* music = mgr->PlayingBgm();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip.get(), menu);

    // Past its end it loops, and playing it again does not restart it.
    const float heardFor = menu->length() + 0.5f;
    // The cast rounds down and the added frame makes up for it, so at least the clip's length plus
    // half a second has passed. With a clip of 2 s and a step of 1/60 s that is about 151 frames.
    Frames(static_cast<int32_t>(heardFor / step) + 1);
    EXPECT_EQ(mgr->PlayingBgm(), music);
    const float at = music->time();
    EXPECT_GT(at, 0);
    mgr->PlayBgm("Audio/MenuMusic");
    // No frame runs between the two readings, so any difference could only come from a restart.
    EXPECT_EQ(music->time(), at);

    mgr->PlayBgm("Audio/LevelMusic");
    Frame();
    EXPECT_EQ(mix.PlayingCount(), 1) << "the menu music stopped for the level's";
    ASSERT_NE(mgr->PlayingBgm(), nullptr);
    EXPECT_EQ(mgr->PlayingBgm()->clip.get(), level);
    EXPECT_NEAR(CopiesHeard(mix.LastBlock(), *level), 1, 1e-4);

    mgr->SetBGMMute(true);
    EXPECT_EQ(Heard(), 0) << "a mute silences the music";
    EXPECT_EQ(mix.PlayingCount(), 1) << "and it plays on, silent";
}

TEST_F(AudioMgrOnContent, AMissingClipLeavesTheSourceSilentAndIsLogged) {
    AudioMgr* mgr = AudioMgr::Instance();
    mgr->PlayFx("Audio/NoSuchClip");
    EXPECT_EQ(Heard(), 0);
    EXPECT_TRUE(log.Contains("AudioMgr: no audio clip at \"Audio/NoSuchClip\""))
        << ::testing::PrintToString(log.Lines());
    mgr->PlayFxByAudioClip(nullptr);
    // Adding both counts finds the source whether or not it has gone back to the pool. The one
    // counted was taken for the missing name; the null clip added none.
    EXPECT_EQ(mgr->fxPool.CurrentCount() + static_cast<int32_t>(mgr->fxPool.acquiredQueue.size()), 1)
        << "no clip acquires nothing";
}

TEST_F(AudioMgrOnContent, VolumesShareTheMixersParameterWithTheMuteSwitch) {
    AudioMgr* mgr = AudioMgr::Instance();
    mgr->SetFXVolume(-20);
    EXPECT_FLOAT_EQ(mgr->FXVolume(), -20);
    EXPECT_FALSE(mgr->IsFxMuted());
    // The default of -1 would show a missing key, so 0 means that "not muted" is really stored and
    // that setting a volume left it alone.
    EXPECT_EQ(Prefs::GetInt(AudioMgr::kFxMutedKey, -1), 0);
    // The effects were not muted, yet the call still writes 0 over the -20. Code that wants its
    // own volume has to set it again after unmuting.
    mgr->SetFXMute(false);
    EXPECT_FLOAT_EQ(mgr->FXVolume(), 0) << "unmuting discards the volume";
    mgr->SetBGMVolume(-6);
    EXPECT_FLOAT_EQ(mgr->BgmVolume(), -6);
    // With no mixer to ask, the volume reads as 0 instead of indexing an empty list.
    mgr->bgmAMList.clear();
    EXPECT_FLOAT_EQ(mgr->BgmVolume(), 0);
}

TEST_F(AudioMgrOnContent, ElevenEffectsInOneFrameLeaveTenSourcesTheFirstRestarted) {
    AudioMgr* mgr = AudioMgr::Instance();
    // All ten start within one frame, so none has finished and each needs a source of its own.
    for (int i = 0; i < 10; ++i)
        mgr->PlayFx("Audio/Click");
    const std::vector<AudioSource*> ten = mgr->Node().GetComponentsInChildren<AudioSource>();
    ASSERT_EQ(ten.size(), 10u);
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                // This is the text the pool itself logs, so rewording it there
                                // breaks the count here.
                                return line.find("当前预制体为空 - 生成临时物体") != std::string::npos;
                            }),
              10)
        << "each bare source is said in the log as the pool makes it";
    // Moves the ten sources past their start; otherwise the time of 0 checked below would not
    // prove a restart.
    Frame();
    mgr->PlayFx("Audio/Coin");
    const std::vector<AudioSource*> after = mgr->Node().GetComponentsInChildren<AudioSource>();
    EXPECT_EQ(after.size(), 10u);
    EXPECT_EQ(ten[0]->clip.get(), Resources::Load<AudioClip>("Audio/Coin"))
        << "the oldest takes the eleventh";
    EXPECT_TRUE(ten[0]->IsPlaying());
    EXPECT_EQ(ten[0]->time(), 0) << "from the start";
    EXPECT_EQ(ten[1]->clip.get(), Resources::Load<AudioClip>("Audio/Click"));
}

TEST_F(AudioMgrOnContent, MuteChangesAreFlushedThenObserved) {
    std::vector<std::string> seen;
    AudioMgr::OnBgmMuteChanged.Add([&](bool muted) {
        // Reading the preference inside the handler shows the order: the new value is already
        // stored when observers are told.
        seen.push_back(std::string("bgm ") + (muted ? "on" : "off") + " stored " +
                       std::to_string(Prefs::GetInt(AudioMgr::kBgmMutedKey, -1)));
    });
    AudioMgr::OnFxMuteChanged.Add(
        [&](bool muted) { seen.push_back(std::string("fx ") + (muted ? "on" : "off")); });
    AudioMgr* mgr = AudioMgr::Instance();
    EXPECT_TRUE(seen.empty()) << "starting raises nothing";
    mgr->SetBGMMute(true);
    // Repeating the current state raises nothing, so the four calls below leave three entries.
    mgr->SetBGMMute(true);
    mgr->SetFXMute(true);
    mgr->SetBGMMute(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"bgm on stored 1", "fx on", "bgm off stored 0"}));
}

TEST_F(AudioMgrOnContent, AHandlerThatDestroysTheManagerIsSafe) {
    AudioMgr* mgr = AudioMgr::Instance();
    // The reference turns null when the node is destroyed, so the result can be tested without
    // touching the manager pointer, which dangles after the mute call.
    const Ref<SceneNode> node(&mgr->Node());
    // The manager disappears in the middle of SetFXMute, which therefore must not use its own
    // members once the handlers have run.
    AudioMgr::OnFxMuteChanged.Add([&](bool) { engine.DestroyImmediate(node.get()); });
    mgr->SetFXMute(true);
    EXPECT_EQ(node.get(), nullptr);
    EXPECT_EQ(Prefs::GetInt(AudioMgr::kFxMutedKey, -1), 1);
}

// The mute switches outlive the program: a new engine on the same preference file starts muted.
class AudioMgrAcrossRuns : public ::testing::Test {
protected:
    // A file of its own beside the default one, shared by the engines that a test builds in turn.
    std::filesystem::path prefs = Prefs::DefaultFile().parent_path() / "mute-test.sqlite3";
    EngineSettings Settings() const {
        EngineSettings settings = testing::ContentSettings();
        settings.prefsFile = prefs;
        return settings;
    }
};

// Each block destroys its engine before the next is built, so a later run can learn the mutes only
// from the preference file.
TEST_F(AudioMgrAcrossRuns, MuteStatesHoldAfterARestart) {
    {
        Engine engine(Settings());
        AudioMgr::Instance()->SetBGMMute(true);
    }
    {
        Engine engine(Settings());
        AudioMgr* mgr = AudioMgr::Instance();
        ASSERT_NE(mgr, nullptr);
        EXPECT_TRUE(mgr->IsBgmMuted());
        EXPECT_FALSE(mgr->IsFxMuted());
        EXPECT_FLOAT_EQ(mgr->BgmVolume(), -80) << "every music mixer is silenced at start";
        EXPECT_FLOAT_EQ(mgr->FXVolume(), 0);
        mgr->SetBGMMute(false);
        mgr->SetFXMute(true);
    }
    {
        Engine engine(Settings());
        AudioMgr* mgr = AudioMgr::Instance();
        EXPECT_FALSE(mgr->IsBgmMuted());
        EXPECT_TRUE(mgr->IsFxMuted());
        EXPECT_FLOAT_EQ(mgr->FXVolume(), -80);
    }
}

TEST_F(AudioMgrAcrossRuns, DamagedStoredMutesAreLoggedAndReadAsNotMuted) {
    struct Case {
        const char* name;
        void (*store)();
        // A missing key is the normal state of a first run and must not be logged, unlike a value
        // of the wrong type or range.
        bool logged;
    };
    const std::vector<Case> cases = {
        {"text", [] { Prefs::SetString(AudioMgr::kBgmMutedKey, "yes"); }, true},
        {"float", [] { Prefs::SetFloat(AudioMgr::kBgmMutedKey, 1.0f); }, true},
        {"two", [] { Prefs::SetInt(AudioMgr::kBgmMutedKey, 2); }, true},
        {"absent", [] { Prefs::DeleteKey(AudioMgr::kBgmMutedKey); }, false},
    };
    for (const Case& c : cases) {
        {
            // This engine only opens the preference file for the store. It is gone before the next
            // one reads the file.
            Engine engine(Settings());
            c.store();
        }
        Engine engine(Settings());
        // Has to exist before the manager is first asked for, because the stored value is read,
        // and complained about, when the manager starts.
        LogCapture log;
        AudioMgr* mgr = AudioMgr::Instance();
        EXPECT_FALSE(mgr->IsBgmMuted()) << c.name;
        EXPECT_EQ(log.Contains("AudioMgr: the stored \"BGM_MUTED\" is not 0 or 1; it reads as not muted"),
                  c.logged)
            << c.name << ": " << ::testing::PrintToString(log.Lines());
        // Holds for the absent key too: with -1 as the default, a 0 can only come from a value
        // written at start.
        EXPECT_EQ(Prefs::GetInt(AudioMgr::kBgmMutedKey, -1), 0)
            << c.name << ": written anew when the manager starts";
    }
}

}  // namespace
}  // namespace tumble
