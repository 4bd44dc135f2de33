/*
 * Drives a MoveStick with pointer presses, moves and releases, and checks the value it computes,
 * the event it raises, its log lines and where its ring and knob end up. The value is the finger's
 * offset from the ring's centre divided by maxRadius, zero near the centre and limited further
 * out. The stick modes differ in whether the ring stays put, appears under the finger or trails
 * it. Both the value and the event are static, so sticks share them and the fixture must remove
 * its listener. A stick needs one frame to start before it is used.
 */
#include "input/move_stick.h"

#include "input/controls_test_support.h"

namespace tumble {
namespace {

using testing::Near;
using Lines = std::vector<std::string>;

constexpr Vector2 kCentre{300, 300};

class MoveStickTest : public testing::ControlsTest {
protected:
    UIRect* base = nullptr;
    UIRect* ring = nullptr;
    UIRect* knob = nullptr;
    MoveStick* stick = nullptr;
    // Values from the static event in the order raised, the closing zero of a release included.
    std::vector<Vector2> published;

    void SetUp() override {
        MoveStick::OnMoveInputChanged.Add([this](Vector2 v) { published.push_back(v); });
    }
    // The handler captures this fixture, whose members are gone before the engine tears the scene down.
    void TearDown() override { MoveStick::OnMoveInputChanged.Clear(); }

