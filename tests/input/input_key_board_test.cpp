/*
 * Installs a keyboard device in the input manager, presses keys on the driver, steps frames and
 * reads the named axes and the Run button back through the manager. A key press reaches those
 * names only when a frame is stepped, so the order is press, frame, read. The log is emptied at
 * the end of the setup, so the expected log lines come from the test bodies. The last test uses an
 * engine and a helper of its own instead of the fixture.
 */
#include <gtest/gtest.h>

#include "input/input_entity.h"
#include "input/input_key_board.h"
#include "input/input_manager.h"
#include "support/engine_fixture.h"
#include "support/recorder.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

class InputKeyBoardTest : public testing::EngineFixture {
protected:
    InputDriver& driver = Driver();
    InputManager* manager = InputManager::Instance();

    void SetUp() override {
        auto device = std::make_unique<InputKeyBoard>();
        // SetInputBase does not initialise the device it is given, so without this call Run would
        // not be registered.
        device->OnInit();
        manager->SetInputBase(std::move(device));
        // Drops the duplicate-name lines OnInit has just logged: the screen device's axes are
        // still registered when the keyboard adds its own.
        log.Clear();
    }
};

TEST_F(InputKeyBoardTest, InitRegistersBothAxesAndRunOnTopOfTheScreenDevicesAxes) {
    EXPECT_TRUE(manager->ExitVirtualBtn("Run"));
    // The screen device installed at creation had registered the axes already.
    InputKeyBoard another;
    another.OnInit();
    EXPECT_EQ(log.Lines(), (Lines{"virtualAxisDict已经存在Horizontal", "virtualAxisDict已经存在Vertical",
                                  "virtualBtnDict已经存在Run"}));
}

TEST_F(InputKeyBoardTest, RunFollowsLeftShiftOverFrames) {
    // A reader in the frame hooks, after the manager's.
    std::string seen;
    auto* reader = SceneNode::Create("Reader")->AddComponent<testing::Probe>("reader");
    reader->onFrame = [&](testing::Probe&) {
        if (Time::frameCount() < 5) return;
        seen += std::to_string(Time::frameCount()) + (manager->GetBtnDown("Run") ? "D" : "-") +
                (manager->GetVirtualBtn("Run") ? "H" : "-") + (manager->GetVirtualBtnUp("Run") ? "U" : "-") +
                " ";
    };
    Frames(4);
    driver.PressKey(KeyCode::LeftShift);  // applied in frame 5's input step
    Frames(3);
    driver.ReleaseKey(KeyCode::LeftShift);  // frame 8
    Frames(2);
    // Down and up last one frame each, and up does not overlap held: 5 is down and held, 6 and 7
    // are held, 8 is up, 9 is nothing.
    EXPECT_EQ(seen, "5DH- 6-H- 7-H- 8--U 9--- ");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InputKeyBoardTest, TheAxesAreTheRawKeyAxes) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel (A with D is -1 + 1 = 0), and arrows and letters feed the same axes.
    const Case cases[] = {
        {{KeyCode::D}, 1, 0},
        {{KeyCode::A, KeyCode::D}, 0, 0},
        {{KeyCode::LeftArrow, KeyCode::S}, -1, -1},
        {{KeyCode::W}, 0, 1},
    };
    for (const Case& c : cases) {
        for (KeyCode key : c.held)
            driver.PressKey(key);
        Frame();
        Frame();  // raw values are unsmoothed: the first frame already has them; a second changes nothing
        EXPECT_EQ(manager->GetVirtualAxisValue("Horizontal"), c.horizontal);
        EXPECT_EQ(manager->GetVirtualAxisValue("Vertical"), c.vertical);
        for (KeyCode key : c.held)
            driver.ReleaseKey(key);
        Frame();
    }
}

TEST_F(InputKeyBoardTest, ShuttingDownRemovesAllThreeNamesAndALaterReadRegistersRunAgain) {
    manager->InputBase()->OnShotDown();
    EXPECT_EQ(log.Lines(), (Lines{"virtualAxisDict移除Horizontal", "virtualAxisDict移除Vertical",
                                  "virtualBtnDict移除Run"}));
    log.Clear();
    // The read itself logs the missing name and registers it again, while still answering false.
    EXPECT_FALSE(manager->GetVirtualBtn("Run"));
    EXPECT_EQ(log.Lines(), Lines{"virtualBtnDict不存在Run"});
    EXPECT_TRUE(manager->ExitVirtualBtn("Run"));
}

TEST_F(InputKeyBoardTest, AJoystickHidesItselfUnderTheKeyboardDevice) {
    auto* stick = SceneNode::Create("Joystick")->AddComponent<InputUI_JoyStick>();
    EXPECT_FALSE(stick->Node().ActiveSelf());
}

TEST(InputHelperAnyKey, TheAnyKeyQueriesAnswerOnlyWhileInputIsEnabled) {
    Engine engine;
    InputDriver& driver = engine.Module<InputDriver>();
    InputHelper helper;
    driver.PressKey(KeyCode::Q);
    engine.Frame(0.02f);
    EXPECT_FALSE(helper.AnyKey());
    EXPECT_FALSE(helper.AnyKeyDown());
    // Takes effect within the frame: the press of Q is still new, so both queries turn true
    // without another step.
    helper.SetEnableInput(true);
    EXPECT_TRUE(helper.AnyKey());
    EXPECT_TRUE(helper.AnyKeyDown());
    engine.Frame(0.02f);
    EXPECT_TRUE(helper.AnyKey());
    EXPECT_FALSE(helper.AnyKeyDown());
}

}  // namespace
}  // namespace tumble
