/*
 * Tests two on-screen controls, a rocker that reports through events and a JoyStick that keeps its
 * result in its own input field. The rocker turns a drag into a raw direction and a value, raising
 * the raw event first, and one test follows the value through a wired joystick receiver and the
 * screen device to the manager's axes. The JoyStick tests measure offsets in ring radii, across
 * its three types and at two canvas scales. The controls measure themselves in their first frame,
 * so the builders step one before a test sends input.
 */
#include "input/input_ui_rocker.h"
#include "input/joy_stick.h"

#include <cmath>

#include "input/controls_test_support.h"
#include "input/input_entity.h"
#include "input/input_manager.h"
#include "platform/render/camera.h"

namespace tumble {
namespace {

using testing::Near;

constexpr Vector2 kCentre{640, 360};

class RockerTest : public testing::ControlsTest {
protected:
    UIRect* own = nullptr;
    UIRect* knob = nullptr;
    InputUI_Rocker* rocker = nullptr;
    std::vector<std::pair<char, Vector2>> raised;  // 'r' raw, 'v' value, in order

    void SetUp() override { Make(); }
    // A rocker 200 wide (radius 100) with a knob 60 wide (radius 30) at its centre.
    void Make() {
        own = MakeElement("Rocker", kCentre, {200, 200});
        knob = MakeElement("Knob", kCentre, {60, 60}, &own->Node());
        rocker = own->Node().AddComponent<InputUI_Rocker>();
        // Must be set before the frame below, in which the rocker measures its own radius and the
        // knob's.
        rocker->center = knob;
        rocker->onValueRawChange.AddListener([this](Vector2 v) { raised.push_back({'r', v}); });
        rocker->onValueChange.AddListener([this](Vector2 v) { raised.push_back({'v', v}); });
        Frame();
    }
};

TEST_F(RockerTest, StartMeasuresBothRadiiAndTheLastRockerIsTheInstance) {
    // Half of each width: 200 / 2 and 60 / 2. Their sum, 130, is how far the knob may follow the
    // finger.
    EXPECT_EQ(rocker->RectTransRadius(), 100);
    EXPECT_EQ(rocker->CenterRadius(), 30);
    EXPECT_EQ(InputUI_Rocker::Instance.get(), rocker);
    auto* later = MakeElement("Later", {100, 100}, {50, 50})->Node().AddComponent<InputUI_Rocker>();
    // The newcomer becomes the instance as it is added, before any frame has run.
    EXPECT_EQ(InputUI_Rocker::Instance.get(), later);
}

TEST_F(RockerTest, TheKnobFollowsTheFingerUpToTheSlackThenSnapsToTheRadius) {
    struct Case {
        const char* what;
        Vector2 offset;  // from the rocker's centre
        Vector2 value;
        Vector2 raw;
        Vector2 knobLocal;
    };
    // A small tilt off the axis: the raw direction drops it and reads (1, 0), while the value
    // keeps its vertical part of about 0.047.
    float rad3 = 3 * math::kDeg2Rad;
    // At 120, within 100 + 30, the knob stays under the finger and the value exceeds 1; at 131 the
    // knob falls back to 100 and the value to length 1. A raw diagonal is (-1, -1), not a unit
    // vector, though the value of the same drag is.
    const Case cases[] = {
        {"120 right: inside the slack", {120, 0}, {1.2f, 0}, {1, 0}, {120, 0}},
        {"131 right: beyond it", {131, 0}, {1, 0}, {1, 0}, {100, 0}},
        {"straight up", {0, 80}, {0, 0.8f}, {0, 1}, {0, 80}},
        {"3 degrees above right",
         {90 * std::cos(rad3), 90 * std::sin(rad3)},
         {0.9f * std::cos(rad3), 0.9f * std::sin(rad3)},
         {1, 0},
         {90 * std::cos(rad3), 90 * std::sin(rad3)}},
        {"down left far out",
         {-300, -300},
         {-0.70710677f, -0.70710677f},
         {-1, -1},
         {-70.710677f, -70.710677f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before the press, so the count of two below also shows that neither the press
        // nor the start of the drag raises an event.
        raised.clear();
        Down(kCentre);
        Frame();
        Move(kCentre + c.offset);  // the first move is past the drag threshold: begin drag, then drag
        Frame();
        EXPECT_TRUE(Near(rocker->OutputValue(), c.value));
        EXPECT_EQ(rocker->OutputValueRaw(), c.raw);
        EXPECT_TRUE(Near(Vector2(knob->LocalPosition()), c.knobLocal, 1e-3f));
        EXPECT_TRUE(Near(rocker->CenterPos(), c.offset, 1e-3f));
        ASSERT_EQ(raised.size(), 2u);
        EXPECT_EQ(raised[0].first, 'r');  // raw first
        EXPECT_EQ(raised[0].second, c.raw);
        EXPECT_EQ(raised[1].first, 'v');

        Up();
        Frame();
        ASSERT_EQ(raised.size(), 4u);
        // A release raises the same pair in the same order, both zero, so a listener to either
        // event learns that the control is at rest.
        EXPECT_EQ(raised[2], std::make_pair('r', Vector2(0, 0)));
        EXPECT_EQ(raised[3], std::make_pair('v', Vector2(0, 0)));
        EXPECT_EQ(rocker->OutputValue(), Vector2(0, 0));
        EXPECT_EQ(rocker->OutputValueRaw(), Vector2(0, 0));
        EXPECT_TRUE(Near(ScreenPos(*knob), kCentre));
        // CenterPos depends on the state: during a drag it gave the offset from the rocker's
        // centre, after the release it gives that centre's screen point.
        EXPECT_TRUE(Near(rocker->CenterPos(), kCentre));
    }
}

TEST_F(RockerTest, AWiredJoystickReceiverFeedsTheScreenDevice) {
    // Creates the manager with its screen device first, so that the receiver added next has a
    // device to bind to.
    InputManager& manager = *InputManager::Instance();
    auto* receiver = SceneNode::Create("Receiver")->AddComponent<InputUI_JoyStick>();
    WiredCall call;
    call.target = receiver;
    call.method = "SetInput";
    // The method is looked up by name and checked against the event's argument type before the
    // call is attached to the event.
    ASSERT_EQ(detail::ResolveWiredCall(call, &typeid(Vector2)), "");
    rocker->onValueChange.AddCall(call);
    Down(kCentre);
    Frame();
    Move(kCentre + Vector2(-50, 20));
    Frame();
    // The offset over the radius of 100: -50 / 100 and 20 / 100. The receiver has it as soon as
    // the rocker raises its event.
    EXPECT_TRUE(Near(receiver->joystickValue, {-0.5f, 0.2f}));
    Frame();  // the device writes the axes in the manager's frame step
    EXPECT_FLOAT_EQ(manager.GetVirtualAxisValue("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(manager.GetVirtualAxisValue("Vertical"), 0.2f);
    Up();
    // The first frame brings the release to the rocker and the receiver; by the end of the second
    // the device has written the zero to the axes.
    Frame();
    Frame();
    EXPECT_EQ(manager.GetVirtualAxisValue("Horizontal"), 0);
}

// A raw-value listener that destroys the rocker at once silences the value event of the same move.
TEST_F(RockerTest, ARawListenerThatDestroysTheRockerSilencesTheValueEvent) {
    for (bool release : {false, true}) {
        SCOPED_TRACE(release ? "release" : "drag");
        raised.clear();
        // The first pass destroyed its rocker, so the second builds a new one, with the fixture's
        // recording listeners attached again.
        if (!rocker) Make();
        Ref<InputUI_Rocker> alive(rocker);
        // Runs after the fixture's raw listener, so the raw event is recorded before the rocker
        // goes.
        rocker->onValueRawChange.AddListener([alive](Vector2) { DestroyImmediate(alive.get()); });
        PointerEventData data;
        data.position = kCentre + Vector2(50, 0);
        if (release) {
            rocker->OnEndDrag(data);
        } else {
            rocker->OnDrag(data);
        }
        EXPECT_FALSE(alive);
        // One entry only: the value event would have come next, but the rocker has to notice its
        // own destruction and stop.
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0].first, 'r');
        // The pointer dangles after the destruction; null is what tells the next pass to build
        // again.
        rocker = nullptr;
    }
}

class JoyStickTest : public testing::ControlsTest {
protected:
    UIRect* base = nullptr;
    UIRect* ring = nullptr;
    UIRect* knob = nullptr;
    JoyStick* stick = nullptr;

    // A 600x600 area with a ring 200 wide (radius 100) and a knob 60 wide at its centre.
    void Build(JoystickType type, float scaleFactor = 1, float deadZone = 0.1f, float moveThreshold = 1) {
        canvas->SetScaleFactor(scaleFactor);
        base = MakeElement("Area", kCentre, {600, 600});
        ring = MakeElement("Ring", kCentre, {200, 200}, &base->Node());
        knob = MakeElement("Knob", kCentre, {60, 60}, &ring->Node());
        stick = base->Node().AddComponent<JoyStick>();
        stick->joystickType = type;
        stick->background = ring;
        stick->handle = knob;
        // Set before the first frame, as are the type, ring and knob the stick starts with.
        stick->SetDeadZone(deadZone);
        stick->MoveThreshold = moveThreshold;
        Frame();
    }
    bool RingShown() const { return ring->Node().ActiveSelf(); }
};

TEST_F(JoyStickTest, TheValueIsMeasuredInRingRadiiAtAnyScaleFactor) {
    struct Case {
        float scaleFactor;
        Vector2 offsetInRadii;
        Vector2 input;
    };
    // The third offset is about 0.071 radii long, below the dead zone of 0.1, so it reads zero
    // although both parts are nonzero.
    const Case cases[] = {
        {1, {0.5f, 0}, {0.5f, 0}},    // inside
        {2, {0.5f, 0}, {0.5f, 0}},    // the same in radii on a larger canvas
        {1, {0.05f, 0.05f}, {0, 0}},  // in the dead zone
        {1, {0, -3}, {0, -1}},        // beyond the ring: the unit vector
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.scaleFactor << " " << c.offsetInRadii.x << "," << c.offsetInRadii.y);
        Build(JoystickType::Fixed, c.scaleFactor);
        // At scale factor 2 the ring's radius of 100 canvas units covers 200 screen pixels, so
        // half a radius is a move of 100 pixels.
        float radiusPixels = 100 * c.scaleFactor;
        Down(kCentre);
        Frame();
        Move(kCentre + c.offsetInRadii * radiusPixels);
        Frame();
        EXPECT_TRUE(Near(stick->input, c.input));
        // The knob's position is in canvas units, so the factor stays 100 at either scale. At full
        // deflection the knob's centre sits on the ring's edge.
        EXPECT_TRUE(Near(knob->AnchoredPosition(), c.input * 100.0f));
        Up();
        Frame();
        EXPECT_EQ(stick->input, Vector2(0, 0));
        EXPECT_EQ(knob->AnchoredPosition(), Vector2(0, 0));
        EXPECT_TRUE(RingShown());  // fixed
        // The next case builds on the same spot, and a leftover area would compete for its press.
        Destroy(&base->Node());
        Frame();
    }
}

TEST_F(JoyStickTest, AFloatingRingIsPlacedUnderTheFingerAndHiddenAfterwards) {
    Build(JoystickType::Floating);
    EXPECT_FALSE(RingShown());
    Down({700, 500});
    Frame();
    EXPECT_TRUE(RingShown());
    EXPECT_TRUE(Near(ScreenPos(*ring), {700, 500}));
    // The ring is centred on the finger at the press, so the value starts at zero and grows only
    // with the move: 50 up is 50 / 100 = 0.5.
    EXPECT_EQ(stick->input, Vector2(0, 0));
    Move({700, 550});
    Frame();
    EXPECT_TRUE(Near(stick->input, {0, 0.5f}));
    Up();
    Frame();
    EXPECT_FALSE(RingShown());
}

TEST_F(JoyStickTest, ADynamicRingFollowsBeyondTheThreshold) {
    Build(JoystickType::Dynamic, 1, 0.1f, 1);
    Down(kCentre);
    Frame();
    Move(kCentre + Vector2(150, 0));  // 1.5 radii
    Frame();
    // The finger is 150 out and the threshold allows 100, so the ring moves the remaining 50 and
    // the value stays at full length.
    EXPECT_TRUE(Near(ScreenPos(*ring), kCentre + Vector2(50, 0)));
    EXPECT_TRUE(Near(stick->input, {1, 0}));
}

TEST_F(JoyStickTest, AMainCameraElsewhereDoesNotDisturbAnOverlayStick) {
    SceneNode* cameraNode = SceneNode::Create("Main Camera");
    // The tag is what lets Camera::Main find this camera.
    cameraNode->SetTag("MainCamera");
    cameraNode->AddComponent<Camera>();
    cameraNode->SetPosition({0, 5, -20});
    // Without a main camera in place the rest of the test would prove nothing.
    ASSERT_NE(Camera::Main(), nullptr);
    // Built after the camera, so the stick starts with a main camera already present.
    Build(JoystickType::Fixed);
    Down(kCentre);
    Frame();
    Move(kCentre + Vector2(-40, 30));
    Frame();
    // The value is still plain pixels over the ring's radius, -40 / 100 and 30 / 100, wherever the
    // camera stands.
    EXPECT_TRUE(Near(stick->input, {-0.4f, 0.3f}));
}

}  // namespace
}  // namespace tumble
