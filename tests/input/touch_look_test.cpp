/*
 * Tests two ways of looking around. LookDelta is a UI area that publishes drags as scaled deltas
 * through a static value and a static event, while DualTouchController turns a camera pivot
 * directly and sets the camera's distance. Both fixtures build a small scene and step one frame;
 * the tests then send input and step again before reading results, or call a handler directly. As
 * the look event is static, it has to be cleared after each test.
 */
#include "input/dual_touch_controller.h"
#include "input/look_delta.h"

#include "input/controls_test_support.h"
#include "platform/input/gamepad.h"
#include "platform/render/camera.h"

namespace tumble {
namespace {

using testing::Near;

class LookDeltaTest : public testing::ControlsTest {
protected:
    UIRect* area = nullptr;
    UIRect* graphic = nullptr;
    LookDelta* look = nullptr;
    // Deltas in the order they were raised, so a test can count the events as well as read their
    // values.
    std::vector<Vector2> raised;

    void SetUp() override {
        LookDelta::OnLookDeltaChanged.Add([this](Vector2 d) { raised.push_back(d); });
        area = MakeElement("LookArea", {960, 360}, {640, 720});
        graphic = MakeElement("Background", {960, 360}, {100, 100}, &area->Node());
        look = area->Node().AddComponent<LookDelta>();
        look->background = graphic;
        Frame();
    }
    // The handler captures this fixture, whose members are gone before the engine tears the scene down.
    void TearDown() override { LookDelta::OnLookDeltaChanged.Clear(); }
};

TEST_F(LookDeltaTest, EachMovementIsPublishedScaledDownAndReleaseClearsIt) {
    Down({800, 300});
    Frame();
    EXPECT_TRUE(look->isDragging);
    EXPECT_EQ(LookDelta::CurDelta, Vector2(0, 0));  // a press has not moved
    Move({830, 300});
    Frame();
    EXPECT_TRUE(Near(LookDelta::CurDelta, {3, 0}));
    // The finger has travelled 30 px right and 20 px down since the press, but only the last step
    // counts: 20 px down gives -2 and x is back at 0.
    Move({830, 280});
    Frame();
    EXPECT_TRUE(Near(LookDelta::CurDelta, {0, -2}));
    LookDelta::CurDelta = {0, 0};  // the camera consumes it
    Frame();
    EXPECT_EQ(LookDelta::CurDelta, Vector2(0, 0));  // no event, no new movement
    Up();
    Frame();
    EXPECT_EQ(LookDelta::CurDelta, Vector2(0, 0));
    EXPECT_FALSE(look->isDragging);
    EXPECT_FALSE(graphic->Node().ActiveSelf());
    // The press raises a zero delta and each of the two moves raises its own. The idle frame and
    // the release raise nothing.
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised[0], Vector2(0, 0));
    EXPECT_TRUE(Near(raised[1], {3, 0}));
    EXPECT_TRUE(Near(raised[2], {0, -2}));
}

TEST_F(LookDeltaTest, ADragWithoutAPressIsIgnored) {
    PointerEventData data;
    data.delta = {50, 0};
    // Called directly, with no OnPointerDown before it, so neither the value nor the event may
    // change.
    look->OnDrag(data);
    EXPECT_EQ(LookDelta::CurDelta, Vector2(0, 0));
    EXPECT_TRUE(raised.empty());
}

TEST_F(LookDeltaTest, ReleaseSendsTheCurrentGamepadANeutralState) {
    EXPECT_EQ(look->gamepadState, GamepadState{});
    GamepadState held;
    // Button, stick and trigger are all away from rest, so the comparison at the end passes only
    // if each of them was reset.
    held.WithButton(GamepadButton::South);
    held.rightStick = {0.5f, -1};
    held.leftTrigger = 1;
    driver.QueueGamepadState(held);
    Down({800, 300});
    Frame();
    ASSERT_NE(Gamepad::current(), nullptr);
    EXPECT_EQ(Gamepad::current()->state(), held);
    Up();
    Frame();
    // The release queues the neutral state rather than writing it to the device, so one more frame
    // is needed before the gamepad shows it.
    EXPECT_EQ(driver.PendingEventCount(), 1u);  // applied at the next input step
    Frame();
    EXPECT_EQ(Gamepad::current()->state(), GamepadState{});
}

TEST_F(LookDeltaTest, WithoutAGamepadReleaseQueuesNothing) {
    Down({800, 300});
    Frame();
    Up();
    Frame();
    // No gamepad state was sent in this test, so there is no current device and the release has
    // nothing to reset.
    EXPECT_EQ(Gamepad::current(), nullptr);
    EXPECT_EQ(driver.PendingEventCount(), 0u);
}

class DualTouchTest : public testing::ControlsTest {
protected:
    SceneNode* player = nullptr;
    SceneNode* pivot = nullptr;
    Camera* camera = nullptr;
    DualTouchController* controller = nullptr;

