/*
 * Plays the game's own touch controls with simulated fingers and checks what gameplay reads: the
 * stick vector, the look delta and the button flags, all held as static state. The fixture places
 * the controls under a canvas and adds a probe that records the buttons frame by frame. Tests
 * touch, step a frame, and then compare values or the recorded sequence.
 */
#include <gtest/gtest.h>

#include "input/attack_btn.h"
#include "input/jump_btn.h"
#include "input/look_delta.h"
#include "input/matey_jump_btn.h"
#include "input/move_stick.h"
#include "input/slow_btn.h"
#include "input/ti_btn.h"
#include "platform/content/resources.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/ui/canvas.h"
#include "support/engine_fixture.h"
#include "support/recorder.h"

namespace tumble {
namespace {

// The authored touch controls, laid out on a 1280x720 overlay canvas and touched where a player would.
class TouchControlsContent : public testing::EngineFixture {
protected:
    TouchControlsContent() : EngineFixture(testing::ContentSettings()) {}

    InputDriver& driver = Driver();
    SceneNode* controls = nullptr;
    std::vector<std::string> flags;  // "J" jump held, "A" attack down, "T", "M" down, per frame

    void SetUp() override {
        Canvas* canvas = SceneNode::Create("InGameCanvas")->AddComponent<Canvas>();
        SceneNode* source = Resources::Load<SceneNode>("UI/Controls/TouchControls");
        ASSERT_NE(source, nullptr) << (log.Lines().empty() ? "" : log.Lines().front());
        controls = Instantiate(*source, &canvas->Node());
        auto* reader = SceneNode::Create("Reader")->AddComponent<testing::Probe>("reader");
        reader->onFrame = [this](testing::Probe&) {
            // An entry is added even when no button is down, so an empty string still stands for
            // one frame.
            flags.push_back(std::string(JumpBtn::IsPressed ? "J" : "") + (AttackBtn::IsDown ? "A" : "") +
                            (TiBtn::IsDown ? "T" : "") + (MateyJumpBtn::IsDown ? "M" : ""));
        };
        // This frame runs before the test begins, and its entry is dropped so that the first one
        // left belongs to the test.
        Frame();
        flags.clear();
    }
};

TEST_F(TouchControlsContent, TheLeftSideIsAFloatingMovementStick) {
    SceneNode* ring = controls->Find("MoveStick/Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->ActiveSelf());
    driver.TouchDown(0, {200, 200});
    Frame();
    EXPECT_TRUE(ring->ActiveSelf());
    // 75 px straight up from where the finger landed reads as 0.5 on y and nothing on x.
    driver.TouchMove(0, {200, 275});
    Frame();
    EXPECT_NEAR(MoveStick::input.x, 0, 1e-4f);
    EXPECT_NEAR(MoveStick::input.y, 0.5f, 1e-4f);
    driver.TouchUp(0);
    Frame();
    EXPECT_EQ(MoveStick::input, Vector2(0, 0));
    EXPECT_FALSE(ring->ActiveSelf());
}

TEST_F(TouchControlsContent, TheRightSideLooksAndItsCornerHoldsTheButtons) {
    driver.TouchDown(0, {800, 500});
    Frame();
    driver.TouchMove(0, {830, 500});
    Frame();
    EXPECT_NEAR(LookDelta::CurDelta.x, 3, 1e-4f);
    driver.TouchUp(0);
    Frame();
    // Drops the frames spent looking, so the list below starts at the jump tap.
    flags.clear();
    Tap({1170, 110});  // jump: a tap reads held for no frame
    driver.TouchDown(0, {1170, 110});
    Frame();
    driver.TouchUp(0);
    Frame();
    Tap({1000, 90});   // attack
    Tap({1170, 280});  // the first action
    Tap({1020, 240});  // the MateyJump action
    // One entry for each frame: the jump tap, jump held, its release, then a single frame for each
    // of the other three taps.
    EXPECT_EQ(flags, (std::vector<std::string>{"", "J", "", "A", "T", "M"}));
}

TEST_F(TouchControlsContent, TheSlowButtonStartsLockedBehindItsMask) {
    SceneNode* mask = controls->Find("SlowBtn/Mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->ActiveSelf());
    AdMgr& ads = AdMgr::Install();
    Tap({860, 80});
    EXPECT_EQ(ads.rewardsRequested(), 1);
    EXPECT_FALSE(SlowBtn::IsPressed);
    // The advertisement's window covers the screen while it plays.
    FramesUntil([&] { return !ads.IsShowingReward(); });
    // The tap asked for one rewarded advertisement without pressing the button; the mask is found
    // hidden once that has finished.
    EXPECT_FALSE(mask->ActiveSelf());
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace tumble
