/*
 * Presses a move stick, a joy stick or a rocker in the first frame in which it is live and checks
 * that its set-up ran before the press reached it. Each row of a table builds one control, gives a
 * touch and checks the result while the finger is still down. The whole table runs twice, with the
 * control made between frames and then from another component's frame hook. The controls are built
 * and destroyed within a single engine, so values kept by the class, such as MoveStick::input,
 * have to be reset between rows.
 */
#include <cmath>
#include <functional>
#include <optional>

#include "input/controls_test_support.h"
#include "input/input_ui_rocker.h"
#include "input/joy_stick.h"
#include "input/move_stick.h"
#include "support/recorder.h"

namespace tumble {
namespace {

using testing::Near;

// The middle of the default 1280 by 720 screen. Presses and moves in the table are offsets from
// it.
constexpr Vector2 kCentre{640, 360};

// A control that goes live after the start pass of one frame and is pressed in the next, its first live
// frame: it must behave as one that was set up frames before.
class ControlsFirstFrame : public testing::ControlsTest {
public:  // the table's rows reach in
    // These pointers are filled in again by each row. The ring and the knob sit below the area, so
    // destroying the area's node removes the whole control.
    UIRect* area = nullptr;
    UIRect* ring = nullptr;
    UIRect* knob = nullptr;
    MoveStick* moveStick = nullptr;
    JoyStick* joyStick = nullptr;
    InputUI_Rocker* rocker = nullptr;
    // Gets one entry for each value change the rocker reports; the test clears it before each row.
    std::vector<Vector2> rockerValues;