    void SetUp() override {
        player = SceneNode::Create("Player");
        // The controller finds its nodes by the two tags and the child name "CameraPivot" when it
        // is created, so all of this must be in place before it is added.
        player->SetTag("Player");
        pivot = SceneNode::Create("CameraPivot", player);
        pivot->SetLocalPosition({0, 1.5f, 0});
        SceneNode* cameraNode = SceneNode::Create("Main Camera");
        cameraNode->SetTag("MainCamera");
        // Level with the pivot and 5 units behind it, which is the starting distance the
        // controller picks up.
        cameraNode->SetPosition({0, 1.5f, -5});
        camera = cameraNode->AddComponent<Camera>();
        controller = SceneNode::Create("Controls")->AddComponent<DualTouchController>();
        Frame();
    }
    // Maps angles to the signed range, so that a small turn the other way reads as -4 and not 356.
    float Yaw() const { return math::SignedAngle180(pivot->EulerAngles().y); }
    float Pitch() const { return math::SignedAngle180(pivot->LocalEulerAngles().x); }
};

TEST_F(DualTouchTest, CreationFindsThePlayersPivotAndTheCameraDistance) {
    EXPECT_EQ(controller->playerTransform.get(), player);
    EXPECT_EQ(controller->cameraPivot.get(), pivot);
    EXPECT_EQ(controller->mainCamera.get(), camera);
    EXPECT_FLOAT_EQ(controller->currentCameraDistance, 5);
}

TEST_F(DualTouchTest, TheWheelSetsTheDistanceWithinOneAndTen) {
    struct Step {
        float scroll;
        float distance;
    };
    // Each step starts from the distance the last one left, and a scroll unit is worth half a unit
    // of distance. From 5, scrolling 4 gives 3, then 1, then stays at the lower limit; -1 gives
    // 1.5; -40 would give 21.5 and stops at 10, where the last step also stays.
    const Step steps[] = {{4, 3}, {4, 1}, {4, 1}, {-1, 1.5f}, {-40, 10}, {-4, 10}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scroll);
        driver.ScrollMouse({0, s.scroll});
        Frame();
        EXPECT_FLOAT_EQ(controller->currentCameraDistance, s.distance);
        // Every frame the camera sits behind the pivot at that distance.
        EXPECT_TRUE(
            Near(Vector2(camera->Node().Position().y, camera->Node().Position().z), {1.5f, -s.distance}));
    }
}

TEST_F(DualTouchTest, AFingerStartingOnTheRightHalfTurnsThePivot) {
    Down({900, 300});
    Frame();
    // Zero means that no finger is tracked.
    EXPECT_NE(controller->rightTouch, 0);
    EXPECT_EQ(controller->rightTouchOrigin, Vector2(900, 300));
    Move({910, 300});
    Frame();
    EXPECT_NEAR(Yaw(), 2, 1e-3f);  // 10 px * 0.2 degrees
    Move({910, 320});              // up 20 px: pitch -4
    Frame();
    EXPECT_NEAR(Pitch(), -4, 1e-3f);
    EXPECT_NEAR(Yaw(), 2, 1e-3f);
    // A second finger on the right is ignored while the first is tracked.
    Down({1000, 300}, 1);
    Frame();
    Move({1100, 300}, 1);
    Frame();
    EXPECT_NEAR(Yaw(), 2, 1e-3f);
    Up();
    Frame();
    EXPECT_EQ(controller->rightTouch, 0);
}

