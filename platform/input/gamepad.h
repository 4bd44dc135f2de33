#pragma once

#include <array>
#include <cstdint>

#include "platform/input/input_device.h"

namespace tumble {

// The bit of each gamepad button in GamepadState::buttons.
enum class GamepadButton : int32_t {
    DpadUp = 0,
    DpadDown = 1,
    DpadLeft = 2,
    DpadRight = 3,
    North = 4,
    East = 5,
    South = 6,
    West = 7,
    LeftStick = 8,
    RightStick = 9,
    LeftShoulder = 10,
    RightShoulder = 11,
    Start = 12,
    Select = 13,
};
TUMBLE_ENUM(GamepadButton, DpadUp, DpadDown, DpadLeft, DpadRight, North, East, South, West, LeftStick,
            RightStick, LeftShoulder, RightShoulder, Start, Select)

// The whole state of a gamepad at one moment; a state event replaces the previous state. Zeroed by default,
// which is the neutral state (nothing pressed, sticks centred, triggers released).
struct GamepadState {
    uint32_t buttons = 0;  // bit (1 << GamepadButton) per pressed button
    Vector2 leftStick{0, 0};
    Vector2 rightStick{0, 0};
    float leftTrigger = 0;
    float rightTrigger = 0;

    GamepadState& WithButton(GamepadButton button, bool pressed = true) {
        uint32_t bit = 1u << static_cast<uint32_t>(button);
        buttons = pressed ? (buttons | bit) : (buttons & ~bit);
        return *this;
    }
    bool HasButton(GamepadButton button) const { return (buttons >> static_cast<uint32_t>(button)) & 1u; }
    friend bool operator==(const GamepadState&, const GamepadState&) = default;
};

inline constexpr int32_t kGamepadButtonCount = 14;

// A gamepad. Absent until connected (InputDriver::Connect, a "connect" script event) or until a state event
// arrives for it.
class Gamepad : public InputDevice {
public:
    static Gamepad* current();  // null while absent

    // Queues a state event stamped with the current unscaled time; it applies at the next input step.
    void QueueStateEvent(const GamepadState& state);
    const GamepadState& state() const { return state_; }

    const ButtonControl& button(GamepadButton b) const { return buttons_[static_cast<size_t>(b)]; }
    const ButtonControl& buttonSouth() const { return button(GamepadButton::South); }
    const ButtonControl& buttonEast() const { return button(GamepadButton::East); }
    const ButtonControl& buttonWest() const { return button(GamepadButton::West); }
    const ButtonControl& buttonNorth() const { return button(GamepadButton::North); }
    const ButtonControl& leftShoulder() const { return button(GamepadButton::LeftShoulder); }
    const ButtonControl& rightShoulder() const { return button(GamepadButton::RightShoulder); }
    const ButtonControl& startButton() const { return button(GamepadButton::Start); }
    const ButtonControl& selectButton() const { return button(GamepadButton::Select); }
    const ButtonControl& leftTrigger() const { return leftTrigger_; }
    const ButtonControl& rightTrigger() const { return rightTrigger_; }
    const Vector2Control& leftStick() const { return leftStick_; }
    const Vector2Control& rightStick() const { return rightStick_; }
    const Vector2Control& dpad() const { return dpad_; }  // (right - left, up - down)

private:
    friend class InputDriver;
    Gamepad() : InputDevice(InputDeviceKind::Gamepad) {}

    GamepadState state_;
    std::array<ButtonControl, kGamepadButtonCount> buttons_{};
    ButtonControl leftTrigger_, rightTrigger_;
    Vector2Control leftStick_, rightStick_, dpad_;
};

}  // namespace tumble
