/*
 * Checks how the manager, its current input device and the joystick component pass values along.
 * Asking for the manager creates it with a screen device, and a joystick added afterwards binds
 * itself to that device or hides. A value set on the joystick waits there until the manager's
 * frame step, when the device writes it to the named axes, so those tests step a frame before
 * reading. Writes made directly through the manager show at once. Other tests swap the device or
 * shut it down to pin which calls the manager makes by itself.
 */
#include <gtest/gtest.h>

#include "input/input_entity.h"
#include "input/input_manager.h"
#include "input/input_mgr.h"
#include "input/input_screen.h"
#include "input/input_xbox.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

// A device that counts the steps it is given.
class CountingDevice : public InputBase {
public:
    int inits = 0, updates = 0, shutdowns = 0;
    void OnInit() override { ++inits; }
    void OnUpdate() override { ++updates; }
    void OnShotDown() override { ++shutdowns; }
};

// Adds nothing to its base: only the dynamic type differs, and that alone makes a joystick hide.
class ScreenSubclass : public InputScreen {};

class InputManagerTest : public testing::EngineFixture {
protected:
    InputManager& Manager() { return *InputManager::Instance(); }
    InputUI_JoyStick* AddJoystick(const char* name = "Joystick") {
        // The component binds or hides as it is added, so the device a test needs must be
        // installed before this call.
        return SceneNode::Create(name)->AddComponent<InputUI_JoyStick>();
    }
};

TEST(InputMgrTest, TheInputTypeStartsAsTouchAndCanBeWritten) {
    EXPECT_EQ(InputMgr::InputType(), InputType::Touch);
    InputMgr::SetInputType(InputType::Keyboard);
    EXPECT_EQ(InputMgr::InputType(), InputType::Keyboard);
    EXPECT_EQ(static_cast<int32_t>(InputType::None), 0);
    EXPECT_EQ(static_cast<int32_t>(InputType::Gamepad), 3);
    EXPECT_EQ(EnumName(InputType::Mouse), "Mouse");
}

TEST_F(InputManagerTest, CreationInstallsTheScreenDeviceWithItsTwoAxes) {
    InputManager& manager = Manager();
    EXPECT_EQ(manager.InputBaseState, "InputScreen");
    ASSERT_NE(manager.InputBase(), nullptr);
    // typeid gives the dynamic type only for an lvalue of a polymorphic class, hence the
    // reference; applied to the pointer it would name the static pointer type.
    const auto& base = *manager.InputBase();
    EXPECT_EQ(typeid(base), typeid(InputScreen));
    EXPECT_TRUE(manager.ExitVirtualAxis("Horizontal"));
    EXPECT_TRUE(manager.ExitVirtualAxis("Vertical"));
    EXPECT_FALSE(manager.ExitVirtualBtn("Run"));
    // Only the singleton's own note of a manager made on the spot; the registry logged nothing.
    EXPECT_EQ(log.Lines(), Lines{"<color=green>GameLog:</color> Singleton===临时创建的单例==="});
}

TEST_F(InputManagerTest, WithoutAJoystickTheAxesStayZeroAndNothingIsLogged) {
    InputManager& manager = Manager();
    // Drops the note logged when the manager was created, so the check below covers the five
    // frames alone.
    log.Clear();
    Frames(5);
    EXPECT_EQ(manager.GetVirtualAxisValue("Horizontal"), 0);
    EXPECT_EQ(manager.GetVirtualAxisValue("Vertical"), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InputManagerTest, TheBoundJoystickDrivesTheAxesEveryFrame) {
    InputManager& manager = Manager();
    InputUI_JoyStick* stick = AddJoystick();
    // The static_cast relies on the manager still having the device it was created with, an
    // InputScreen.
    auto* screen = static_cast<InputScreen*>(manager.InputBase());
    EXPECT_EQ(screen->joyStick.get(), stick);
    stick->SetInput({0.25f, -1});
    EXPECT_EQ(manager.GetVirtualAxisValue("Horizontal"), 0);  // written in the manager's frame step
    Frame();
    EXPECT_EQ(manager.GetVirtualAxisValue("Horizontal"), 0.25f);
    EXPECT_EQ(manager.GetVirtualAxisValue("Vertical"), -1);
    EXPECT_EQ(manager.GetAxisRaw("Vertical"), -1);
}

TEST_F(InputManagerTest, AJoystickDestroyedWhileDeflectedLeavesTheLastValue) {
    InputManager& manager = Manager();
    InputUI_JoyStick* stick = AddJoystick();
    stick->SetInput({-0.5f, 0.5f});
    Frame();
    // Nothing resets the axes when the joystick goes away: the -0.5 and 0.5 written in the frame
    // above are still there two frames later.
    Destroy(&stick->Node());
    Frame();
    Frame();
    EXPECT_EQ(manager.GetVirtualAxisValue("Horizontal"), -0.5f);
    EXPECT_EQ(manager.GetVirtualAxisValue("Vertical"), 0.5f);
}

TEST_F(InputManagerTest, ALaterJoystickReplacesAnEarlierOne) {
    InputManager& manager = Manager();
    InputUI_JoyStick* first = AddJoystick("First");
    InputUI_JoyStick* second = AddJoystick("Second");
    first->SetInput({1, 0});
    second->SetInput({0, 1});
    Frame();
    // The first stick still has its 1 on the horizontal axis, but the device reads the second one
    // now. Losing the binding does not hide the first.
    EXPECT_EQ(manager.GetVirtualAxisValue("Horizontal"), 0);
    EXPECT_EQ(manager.GetVirtualAxisValue("Vertical"), 1);
    EXPECT_TRUE(first->Node().ActiveSelf());
}

// A scene that holds the manager as well as the joystick: whichever comes first in the scene's order, the
// joystick ends up bound to the screen device and shown.
TEST_F(InputManagerTest, AJoystickInTheManagersOwnSceneIsBoundInEitherOrder) {
    for (bool joystickFirst : {true, false}) {
        SCOPED_TRACE(joystickFirst ? "joystick first" : "manager first");
        SceneNode* root = SceneNode::Create("Scene");
        // Under an inactive root the components are added without waking. The activation below
        // then wakes them in scene order, which is what the two passes vary.
        root->SetActive(false);
        InputUI_JoyStick* stick = nullptr;
        if (joystickFirst) stick = SceneNode::Create("Joystick", root)->AddComponent<InputUI_JoyStick>();
        auto* placed = SceneNode::Create("InputManager", root)->AddComponent<InputManager>();
        if (!joystickFirst) stick = SceneNode::Create("Joystick", root)->AddComponent<InputUI_JoyStick>();
        root->SetActive(true);  // one activation, as a scene load does it

        // Holds with the joystick first as well: the manager placed in the scene is the instance,
        // not one made on the spot.
        ASSERT_EQ(InputManager::Instance(), placed);
        EXPECT_TRUE(stick->Node().ActiveSelf());
        auto* screen = dynamic_cast<InputScreen*>(placed->InputBase());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->joyStick.get(), stick);
        stick->SetInput({0.5f, -0.25f});
        Frame();
        EXPECT_EQ(placed->GetVirtualAxisValue("Horizontal"), 0.5f);
        EXPECT_EQ(placed->GetVirtualAxisValue("Vertical"), -0.25f);
        // The manager goes with the root, and the frame lets the destruction finish. Otherwise the
        // second pass would still find the first pass's manager as the instance.
        Destroy(root);
        Frame();
    }
}