TEST_F(DualTouchTest, AFingerStartingOnTheLeftHalfNeverTurnsThePivot) {
    Down({300, 300});
    Frame();
    // The finger moves well into the right half, but the side is settled by where it first touched
    // down, so it is not picked up on the way.
    for (float x : {700.0f, 900.0f, 1000.0f}) {
        Move({x, 340});
        Frame();
    }
    EXPECT_EQ(controller->rightTouch, 0);
    EXPECT_NEAR(Yaw(), 0, 1e-4f);
    EXPECT_NEAR(Pitch(), 0, 1e-4f);
}

TEST_F(DualTouchTest, AFreedFingerSlotLetsANewTouchBeTracked) {
    Down({900, 300});
    Frame();
    int32_t first = controller->rightTouch;
    Up();
    Frame();
    Down({950, 300});
    Frame();
    EXPECT_NE(controller->rightTouch, 0);
    // The same finger slot is used again, yet the touch has a new id, so it cannot be confused
    // with the released one.
    EXPECT_NE(controller->rightTouch, first);
}

TEST_F(DualTouchTest, TheRightMouseButtonTurnsThePivot) {
    driver.MoveMouse({500, 500});
    Frame();
    driver.MoveMouse({520, 500});  // not held: nothing
    Frame();
    EXPECT_NEAR(Yaw(), 0, 1e-4f);
    driver.PressMouseButton(1);
    // The press and the move arrive in the same frame and the move already counts: 20 px right
    // gives 4 degrees of yaw, 10 px down gives 2 degrees of pitch.
    driver.MoveMouse({540, 490});
    Frame();
    EXPECT_NEAR(Yaw(), 4, 1e-3f);
    EXPECT_NEAR(Pitch(), 2, 1e-3f);
}

TEST_F(DualTouchTest, PitchIsClampedToTheRange) {
    struct Case {
        float startPitch;
        Vector2 delta;
        float pitch;
    };
    // Rotate takes degrees, not pixels, and a positive y lowers the pitch. -10 with 25 would be
    // -35 and stops at -30; 50 with -25 would be 75 and stops at 60; 20 with 5 gives 15 without
    // touching a limit.
    const Case cases[] = {{-10, {0, 0}, -10}, {-10, {0, 25}, -30}, {50, {0, -25}, 60}, {20, {30, 5}, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startPitch);
        pivot->SetLocalEulerAngles({c.startPitch, 0, 0});
        controller->Rotate(c.delta);
        EXPECT_NEAR(Pitch(), c.pitch, 1e-3f);
        EXPECT_NEAR(pivot->LocalEulerAngles().z, 0, 1e-3f);
    }
    // Each case sets the yaw back to 0 first, so this is the 30 degrees of the last case alone.
    EXPECT_NEAR(Yaw(), 30, 1e-3f);
}

TEST(DualTouchSetup, WithoutAPlayerPivotItWarnsAndDoesNothing) {
    Engine engine;
    LogCapture log;
    SceneNode::Create("Main Camera")->AddComponent<Camera>()->Node().SetTag("MainCamera");
    SceneNode::Create("Player");  // not tagged
    SceneNode::Create("Controls")->AddComponent<DualTouchController>();
    // Scrolling and stepping a frame make the controller update with nothing found; the setup
    // warning must remain the only one.
    engine.Module<InputDriver>().ScrollMouse({0, 1});
    engine.Frame(0.02f);
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{"DualTouchController: needs a main camera and a node tagged "
                                       "\"Player\" with a child \"CameraPivot\""});
}

TEST_F(LookDeltaTest, AListenerThatDestroysTheAreaOnAPressEndsThePress) {
    Ref<LookDelta> alive(look);
    // Added after the fixture's handler, so the event is recorded before the component goes. The
    // Ref is captured by value and turns empty on destruction.
    LookDelta::OnLookDeltaChanged.Add([alive](Vector2) { DestroyImmediate(alive.get()); });
    // The component is destroyed while this method is still raising the event, so the method must
    // not use its members after the raise.
    look->OnPointerDown(PointerEventData{});
    EXPECT_FALSE(alive);
    EXPECT_EQ(raised.size(), 1u);
}

}  // namespace
}  // namespace tumble
