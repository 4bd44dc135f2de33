/*
 * Translates control paths such as "<Gamepad>/leftStick" into a device and a control number, and
 * reads such a pair from the input driver as a Vector2. ResolveControlPath splits the text,
 * searches the names of that device and fills a ResolvedControl; ReadControl then works from the
 * numbers alone. Buttons and axes travel in the first component with the second at 0. Affects
 * compares two such pairs to tell whether a change to one concerns the other.
 */
#include "platform/input/detail/control_path.h"

#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/input/gamepad.h"
#include "platform/input/input_driver.h"
#include "platform/input/key_code.h"

namespace tumble::detail {

namespace {

// One row of a device's name table. The number has meaning only together with its device, which
// FindNamed adds.
struct NamedControl {
    std::string_view name;
    int32_t control;
    ControlKind kind;
};

// Keys that need a written name; letters, digits and F1 to F12 are computed in FindKey instead.
constexpr std::pair<std::string_view, KeyCode> kKeyboardNames[] = {
    {"space", KeyCode::Space},          {"enter", KeyCode::Return},
    {"escape", KeyCode::Escape},        {"tab", KeyCode::Tab},
    {"backspace", KeyCode::Backspace},  {"delete", KeyCode::Delete},
    {"leftShift", KeyCode::LeftShift},  {"rightShift", KeyCode::RightShift},
    {"leftCtrl", KeyCode::LeftControl}, {"rightCtrl", KeyCode::RightControl},
    {"leftAlt", KeyCode::LeftAlt},      {"rightAlt", KeyCode::RightAlt},
    {"upArrow", KeyCode::UpArrow},      {"downArrow", KeyCode::DownArrow},
    {"leftArrow", KeyCode::LeftArrow},  {"rightArrow", KeyCode::RightArrow},
};

// ReadControl hands any number other than position, delta and scroll to Mouse::button, so a new
// control that is not a button needs its own case there.
constexpr NamedControl kMouseControls[] = {
    {"leftButton", kMouseLeft, ControlKind::Button},     {"rightButton", kMouseRight, ControlKind::Button},
    {"middleButton", kMouseMiddle, ControlKind::Button}, {"position", kMousePosition, ControlKind::Vector2},
    {"delta", kMouseDelta, ControlKind::Vector2},        {"scroll", kMouseScroll, ControlKind::Vector2},
};

constexpr int32_t Pad(GamepadButton b) {
    return static_cast<int32_t>(b);
}

// Buttons carry their GamepadButton value, while triggers, sticks and the whole dpad have
// constants of their own. ReadControl tests those constants first, so they must not coincide with
// a button value. The slash in "dpad/up" is part of the name, and names are compared whole, so
// "dpad" and "dpad/up" stay distinct.
constexpr NamedControl kGamepadControls[] = {
    {"buttonSouth", Pad(GamepadButton::South), ControlKind::Button},
    {"buttonEast", Pad(GamepadButton::East), ControlKind::Button},
    {"buttonWest", Pad(GamepadButton::West), ControlKind::Button},
    {"buttonNorth", Pad(GamepadButton::North), ControlKind::Button},
    {"leftShoulder", Pad(GamepadButton::LeftShoulder), ControlKind::Button},
    {"rightShoulder", Pad(GamepadButton::RightShoulder), ControlKind::Button},
    {"start", Pad(GamepadButton::Start), ControlKind::Button},
    {"select", Pad(GamepadButton::Select), ControlKind::Button},
    {"leftStickPress", Pad(GamepadButton::LeftStick), ControlKind::Button},
    {"rightStickPress", Pad(GamepadButton::RightStick), ControlKind::Button},
    {"dpad/up", Pad(GamepadButton::DpadUp), ControlKind::Button},
    {"dpad/down", Pad(GamepadButton::DpadDown), ControlKind::Button},
    {"dpad/left", Pad(GamepadButton::DpadLeft), ControlKind::Button},
    {"dpad/right", Pad(GamepadButton::DpadRight), ControlKind::Button},
    {"leftTrigger", kPadLeftTrigger, ControlKind::Axis},
    {"rightTrigger", kPadRightTrigger, ControlKind::Axis},
    {"leftStick", kPadLeftStick, ControlKind::Vector2},
    {"rightStick", kPadRightStick, ControlKind::Vector2},
    {"dpad", kPadDpad, ControlKind::Vector2},
};

constexpr NamedControl kTouchControls[] = {
    {"primaryTouch/press", kTouchPress, ControlKind::Button},
    {"primaryTouch/position", kTouchPosition, ControlKind::Vector2},
    {"primaryTouch/delta", kTouchDelta, ControlKind::Vector2},
};

// The angle brackets belong to the names, because ResolveControlPath passes the device part with
// them.
constexpr std::pair<std::string_view, InputDeviceKind> kDevicePaths[] = {
    {"<Keyboard>", InputDeviceKind::Keyboard},
    {"<Mouse>", InputDeviceKind::Mouse},
    {"<Gamepad>", InputDeviceKind::Gamepad},
    {"<Touchscreen>", InputDeviceKind::Touchscreen},
};

// Linear search of one table; `out` is written only on a match.
template <size_t N>
bool FindNamed(const NamedControl (&table)[N], std::string_view name, ResolvedControl& out,
               InputDeviceKind device) {
    for (const NamedControl& c : table) {
        if (EqualsIgnoreCase(c.name, name)) {
            out.ref = {device, c.control};
            out.kind = c.kind;
            return true;
        }
    }
    return false;
}

// Tries a single letter or digit, then F1 to F12, then the name table. `key` is left unset when it
// returns false.
bool FindKey(std::string_view name, KeyCode& key) {
    if (name.size() == 1) {
        // The cast matters: passing a negative char to tolower is undefined.
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if (c >= 'a' && c <= 'z') {
            // Relies on the letter codes being consecutive: "c" gives A + 2. The digits below need
            // the same from Alpha0.
            key = static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + (c - 'a'));
            return true;
        }
        if (c >= '0' && c <= '9') {
            key = static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Alpha0) + (c - '0'));
            return true;
        }
    }
    // A lone "f" has been taken as the letter key above, so at least one more character is needed
    // here.
    if (name.size() >= 2 && (name[0] == 'f' || name[0] == 'F')) {
        int32_t n = 0;
        for (char c : name.substr(1)) {
            // Stop past 12: longer numbers would overflow, and wrapped ones could land on a real key.
            if (c < '0' || c > '9' || n > 12) {
                n = -1;
                break;
            }
            // "f12" goes through 1 to 12 and is accepted. "f123" reaches 123 and fails the range
            // test below, while a fourth digit would stop the loop.
            n = n * 10 + (c - '0');
        }
        // Rejects "f0" and the -1 of a name that merely starts with f; such a name still gets its
        // chance in the table.
        if (n >= 1 && n <= 12) {
            key = static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + n - 1);
            return true;
        }
    }
    for (const auto& [keyName, code] : kKeyboardNames) {
        if (EqualsIgnoreCase(keyName, name)) {
            key = code;
            return true;
        }
    }
    return false;
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool ResolveDevicePath(std::string_view path, InputDeviceKind& out) {
    for (const auto& [name, kind] : kDevicePaths) {
        if (EqualsIgnoreCase(name, path)) {
            out = kind;
            return true;
        }
    }
    return false;
}

