/*
 * Touches on-screen buttons through the canvas of ControlsTest and checks the flags and events
 * that game code reads from them. A typed suite runs the same tests on five button classes, whose
 * flags belong to the class, so all instances of a class share them. SlowBtn has further tests for
 * its lock, which a rewarded advertisement opens, and InteractBtn has its own because it raises
 * once per touch. The events belong to the classes as well, so each fixture that adds a handler
 * clears it in TearDown.
 */
#include <gtest/gtest.h>

#include "input/attack_btn.h"
#include "input/controls_test_support.h"
#include "input/interact_btn.h"
#include "input/jump_btn.h"
#include "input/matey_jump_btn.h"
#include "input/slow_btn.h"
#include "input/ti_btn.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/ui/button.h"
#include "support/recorder.h"

namespace tumble {
namespace {

// Centre of the button under test. At 120 by 120 it covers 940 to 1060 across and 140 to 260 up,
// far from the second button at (200, 200).
constexpr Vector2 kAt{1000, 200};

// The flags of button class B as a reader sees them in its frame hook: "P" held, "D" down, "U" up.
template <typename B>
std::string Flags() {
    return std::string(B::IsPressed ? "P" : "-") + (B::IsDown ? "D" : "-") + (B::IsUp ? "U" : "-");
}

// Reads the flags from inside a frame as well as after it, because down and up are already cleared
// once the frame is over.
template <typename B>
class MomentaryButtonTest : public testing::ControlsTest {
protected:
    B* button = nullptr;
    std::vector<std::string> seen;  // the flags read by a frame hook, one entry per frame
    // Counts the calls of the class's pressed event, from whichever instance they come.
    int raised = 0;

    void SetUp() override {
        button = MakeButton("Button", kAt);
        // A reader that runs in the frame hooks, as the character control does.
        auto* reader = SceneNode::Create("Reader")->AddComponent<testing::Probe>("reader");
        reader->onFrame = [this](testing::Probe&) { seen.push_back(Flags<B>()); };
        B::PressedEvent().Add([this] { ++raised; });
        // Lets the button and the reader start; clearing the list then makes its first entry the
        // first frame of the test itself.
        Frame();
        seen.clear();
    }
    // The handler captures this fixture, whose members are gone before the engine tears the scene down.
    void TearDown() override { B::PressedEvent().Clear(); }

    B* MakeButton(const std::string& name, Vector2 at) {
        B* made = MakeElement(name, at, {120, 120})->Node().template AddComponent<B>();
        // SlowBtn starts out locked and would ask for an advertisement instead of setting flags,
        // so it is unlocked to behave like the other four.
        if constexpr (std::is_same_v<B, SlowBtn>) made->canUse = true;
        return made;
    }
};

using MomentaryButtons = ::testing::Types<JumpBtn, AttackBtn, MateyJumpBtn, TiBtn, SlowBtn>;
TYPED_TEST_SUITE(MomentaryButtonTest, MomentaryButtons);

// The four frames read as the press, the hold, the release and the rest. Down is set only in the
// first and up only in the third.
TYPED_TEST(MomentaryButtonTest, DownAndUpLastExactlyTheFrameOfTheirPointerEvent) {
    this->Down(kAt);
    this->Frame();
    this->Frame();
    this->Up();
    this->Frame();
    this->Frame();
    EXPECT_EQ(this->seen, (std::vector<std::string>{"PD-", "P--", "--U", "---"}));
    EXPECT_EQ(Flags<TypeParam>(), "---");  // after the frame, too
}

// Both pointer events arrive before the frame hooks run, so held is already false when the reader
// looks. The pressed event needs a held button in the hook and is therefore not raised at all.
TYPED_TEST(MomentaryButtonTest, ATapReadsDownAndUpButNotHeldInItsFrame) {
    this->Down(kAt);
    this->Up();
    this->Frame();
    this->Frame();
    EXPECT_EQ(this->seen, (std::vector<std::string>{"-DU", "---"}));
    EXPECT_EQ(this->raised, 0);
}

// Every live instance raises the event while the shared held flag is set, even the one that is not
// touched. The three frames after the release add nothing to the 60.
TYPED_TEST(MomentaryButtonTest, HoldingRaisesTheEventEveryFramePerInstance) {
    this->MakeButton("Second", {200, 200});
    // Starts the second button, so that it takes part from the first held frame on.
    this->Frame();
    this->raised = 0;
    this->Down(kAt);
    this->Frames(30);
    this->Up();
    this->Frames(3);
    EXPECT_EQ(this->raised, 60);  // 30 frames, two instances
}

// An inactive button gets no pointer events, so the held flag outlives the touch. The next full
// tap after the button is active again brings the flags back to rest.
TYPED_TEST(MomentaryButtonTest, AButtonDisabledWhileHeldKeepsItsFlags) {
    this->Down(kAt);
    this->Frame();
    this->button->Node().SetActive(false);
    this->Up();
    this->Frames(2);
    EXPECT_EQ(Flags<TypeParam>(), "P--");  // no up reached it
    this->button->Node().SetActive(true);
    this->Down(kAt);
    this->Up();
    this->Frame();
    EXPECT_EQ(this->seen.back(), "-DU");
    this->Frame();
    EXPECT_EQ(Flags<TypeParam>(), "---");
}

// Sets the flags of one class and reads those of the others; storage shared between the classes
// would show here. No engine is needed, as no instance is involved.
TEST(MomentaryButtonFlags, EachClassHasItsOwnFlags) {
    JumpBtn::IsPressed = true;
    JumpBtn::IsDown = true;
    EXPECT_FALSE(AttackBtn::IsPressed);
    EXPECT_FALSE(AttackBtn::IsDown);
    EXPECT_FALSE(MateyJumpBtn::IsPressed);
    EXPECT_FALSE(TiBtn::IsDown);
    EXPECT_FALSE(SlowBtn::IsPressed);
}

// Leaves the button locked, unlike the typed suite, and gives it a mask and an advertisement
// manager whose counters the tests read.
class SlowBtnTest : public testing::ControlsTest {
protected:
    SlowBtn* button = nullptr;
    SceneNode* mask = nullptr;
    AdMgr* ads = nullptr;

