#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class InputManager;

// The empty base of the on-screen joystick component.
class InputEntity : public Component {};

// The receiving end of the screen device: it holds the value the scene writes into it (content wires a
// stick's value event to SetInput) and binds itself to the device when enabled. If the active device is not
// exactly an InputScreen, it hides its own node instead. A joystick enabled later replaces an earlier one.
class InputUI_JoyStick : public InputEntity {
public:
    Vector2 joystickValue{0, 0};

    void SetInput(Vector2 _value) { joystickValue = _value; }

    // Binds this joystick to the manager's device, or hides its node if that is not exactly an InputScreen.
    void BindToDevice(InputManager& manager);

protected:
    void OnEnable() override;
};

// An empty scene component; its hooks do nothing.
class InputHandle : public Component {};

}  // namespace tumble
