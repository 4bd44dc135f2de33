#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/audio_mgr.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/content/resources.h"
#include "tests/support/engine_fixture.h"

namespace tumble {
namespace {

// The shipped scenes: the menu and the levels start their music as they start.
class SceneMusicOnContent : public testing::EngineFixture {
protected:
    SceneMusicOnContent() : EngineFixture(testing::ContentSettings()) {}

    // The clip the music plays, by resource path; "" when none plays.
    std::string Playing() {
        AudioMgr* mgr = AudioMgr::Instance();
        AudioSource* music = mgr ? mgr->PlayingBgm() : nullptr;
        AudioClip* clip = music ? music->clip.get() : nullptr;
        return clip ? std::string(clip->ResourcePath()) : "";
    }
};

TEST_F(SceneMusicOnContent, TheMenuAndEachLevelPlayTheirMusicOneLoopAtATime) {
    AudioModule& mix = engine.Module<AudioModule>();
    engine.LoadScene("Scenes/Menu");
    Frame();
    EXPECT_EQ(Playing(), "Audio/MenuMusic");
    EXPECT_EQ(mix.PlayingCount(), 1);

    engine.LoadScene("Scenes/Level1");
    Frames(3);
    EXPECT_EQ(Playing(), "Audio/LevelMusic");
    EXPECT_EQ(mix.PlayingCount(), 1);
    const float into = AudioMgr::Instance()->PlayingBgm()->time();
    EXPECT_GT(into, 0);

    // The next level shares the music: it goes on where it was.
    engine.LoadScene("Scenes/level2");
    Frame();
    EXPECT_EQ(Playing(), "Audio/LevelMusic");
    EXPECT_GT(AudioMgr::Instance()->PlayingBgm()->time(), into);
    EXPECT_EQ(mix.PlayingCount(), 1);

    engine.LoadScene("Scenes/Menu");
    Frame();
    EXPECT_EQ(Playing(), "Audio/MenuMusic");
    EXPECT_EQ(mix.PlayingCount(), 1);
    AudioMgr::Instance()->SetBGMMute(true);
    Frame();
    float peak = 0;
    for (float v : mix.LastBlock())
        peak = std::max(peak, std::abs(v));
    EXPECT_EQ(peak, 0) << "a muted menu is silent";
}

}  // namespace
}  // namespace tumble