    void SetUp() override {
        // Installed before any touch, because a press on the locked button asks it for a reward.
        ads = &AdMgr::Install();
        UIRect* rect = MakeElement("SlowBtn", kAt, {120, 120});
        button = rect->Node().AddComponent<SlowBtn>();
        mask = SceneNode::Create("Mask", &rect->Node());
        button->mask = mask;
        Frame();
    }
    // Long enough for a rewarded advertisement to end.
    void WaitForTheAdvertisement() { Frames(static_cast<int>(ads->rewardSeconds / step) + 3); }
};

// Refusing the reward in advance fixes the outcome: the request counts as failed, and the button
// stays locked under its mask.
TEST_F(SlowBtnTest, ALockedButtonSetsNoFlagAndAsksForAnAdvertisement) {
    ads->ForceNextReward(false);
    Down(kAt);
    Frame();
    EXPECT_EQ(Flags<SlowBtn>(), "---");
    EXPECT_EQ(ads->rewardsRequested(), 1);
    Up();
    Frame();
    EXPECT_EQ(Flags<SlowBtn>(), "---");  // the up of a locked button does nothing either
    WaitForTheAdvertisement();
    EXPECT_EQ(ads->rewardsFailed(), 1);
    EXPECT_FALSE(button->canUse);
    EXPECT_TRUE(mask->ActiveSelf());
}

// The lock opens when the advertisement ends, not when it is asked for. After that a press sets
// the flags as usual and the request count stays at 1.
TEST_F(SlowBtnTest, AGrantedRewardUnlocksTheButtonAndHidesTheMask) {
    ads->ForceNextReward(true);
    Down(kAt);
    Up();
    Frame();
    EXPECT_FALSE(button->canUse);  // not before the advertisement ends
    WaitForTheAdvertisement();
    EXPECT_TRUE(button->canUse);
    EXPECT_FALSE(mask->ActiveSelf());
    Down(kAt);
    Frame();
    EXPECT_TRUE(SlowBtn::IsPressed);
    EXPECT_EQ(ads->rewardsRequested(), 1);  // an unlocked button asks no more
}

TEST_F(SlowBtnTest, ATouchWhileTheAdvertisementPlaysAsksNoSecondOne) {
    ads->ForceNextReward(true);
    Down(kAt);
    Up();
    Frame();
    // Drops the lines of the first touch, so the warning checked below can only come from the
    // second.
    log.Clear();
    Down(kAt);
    Up();
    Frame();
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{"A rewarded advertisement is already playing"});
    WaitForTheAdvertisement();
    EXPECT_EQ(ads->rewardsCompleted(), 1);
    EXPECT_TRUE(button->canUse);
    EXPECT_EQ(Flags<SlowBtn>(), "---");
}

// The node goes while the advertisement is still playing, so the reward arrives with no button
// left to unlock. It still counts as completed.
TEST_F(SlowBtnTest, ARewardForAButtonThatIsGoneIsHarmless) {
    ads->ForceNextReward(true);
    Down(kAt);
    Up();
    Frame();
    Destroy(&button->Node());
    WaitForTheAdvertisement();
    EXPECT_EQ(ads->rewardsCompleted(), 1);
}

class InteractBtnTest : public testing::ControlsTest {
protected:
    InteractBtn* button = nullptr;
    int raised = 0;

    void SetUp() override {
        InteractBtn::OnInteractBtnPressed.Add([this] { ++raised; });
        button = MakeElement("Interact", kAt, {120, 120})->Node().AddComponent<InteractBtn>();
        Frame();
    }
    // The handler captures this fixture, whose members are gone before the engine tears the scene down.
    void TearDown() override { InteractBtn::OnInteractBtnPressed.Clear(); }
};

// The 21 held frames raise the event once. A tap within one frame raises it too, which the pressed
// event of the other buttons does not do.
TEST_F(InteractBtnTest, RaisesOncePerTouchHoweverLongItIsHeld) {
    Down(kAt);
    Frame();
    EXPECT_TRUE(InteractBtn::IsPressed());
    Frames(20);
    EXPECT_EQ(raised, 1);
    Up();
    Frame();
    EXPECT_FALSE(InteractBtn::IsPressed());
    Down(kAt);
    Up();
    Frame();
    EXPECT_EQ(raised, 2);
}

// Hiding only makes the widget unresponsive; the node stays active. The widget is optional, so the
// first call is made without one.
TEST_F(InteractBtnTest, SetVisibleSwitchesTheWidgetsInteractableStateOnly) {
    button->SetVisible(false);  // no widget: nothing happens
    auto* widget = button->Node().AddComponent<Button>();
    button->interactButton = widget;
    button->SetVisible(false);
    EXPECT_FALSE(widget->interactable);
    EXPECT_TRUE(button->Node().ActiveSelf());
    button->SetVisible(true);
    EXPECT_TRUE(widget->interactable);
}

}  // namespace
}  // namespace tumble