    // A 600x600 area centred at kCentre, with a ring 200 wide and a knob `knobWidth` wide at its centre.
    void Layout(float knobWidth) {
        area = MakeElement("Area", kCentre, {600, 600});
        ring = MakeElement("Ring", kCentre, {200, 200}, &area->Node());
        knob = MakeElement("Knob", kCentre, {knobWidth, knobWidth}, &ring->Node());
    }
    void MakeMoveStick(StickMode mode) {
        Layout(100);
        // The component is added first and its fields are filled in afterwards, so anything it
        // derives from the ring and the knob has to wait for its start. That is why the start must
        // come before the first press.
        moveStick = area->Node().AddComponent<MoveStick>();
        moveStick->stickMode = mode;
        moveStick->background = ring;
        moveStick->handle = knob;
    }
    void MakeJoyStick(JoystickType type) {
        Layout(60);
        joyStick = area->Node().AddComponent<JoyStick>();
        joyStick->joystickType = type;
        joyStick->background = ring;
        joyStick->handle = knob;
        // Small enough for the press of 30 units, which reads 0.3, to get through.
        joyStick->SetDeadZone(0.1f);
    }
    // A rocker 200 wide (radius 100) with a knob 60 wide.
    void MakeRocker() {
        area = MakeElement("Rocker", kCentre, {200, 200});
        knob = MakeElement("Knob", kCentre, {60, 60}, &area->Node());
        rocker = area->Node().AddComponent<InputUI_Rocker>();
        rocker->center = knob;
        rocker->onValueChange.AddListener([this](Vector2 v) { rockerValues.push_back(v); });
    }
    void ExpectRingShownAt(Vector2 at) const {
        EXPECT_TRUE(ring->Node().ActiveSelf());
        EXPECT_TRUE(Near(ScreenPos(*ring), at));
    }
};

// One row of the table. `make` builds the control, `press` and `move` reach it within one frame,
// and `check` runs after that frame, before the finger lifts.
struct Case {
    const char* what;
    std::function<void(ControlsFirstFrame&)> make;
    Vector2 press;                // offset from kCentre
    std::optional<Vector2> move;  // a move in the same frame, from kCentre
    std::function<void(ControlsFirstFrame&)> check;
};

// Had the press come before the set-up, the radii would not be known yet and offsets would read
// wrongly. Rings that appear under the finger and values that are fractions of the radius both
// show that the order held.
TEST_F(ControlsFirstFrame, AControlPressedInItsFirstLiveFrameWasSetUpBeforeThePressReachedIt) {
    const Case cases[] = {
        {"floating move stick: the ring shows under the finger",
         [](ControlsFirstFrame& t) { t.MakeMoveStick(StickMode::Floating); },
         {100, 50},
         std::nullopt,
         [](ControlsFirstFrame& t) {
             t.ExpectRingShownAt(kCentre + Vector2(100, 50));
             // The ring moved to the finger, so the offset from its centre is zero.
             EXPECT_EQ(MoveStick::input, Vector2(0, 0));
         }},
        {"dynamic move stick: the ring shows under the finger",
         [](ControlsFirstFrame& t) { t.MakeMoveStick(StickMode::Dynamic); },
         {-80, 20},
         std::nullopt,
         [](ControlsFirstFrame& t) { t.ExpectRingShownAt(kCentre + Vector2(-80, 20)); }},
        {"fixed move stick: a small offset reads small",
         [](ControlsFirstFrame& t) { t.MakeMoveStick(StickMode::Fixed); },
         {30, 0},
         std::nullopt,
         [](ControlsFirstFrame& t) {
             EXPECT_EQ(t.moveStick->maxRadius, 150);
             EXPECT_TRUE(Near(MoveStick::input, {0.2f, 0}));  // 30 of 150, not the unit vector
             // The normalised value has length 1 however small the offset is, so it differs from
             // the 0.2 above.
             EXPECT_TRUE(Near(MoveStick::inputNormal, {1, 0}));
             EXPECT_TRUE(Near(ScreenPos(*t.knob), kCentre + Vector2(30, 0)));
         }},
        {"floating joy stick: the ring shows under the finger",
         [](ControlsFirstFrame& t) { t.MakeJoyStick(JoystickType::Floating); },
         {100, 50},
         std::nullopt,
         [](ControlsFirstFrame& t) { t.ExpectRingShownAt(kCentre + Vector2(100, 50)); }},
        {"fixed joy stick: the knob shows the value",
         [](ControlsFirstFrame& t) { t.MakeJoyStick(JoystickType::Fixed); },
         {30, 0},
         std::nullopt,
         [](ControlsFirstFrame& t) {
             // 30 units on a ring of radius 100 read 0.3. The dead zone of 0.1 neither swallows
             // the value nor rescales it, and the knob sits at 0.3 * 100 = 30.
             EXPECT_TRUE(Near(t.joyStick->input, {0.3f, 0}));
             EXPECT_TRUE(Near(t.knob->AnchoredPosition(), {30, 0}));
         }},
        {"rocker: a drag begun in the same frame reads its offset in radii",
         [](ControlsFirstFrame& t) { t.MakeRocker(); },
         {0, 0},
         Vector2(50, 0),
         [](ControlsFirstFrame& t) {
             // Stops here if no value or more than one arrived, as the next checks read entry 0.
             ASSERT_EQ(t.rockerValues.size(), 1u);
             // Dividing by a radius that is still zero would give infinity or NaN; with radius
             // 100, an offset of 50 gives 0.5.
             EXPECT_TRUE(std::isfinite(t.rockerValues[0].x) && std::isfinite(t.rockerValues[0].y));
             EXPECT_TRUE(Near(t.rockerValues[0], {0.5f, 0}));
         }},
    };
    for (bool inFrameHook : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (inFrameHook ? ", made live in a frame hook" : ", made live between frames"));
            // These values belong to the class and would carry over from the previous row.
            MoveStick::input = MoveStick::inputNormal = {0, 0};
            rockerValues.clear();
            if (inFrameHook) {
                auto* maker = SceneNode::Create("maker")->AddComponent<testing::Probe>("maker");
                bool made = false;
                maker->onFrame = [&](testing::Probe&) {
                    // The hook runs every frame, and the exchange lets it build the control only
                    // the first time.
                    if (!std::exchange(made, true)) c.make(*this);
                };
                Frame();  // the maker starts, then makes the control after the start pass
                // Removed at once, because its hook refers to the local `made`, which ends with
                // this block.
                DestroyImmediate(&maker->Node());
            } else {
                c.make(*this);
            }
            // No frame has run since the control was made or since the maker's frame, so the next
            // one is the control's first live frame.
            Down(kCentre + c.press);
            if (c.move) Move(kCentre + *c.move);
            Frame();
            c.check(*this);
            // Lifts the finger and lets a frame pass before the control goes, so no touch is left
            // over for the next row.
            Up();
            Frame();
            Destroy(&area->Node());
            Frame();
        }
    }
}

}  // namespace
}  // namespace tumble