    // A 600x600 touch area centred at kCentre with a ring 200 wide and a knob 100 wide at its centre.
    void Build(StickMode mode, float scaleFactor = 1, float moveThreshold = 1) {
        canvas->SetScaleFactor(scaleFactor);
        base = MakeElement("Stick", kCentre, {600, 600});
        ring = MakeElement("Ring", kCentre, {200, 200}, &base->Node());
        knob = MakeElement("Knob", kCentre, {100, 100}, &ring->Node());
        stick = base->Node().AddComponent<MoveStick>();
        stick->stickMode = mode;
        stick->moveThreshold = moveThreshold;
        // Ring and knob have to be assigned before the frame below, because the stick measures
        // them as it starts.
        stick->background = ring;
        stick->handle = knob;
        Frame();  // the stick's start
        log.Clear();
    }
    bool RingShown() const { return ring->Node().ActiveSelf(); }
};

TEST_F(MoveStickTest, StartFindsItsPartsAndMeasuresTheFullRingWidth) {
    Build(StickMode::Fixed);
    EXPECT_EQ(stick->baseRect.get(), base);
    EXPECT_EQ(stick->canvas.get(), canvas);
    EXPECT_FALSE(stick->uiCamera);     // an overlay canvas has none
    // The full ring width goes in, not half of it, so the knob may travel 50 past the ring's own
    // edge at 100.
    EXPECT_EQ(stick->maxRadius, 150);  // 200 - 100 * 0.5
    EXPECT_EQ(stick->startPosition, ring->AnchoredPosition());
    EXPECT_EQ(ring->Pivot(), Vector2(0.5f, 0.5f));
    // With both anchors in the middle, an anchored position of zero puts the knob on the ring's
    // centre.
    EXPECT_EQ(knob->AnchorMin(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(knob->AnchorMax(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(knob->AnchoredPosition(), Vector2(0, 0));
    EXPECT_TRUE(RingShown());
}

TEST_F(MoveStickTest, TheValueIsZeroInTheDeadZoneProportionalInsideAndUnitOutside) {
    Build(StickMode::Fixed);
    struct Step {
        Vector2 pointer;
        Vector2 input;
        Vector2 knob;  // screen position
    };
    // With maxRadius 150 the dead zone ends at 15. Past it the value is not rescaled from the
    // edge: at 16 it jumps from 0 to 16 / 150, about 0.107.
    const Step steps[] = {
        {{300, 300}, {0, 0}, kCentre},               // the press, at the centre
        {{315, 300}, {0, 0}, kCentre},               // exactly deadZone * maxRadius reads zero
        {{316, 300}, {16.0f / 150, 0}, {316, 300}},  // just outside follows the finger
        {{300, 450}, {0, 1}, {300, 450}},            // exactly maxRadius is still inside
        {{600, 300}, {1, 0}, {450, 300}},            // 300 out: the knob stops at maxRadius
    };
    Down(steps[0].pointer);
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // The press already put the pointer at the first step's point, so only later steps move
        // it.
        if (i > 0) Move(steps[i].pointer);
        Frame();
        EXPECT_TRUE(Near(MoveStick::input, steps[i].input));
        EXPECT_TRUE(Near(ScreenPos(*knob), steps[i].knob));
        EXPECT_TRUE(Near(ScreenPos(*ring), kCentre));  // a fixed ring never moves
    }
    EXPECT_TRUE(Near(MoveStick::inputNormal, {1, 0}));
    // The direction is logged at full length even when the value is small: the third line reads
    // 1.00 while the value is about 0.107. Inside the dead zone it is zero too.
    EXPECT_EQ(log.Lines(),
              (Lines{"inputNormal: (0.00, 0.00)", "inputNormal: (0.00, 0.00)", "inputNormal: (1.00, 0.00)",
                     "inputNormal: (0.00, 1.00)", "inputNormal: (1.00, 0.00)"}));
}

TEST_F(MoveStickTest, ReleaseAlwaysPublishesZeroOnceAndPutsTheKnobHome) {
    Build(StickMode::Fixed);
    Drag({300, 300}, {{400, 300}, {420, 340}});
    ASSERT_EQ(published.size(), 4u);  // down, two drags, release
    // The second drag ends at offset (120, 40), about 126 from the centre and so inside 150: each
    // part is simply divided by 150.
    EXPECT_TRUE(Near(published[2], {120.0f / 150, 40.0f / 150}));
    EXPECT_EQ(published.back(), Vector2(0, 0));
    EXPECT_EQ(MoveStick::input, Vector2(0, 0));
    EXPECT_EQ(MoveStick::inputNormal, Vector2(0, 0));
    EXPECT_EQ(knob->AnchoredPosition(), Vector2(0, 0));
    EXPECT_FALSE(stick->isDragging);
    EXPECT_EQ(ring->AnchoredPosition(), stick->startPosition);
    EXPECT_TRUE(RingShown());
    EXPECT_EQ(log.Lines().size(), 3u);  // one line per down or drag, none on release
}

TEST_F(MoveStickTest, AFloatingRingAppearsUnderTheFingerAndHidesOnRelease) {
    Build(StickMode::Floating);
    EXPECT_FALSE(RingShown());
    Down({500, 420});
    Frame();
    EXPECT_TRUE(RingShown());
    EXPECT_TRUE(Near(ScreenPos(*ring), {500, 420}));
    EXPECT_TRUE(Near(ScreenPos(*knob), {500, 420}));
    // The ring's centre has moved to the finger, so the press itself has no offset, however far
    // from the stick's middle it lands.
    EXPECT_EQ(MoveStick::input, Vector2(0, 0));
    Move({500, 495});  // 75 up: half way
    Frame();
    EXPECT_TRUE(Near(MoveStick::input, {0, 0.5f}));
    EXPECT_TRUE(Near(ScreenPos(*ring), {500, 420}));  // a floating ring does not follow
    Up();
    Frame();
    EXPECT_FALSE(RingShown());
    EXPECT_EQ(published.back(), Vector2(0, 0));
}

TEST_F(MoveStickTest, ADynamicRingFollowsAFingerThatGoesTooFar) {
    struct Case {
        float scaleFactor;
        float moveThreshold;
    };
    // The ring moves in canvas units (divided by the scale factor), so the finger always ends
    // moveThreshold * maxRadius screen pixels from the ring's centre.
    const Case cases[] = {{1, 1}, {2, 1}, {1, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scaleFactor << " threshold " << c.moveThreshold);
        Build(StickMode::Dynamic, c.scaleFactor, c.moveThreshold);
        // 150 for a threshold of 1 and 75 for 0.5. The finger then goes 50 beyond this, and the
        // ring makes up just those 50.
        float reach = c.moveThreshold * stick->maxRadius;
        Down(kCentre);
        Frame();
        Vector2 pointer = kCentre + Vector2(reach + 50, 0);
        Move(pointer);
        Frame();
        EXPECT_TRUE(Near(ScreenPos(*ring), kCentre + Vector2(50, 0), 1e-3f));
        EXPECT_NEAR(math::Distance(ScreenPos(*ring), pointer), reach, 1e-3f);
        // The value is taken after the ring has moved, so a threshold of 0.5 limits it to 75 / 150
        // = 0.5 and full deflection is not reached.
        EXPECT_TRUE(Near(MoveStick::input, {reach / stick->maxRadius, 0}));
        Up();
        Frame();
        EXPECT_FALSE(RingShown());
        // The next pass builds its stick on the same spot, so this one must be gone before the
        // next press.
        Destroy(&base->Node());
        Frame();
    }
}

TEST_F(MoveStickTest, AFixedRingIsBackAtItsHomeAfterRelease) {
    Build(StickMode::Fixed);
    Vector2 home = ring->AnchoredPosition();
    // The press is off centre and both drags end well past maxRadius; neither may shift a fixed
    // ring.
    Drag({310, 290}, {{700, 300}, {300, 0}});
    EXPECT_EQ(ring->AnchoredPosition(), home);
    EXPECT_TRUE(RingShown());
}

TEST_F(MoveStickTest, ADragWithoutAPressIsIgnored) {
    Build(StickMode::Fixed);
    PointerEventData data;
    data.position = {400, 300};
    // Called directly, with no press before it, so isDragging is false. An accepted drag would
    // have given 100 / 150 here, not zero.
    stick->OnDrag(data);
    EXPECT_EQ(MoveStick::input, Vector2(0, 0));
    EXPECT_TRUE(published.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MoveStickTest, SetModeAppliesTheLookWithoutStoringTheMode) {
    Build(StickMode::Floating);
    // Moves the ring off its start position, so that the reset done for the fixed look can be
    // seen.
    ring->SetAnchoredPosition({40, 40});
    stick->SetMode(StickMode::Fixed);
    EXPECT_TRUE(RingShown());
    EXPECT_EQ(ring->AnchoredPosition(), stick->startPosition);
    EXPECT_EQ(stick->stickMode, StickMode::Floating);
    stick->SetMode(StickMode::Dynamic);
    EXPECT_FALSE(RingShown());
    stick->SetMode(static_cast<StickMode>(7));  // no such mode: nothing
    EXPECT_FALSE(RingShown());
}

TEST_F(MoveStickTest, ScreenPointsConvertToLocalPointsOfTheStickArea) {
    Build(StickMode::Fixed);
    // The result is relative to the stick's centre: 350 - 300 = 50 and 260 - 300 = -40 at scale
    // factor 1.
    EXPECT_TRUE(Near(stick->ScreenPointToAnchoredPosition({350, 260}), {50, -40}));
    stick->baseRect = nullptr;
    // Without a base rectangle there is nothing to convert against, and the result is zero.
    EXPECT_EQ(stick->ScreenPointToAnchoredPosition({350, 260}), Vector2(0, 0));
}

TEST_F(MoveStickTest, TheValueIsSharedByEveryStick) {
    Build(StickMode::Fixed);
    // Covers 750 to 1050 across, clear of the first stick's 0 to 600, so the press lands on this
    // one only.
    UIRect* otherBase = MakeElement("Other", {900, 300}, {300, 300});
    auto* other = otherBase->Node().AddComponent<MoveStick>();
    other->stickMode = StickMode::Fixed;
    other->background = MakeElement("OtherRing", {900, 300}, {200, 200}, &otherBase->Node());
    other->handle = MakeElement("OtherKnob", {900, 300}, {100, 100}, &other->background->Node());
    Frame();
    Down({900, 300});
    Frame();
    Move({900, 375});
    Frame();
    EXPECT_TRUE(Near(MoveStick::input, {0, 0.5f}));
    // Only the value is shared; whether a drag is under way is kept for each stick.
    EXPECT_FALSE(stick->isDragging);
    EXPECT_TRUE(other->isDragging);
}

TEST_F(MoveStickTest, AListenerThatDestroysTheStickOnReleaseEndsTheRelease) {
    Build(StickMode::Fixed);
    Ref<MoveStick> alive(stick);
    // Added after the fixture's listener, which therefore records the zero before the stick is
    // destroyed.
    MoveStick::OnMoveInputChanged.Add([alive](Vector2) { DestroyImmediate(alive.get()); });
    stick->OnPointerUp(PointerEventData{});
    // The stick no longer exists when the event returns, so the release must not touch its own
    // members after raising it.
    EXPECT_FALSE(alive);
    EXPECT_EQ(published, (std::vector<Vector2>{{0, 0}}));
}

}  // namespace
}  // namespace tumble