TEST_F(InputManagerTest, AJoystickHidesItselfUnlessTheDeviceIsExactlyTheScreenDevice) {
    struct Case {
        const char* what;
        // A factory and not a finished device, because a unique_ptr could not be moved out of the
        // const table. Lambdas without captures convert to this pointer type.
        std::unique_ptr<InputBase> (*make)();
    };
    const Case cases[] = {
        {"gamepad placeholder", [] { return std::unique_ptr<InputBase>(new InputXBox); }},
        {"class derived from the screen device",
         [] { return std::unique_ptr<InputBase>(new ScreenSubclass); }},
        {"no device", [] { return std::unique_ptr<InputBase>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Manager().SetInputBase(c.make());
        InputUI_JoyStick* stick = AddJoystick();
        EXPECT_FALSE(stick->Node().ActiveSelf());
        // The cast gives null for the gamepad and for no device, so only the derived class gets
        // inside. There the joystick has to be unbound as well as hidden.
        if (auto* screen = dynamic_cast<InputScreen*>(Manager().InputBase())) {
            EXPECT_FALSE(screen->joyStick);
        }
    }
}

TEST_F(InputManagerTest, ReplacingTheDeviceNeitherShutsDownTheOldOneNorInitialisesTheNewOne) {
    InputManager& manager = Manager();
    auto device = std::make_unique<CountingDevice>();
    // Taken before the move, since the manager owns the device from then on. The pointer stays
    // good as long as the device is installed.
    CountingDevice* counting = device.get();
    manager.SetInputBase(std::move(device));
    EXPECT_EQ(counting->inits, 0);
    EXPECT_TRUE(manager.ExitVirtualAxis("Horizontal"));  // the screen device's names stay
    Frames(3);
    // One update for each frame stepped, even though OnInit was not called on this device.
    EXPECT_EQ(counting->updates, 3);
    EXPECT_EQ(counting->shutdowns, 0);
}

TEST_F(InputManagerTest, ShuttingTheScreenDeviceDownRemovesItsAxes) {
    InputManager& manager = Manager();
    log.Clear();
    // Called directly because replacing the device would not do it. The device stays installed;
    // only its names leave the registry.
    manager.InputBase()->OnShotDown();
    EXPECT_EQ(log.Lines(), (Lines{"virtualAxisDict移除Horizontal", "virtualAxisDict移除Vertical"}));
    EXPECT_FALSE(manager.ExitVirtualAxis("Horizontal"));
    EXPECT_FALSE(manager.ExitVirtualAxis("Vertical"));
}

TEST_F(InputManagerTest, TheManagerForwardsToItsRegistry) {
    InputManager& manager = Manager();
    manager.RegistVirtualBtn("Fire");
    // Writes through the manager need no frame: down and held both read true straight away, and
    // the helper sees the same button.
    manager.SetVirtualBtnDown("Fire");
    EXPECT_TRUE(manager.GetBtnDown("Fire"));
    EXPECT_TRUE(manager.GetVirtualBtn("Fire"));
    EXPECT_TRUE(manager.Helper().GetVirtualBtn("Fire"));
    manager.SetVirtualBtnUp("Fire");
    EXPECT_TRUE(manager.GetVirtualBtnUp("Fire"));
    manager.SetVirtualAxisNegative("Horizontal");
    EXPECT_EQ(manager.GetAxisRaw("Horizontal"), -1);
    // The button was released above, so it is pressed again to give ReleaseAll both a held button
    // and a deflected axis to clear.
    manager.SetVirtualBtn("Fire");
    manager.ReleaseAll();
    EXPECT_EQ(manager.GetVirtualAxisValue("Horizontal"), 0);
    EXPECT_FALSE(manager.GetVirtualBtn("Fire"));
}

}  // namespace
}  // namespace tumble
