/*
 * Tests the audio mixer asset: a tree of groups with volumes in decibels, and named parameters
 * that change those volumes at run time. Mixers are registered as JSON in the engine's resources
 * and loaded from there, so no files on disk are needed. The tests follow a volume from the JSON
 * or a parameter into the gain of a group and the groups below it. The last one feeds in malformed
 * mixers and checks where in the JSON each error points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace tumble {
namespace {

class AudioMixers : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;

    // Registers the source before loading it by the same path. A mixer that fails to load comes
    // back as null, so callers assert on the result first.
    AudioMixer* Load(const std::string& path, Json json) {
        engine.Resources().RegisterSource(path, std::move(json));
        return Resources::Load<AudioMixer>(path);
    }
    // Menu sits under Music, which sits under Master, and Fx hangs directly from Master. Only
    // Music gives a volume; the others start at 0 dB, a gain of 1.
    AudioMixer* Game() {
        return Load("Mixers/Game", Json::parse(R"({"type": "AudioMixer",
            "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -6},
                       {"name": "Menu", "parent": "Music"}, {"name": "Fx", "parent": "Master"}],
            "exposedParameters": [{"name": "Volume", "group": "Master"}, {"name": "MusicVolume", "group": "Music"}]})"));
    }
};

TEST_F(AudioMixers, GroupsFormATreeWhoseGainsMultiply) {
    AudioMixer* mixer = Game();
    ASSERT_NE(mixer, nullptr) << ::testing::PrintToString(log.Lines());
    ASSERT_EQ(mixer->Groups().size(), 4u);
    AudioMixerGroup* master = mixer->FindGroup("Master");
    AudioMixerGroup* menu = mixer->FindGroup("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(mixer->OutputGroup(), master);
    EXPECT_EQ(menu->Parent(), mixer->FindGroup("Music"));
    EXPECT_EQ(master->Parent(), nullptr);
    EXPECT_EQ(&menu->Mixer(), mixer);
    EXPECT_FLOAT_EQ(master->Gain(), 1.0f);
    // Gain is 10 to the power of dB / 20, so -6 dB gives 0.501187. Menu adds nothing of its own
    // and takes that factor from its parent.
    EXPECT_NEAR(menu->Gain(), 0.501187f, 1e-5) << "-6 dB on Music reaches the group below it";
    EXPECT_FLOAT_EQ(mixer->FindGroup("Fx")->Gain(), 1.0f);
    EXPECT_EQ(mixer->FindGroup("Nope"), nullptr);

    EXPECT_TRUE(mixer->SetFloat("Volume", -20));
    // The group was looked up before the change, yet its gain follows: -20 dB on Master is a
    // factor of 0.1, times 0.501187 from Music.
    EXPECT_NEAR(menu->Gain(), 0.1f * 0.501187f, 1e-6);
    EXPECT_NEAR(mixer->FindGroup("Fx")->Gain(), 0.1f, 1e-6);
}

TEST_F(AudioMixers, ExposedParametersSetAndGetTheirGroupsAttenuation) {
    AudioMixer* mixer = Game();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->GetFloat("Volume"), 0.0f);
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), -6.0f);
    // An unknown name gives an empty optional, which keeps it apart from a parameter that stands
    // at 0 dB.
    EXPECT_EQ(mixer->GetFloat("Pitch"), std::nullopt);

    struct Case {
        float set;
        float reads;
        float gain;
    };
    // Settings are held to the range -80 to 20 dB, so -200 reads back as -80 and 35 as 20. The
    // bottom is true silence with a gain of 0, not the 0.0001 the formula would give, while -79.99
    // still follows the formula.
    for (const Case& c :
         {Case{-80, -80, 0}, Case{-200, -80, 0}, Case{-79.99f, -79.99f, 1.00115e-4f}, Case{0, 0, 1},
          Case{20, 20, 10}, Case{35, 20, 10}, Case{-6.0206f, -6.0206f, 0.5f}}) {
        EXPECT_TRUE(mixer->SetFloat("Volume", c.set)) << c.set;
        EXPECT_FLOAT_EQ(*mixer->GetFloat("Volume"), c.reads) << c.set;
        // The tolerance scales with the expected gain, so tiny gains are checked as strictly as
        // large ones and silence must be exactly 0.
        EXPECT_NEAR(mixer->FindGroup("Master")->Gain(), c.gain, c.gain * 1e-4) << c.set;
    }
    const float before = *mixer->GetFloat("Volume");
    EXPECT_FALSE(mixer->SetFloat("Pitch", 1));
    EXPECT_FALSE(mixer->SetFloat("Volume", std::nanf("")));
    EXPECT_EQ(*mixer->GetFloat("Volume"), before) << "a refused value changes nothing";
    // Loading again returns the live mixer and does not read the JSON afresh, so values set during
    // play are not reset.
    EXPECT_EQ(Resources::Load<AudioMixer>("Mixers/Game"), mixer)
        << "the same asset, with its values, for the run";
}

TEST_F(AudioMixers, BadMixersAreContentErrorsAtTheirPlace) {
    struct Case {
        const char* json;
        const char* at;
        const char* says;
    };
    // A parent must be listed before its children, which also rules out cycles. Only the first
    // group may go without one, so a second root fails under the same rule. Volumes outside -80 to
    // 20 are refused here, whereas setting a parameter pulls them into range.
    const std::vector<Case> cases = {
        {R"({"type": "AudioMixer"})", "/groups", "master group"},
        {R"({"type": "AudioMixer", "groups": [{"name": "A", "parent": "B"}]})", "/groups/0/parent",
         "no parent"},
        {R"({"type": "AudioMixer", "groups": [{"name": ""}]})", "/groups/0/name", "has a name"},
        {R"({"type": "AudioMixer", "groups": [{"name": "A"}, {"name": "A", "parent": "A"}]})",
         "/groups/1/name", "a second group"},
        {R"({"type": "AudioMixer", "groups": [{"name": "A"}, {"name": "B", "parent": "C"}, {"name": "C", "parent": "A"}]})",
         "/groups/1/parent", "listed before"},
        {R"({"type": "AudioMixer", "groups": [{"name": "A"}, {"name": "B"}]})", "/groups/1/parent",
         "listed before"},
        {R"({"type": "AudioMixer", "groups": [{"name": "A", "volume": -81}]})", "/groups/0/volume",
         "outside"},
        {R"({"type": "AudioMixer", "groups": [{"name": "A", "volume": 20.5}]})", "/groups/0/volume",
         "outside"},
        {R"({"type": "AudioMixer", "groups": [{"name": "A", "volume": "loud"}]})", "/groups/0/volume", ""},
        {R"({"type": "AudioMixer", "groups": [{"name": "A"}], "exposedParameters": [{"name": "V", "group": "B"}]})",
         "/exposedParameters/0/group", "not a group"},
        {R"({"type": "AudioMixer", "groups": [{"name": "A"}],
             "exposedParameters": [{"name": "V", "group": "A"}, {"name": "V", "group": "A"}]})",
         "/exposedParameters/1/name", "a second parameter"},
        {R"({"type": "AudioMixer", "groups": [{"name": "A"}], "exposedParameters": [{"group": "A"}]})",
         "/exposedParameters/0/name", "has a name"},
        {R"({"type": "AudioMixer", "groups": [{"name": "A", "gain": 1}]})", "/groups/0/gain", ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A path of its own for each case keeps one mixer's source from standing in for another's.
        const std::string path = "Mixers/Bad" + std::to_string(i);
        engine.Resources().RegisterSource(path, Json::parse(cases[i].json));
        try {
            engine.Resources().LoadOrThrow(path);
            ADD_FAILURE() << cases[i].json << " loaded";
        } catch (const ContentError& e) {
            // The source was registered in memory, so the error names it by its resource path with
            // ".json" added.
            EXPECT_EQ(e.File(), path + ".json") << cases[i].json;
            EXPECT_EQ(e.Location(), cases[i].at) << cases[i].json << ": " << e.what();
            EXPECT_NE(e.Message().find(cases[i].says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace tumble