// Returns an empty string on success and otherwise a message for the user. `out` may be used only
// after success.
std::string ResolveControlPath(std::string_view path, ResolvedControl& out) {
    size_t close = path.find('>');
    // The length test comes before path[close + 1] is read. "<Mouse>" alone is refused here, while
    // "<Mouse>/" passes and fails later as an unknown control with an empty name.
    if (path.empty() || path[0] != '<' || close == std::string_view::npos || close + 1 >= path.size() ||
        path[close + 1] != '/')
        return fmt::format("\"{}\" is not a control path of the form \"<Device>/control\"", path);
    // For "<Mouse>/scroll" the bracket is at index 6: the device is the first 7 characters and the
    // control starts at index 8.
    std::string_view devicePath = path.substr(0, close + 1);
    std::string_view control = path.substr(close + 2);
    InputDeviceKind device;
    if (!ResolveDevicePath(devicePath, device))
        return fmt::format("unknown device {} in the control path \"{}\"", devicePath, path);
    bool found = false;
    switch (device) {
        case InputDeviceKind::Keyboard: {
            // anyKey has its own control number and is in neither FindKey nor its table, so it is
            // matched first.
            if (EqualsIgnoreCase(control, "anyKey")) {
                out = {{device, kAnyKey}, ControlKind::Button};
                found = true;
                break;
            }
            KeyCode key;
            if (FindKey(control, key)) {
                out = {{device, static_cast<int32_t>(key)}, ControlKind::Button};
                found = true;
            }
            break;
        }
        case InputDeviceKind::Mouse:
            found = FindNamed(kMouseControls, control, out, device);
            break;
        case InputDeviceKind::Gamepad:
            found = FindNamed(kGamepadControls, control, out, device);
            break;
        case InputDeviceKind::Touchscreen:
            found = FindNamed(kTouchControls, control, out, device);
            break;
    }
    if (!found) return fmt::format("unknown control \"{}\" in the control path \"{}\"", control, path);
    return {};
}

