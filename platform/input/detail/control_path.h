#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/input_device.h"

namespace tumble {

class InputDriver;

namespace detail {

// A control of a device as the action system names it. `control` is the key code for keys, one of the
// constants below otherwise; kAllControls stands for every control of the device (a whole-state event).
struct ControlRef {
    InputDeviceKind device = InputDeviceKind::Keyboard;
    int32_t control = 0;
    friend bool operator==(const ControlRef&, const ControlRef&) = default;
};

inline constexpr int32_t kAllControls = -1;
inline constexpr int32_t kAnyKey = 1000;
inline constexpr int32_t kMouseLeft = 0, kMouseRight = 1, kMouseMiddle = 2, kMousePosition = 10,
                         kMouseDelta = 11, kMouseScroll = 12;
// Gamepad buttons use their GamepadButton number.
inline constexpr int32_t kPadLeftTrigger = 20, kPadRightTrigger = 21, kPadLeftStick = 22, kPadRightStick = 23,
                         kPadDpad = 24;
inline constexpr int32_t kTouchPress = 0, kTouchPosition = 1, kTouchDelta = 2;

enum class ControlKind { Button, Axis, Vector2 };

struct ResolvedControl {
    ControlRef ref;
    ControlKind kind = ControlKind::Button;
};

// Resolves a control path such as "<Keyboard>/w", "<Mouse>/leftButton", "<Gamepad>/leftStick" or
// "<Touchscreen>/primaryTouch/position" (case-insensitive). Returns an error text, or "" on success.
std::string ResolveControlPath(std::string_view path, ResolvedControl& out);

// Resolves a device path such as "<Gamepad>"; false when unknown.
bool ResolveDevicePath(std::string_view path, InputDeviceKind& out);

// The control's value now: buttons and axes in x; zero while its device is absent.
Vector2 ReadControl(const InputDriver& driver, const ControlRef& control);

// Whether a change of `changed` may change the value of `bound`.
bool Affects(const ControlRef& changed, const ControlRef& bound);

// ASCII case-insensitive equality, as names and paths of the action system compare.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace detail
}  // namespace tumble
