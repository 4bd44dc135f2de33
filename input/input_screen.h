#pragma once

#include "input/input_base.h"
#include "platform/core/ref.h"

namespace tumble {

class InputUI_JoyStick;

// The on-screen joystick device: writes "Horizontal" and "Vertical" from the joystick component bound to
// it. Without a live joystick it writes nothing, so the axes keep their last values.
class InputScreen : public InputBase {
public:
    Ref<InputUI_JoyStick> joyStick;  // belongs to the scene; bound by the joystick when it is enabled

    void OnInit() override;
    void OnUpdate() override;
    void OnShotDown() override;
};

}  // namespace tumble