// Gives the current value of a control in one shape for all kinds; the caller needs the
// ControlKind to know whether the second component means something.
Vector2 ReadControl(const InputDriver& driver, const ControlRef& control) {
    const InputDevice& device = driver.device(control.device);
    // A device that is not added reads as at rest, so bindings to it need no special case.
    if (!device.added()) return {0, 0};
    switch (control.device) {
        case InputDeviceKind::Keyboard: {
            const Keyboard& k = driver.keyboard();
            // Must come before the cast below, since kAnyKey is handled as a separate control and
            // not as a key.
            if (control.control == kAnyKey) return {k.anyKey().ReadValue(), 0};
            return {k.key(static_cast<KeyCode>(control.control)).ReadValue(), 0};
        }
        case InputDeviceKind::Mouse: {
            const Mouse& m = driver.mouse();
            switch (control.control) {
                case kMousePosition:
                    return m.position().ReadValue();
                case kMouseDelta:
                    return m.delta().ReadValue();
                case kMouseScroll:
                    return m.scroll().ReadValue();
                default:
                    return {m.button(control.control).ReadValue(), 0};
            }
        }
        case InputDeviceKind::Gamepad: {
            const Gamepad& g = driver.gamepad();
            switch (control.control) {
                case kPadLeftTrigger:
                    return {g.leftTrigger().ReadValue(), 0};
                case kPadRightTrigger:
                    return {g.rightTrigger().ReadValue(), 0};
                case kPadLeftStick:
                    return g.leftStick().ReadValue();
                case kPadRightStick:
                    return g.rightStick().ReadValue();
                case kPadDpad:
                    return g.dpad().ReadValue();
                default:
                    // Guards the cast to GamepadButton; a number outside the range reads as 0.
                    if (control.control >= 0 && control.control < kGamepadButtonCount)
                        return {g.button(static_cast<GamepadButton>(control.control)).ReadValue(), 0};
                    return {0, 0};
            }
        }
        case InputDeviceKind::Touchscreen: {
            const Touch* primary = driver.touchscreen().primaryTouch();
            // Without a primary touch the position is {0, 0} as well, so only the press control
            // tells whether there is a touch.
            if (!primary) return {0, 0};
            switch (control.control) {
                case kTouchPress:
                    // The press value follows from the touch being present; its phase is not
                    // looked at.
                    return {1, 0};
                case kTouchPosition:
                    return primary->position;
                case kTouchDelta:
                    return primary->deltaPosition;
                default:
                    return {0, 0};
            }
        }
    }
    return {0, 0};
}

// The order of the arguments matters: a change of the space key affects a binding to anyKey, but a
// change reported as anyKey does not affect a binding to space.
bool Affects(const ControlRef& changed, const ControlRef& bound) {
    if (changed.device != bound.device) return false;
    // kAllControls on either side matches whatever the other names, within the same device.
    if (changed.control == kAllControls || bound.control == kAllControls) return true;
    if (changed.control == bound.control) return true;
    // Any key changes the keyboard's anyKey control.
    return changed.device == InputDeviceKind::Keyboard && bound.control == kAnyKey;
}

}  // namespace tumble::detail
