/*
 * Drives two sound switches with simulated taps and checks that each moves its own audio channel.
 * The fixture registers a small overlay scene and turns the two mute events of AudioMgr into lines
 * of one shared list; Place then instantiates the scene and runs a frame. A tap travels from the
 * toggle to the audio manager, and the result is read back from the manager, the stored
 * preferences and the list. The second case goes the other way, from stored state to switch, and
 * there the list must stay empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_mgr.h"
#include "flow/mute_toggle.h"
#include "platform/content/resources.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/toggle.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// Two switches on an overlay canvas, wired as the menu wires them: music at the left, effects at the right.
const char* kSwitches =
    R"({"node": {"name": "Switches", "components": [{"type": "Canvas"}, {"type": "UIRect"}],
    "children": [
      {"name": "Music", "id": "Music", "components": [
        {"type": "UIRect", "sizeDelta": [100, 100], "anchoredPosition": [-200, 0]}, {"type": "Image"},
        {"type": "Toggle", "isOn": true, "onValueChanged": [{"target": "#Music", "method": "SetSoundOn"}]},
        {"type": "MuteToggle", "channel": "Music"}]},
      {"name": "Effects", "id": "Effects", "components": [
        {"type": "UIRect", "sizeDelta": [100, 100], "anchoredPosition": [200, 0]}, {"type": "Image"},
        {"type": "Toggle", "isOn": true, "onValueChanged": [{"target": "#Effects", "method": "SetSoundOn"}]},
        {"type": "MuteToggle", "channel": "Effects"}]}]}})";

// The anchored offsets count from the screen centre at (640, 360), so the switches sit at 640 -
// 200 = 440 and 640 + 200 = 840.
constexpr Vector2 kMusicAt{440, 360}, kEffectsAt{840, 360};

class MuteToggleTest : public testing::EngineFixture {
protected:
    MuteToggleTest() {
        engine.Resources().RegisterSource("Test/Switches", Json::parse(kSwitches));
        AudioMgr::OnBgmMuteChanged.Add(
            [this](bool muted) { changes.push_back(muted ? "music off" : "music on"); });
        AudioMgr::OnFxMuteChanged.Add([this](bool muted) { changes.push_back(muted ? "fx off" : "fx on"); });
    }

    SceneNode* Place() {
        SceneNode* source = Resources::Load<SceneNode>("Test/Switches");
        EXPECT_NE(source, nullptr);
        SceneNode* copy = source ? Instantiate(*source) : nullptr;
        Frame();
        return copy;
    }
    static Toggle* ToggleOf(SceneNode* root, const char* name) {
        return root->Find(name)->GetComponent<Toggle>();
    }

    // Holds both channels in the order raised, so one comparison checks order, count and
    // direction.
    std::vector<std::string> changes;
};

TEST_F(MuteToggleTest, ATapMutesItsOwnChannelAndStoresItAtOnce) {
    SceneNode* root = Place();
    AudioMgr* audio = AudioMgr::Instance();
    ASSERT_NE(audio, nullptr);
    Tap(kMusicAt);
    EXPECT_FALSE(ToggleOf(root, "Music")->IsOn());
    EXPECT_TRUE(audio->IsBgmMuted());
    EXPECT_FALSE(audio->IsFxMuted());
    // The default of -1 tells a key that was never written from a stored 0 or 1.
    EXPECT_EQ(Prefs::GetInt(AudioMgr::kBgmMutedKey, -1), 1);
    Tap(kEffectsAt);
    EXPECT_TRUE(audio->IsFxMuted());
    EXPECT_EQ(Prefs::GetInt(AudioMgr::kFxMutedKey, -1), 1);
    Tap(kMusicAt);
    EXPECT_FALSE(audio->IsBgmMuted());
    EXPECT_EQ(Prefs::GetInt(AudioMgr::kBgmMutedKey, -1), 0);
    EXPECT_EQ(changes, (std::vector<std::string>{"music off", "fx off", "music on"}));
}

// The switches show the stored state whenever they are enabled, without touching it.
TEST_F(MuteToggleTest, ShowsTheStoredStateWhenEnabledWithoutChangingIt) {
    AudioMgr::Instance()->SetFXMute(true);
    changes.clear();
    SceneNode* root = Place();
    EXPECT_TRUE(ToggleOf(root, "Music")->IsOn());
    EXPECT_FALSE(ToggleOf(root, "Effects")->IsOn());
    root->SetActive(false);
    // Both channels are flipped while the switches are inactive, so the right display afterwards
    // can come only from enabling them again. The list is cleared after these calls because they
    // raise events of their own.
    AudioMgr::Instance()->SetBGMMute(true);
    AudioMgr::Instance()->SetFXMute(false);
    changes.clear();
    root->SetActive(true);
    EXPECT_FALSE(ToggleOf(root, "Music")->IsOn());
    EXPECT_TRUE(ToggleOf(root, "Effects")->IsOn());
    EXPECT_TRUE(changes.empty()) << ::testing::PrintToString(changes);
    EXPECT_TRUE(AudioMgr::Instance()->IsBgmMuted());
}

}  // namespace
}  // namespace tumble
