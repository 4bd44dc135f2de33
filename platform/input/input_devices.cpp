/*
 * Answers lookups on the devices that the input driver owns: which device is present, what it is
 * called, and which of its buttons or touches match a request. Each `current()` fetches its device
 * through `Driver()` from the running engine, then passes it to `IfAdded`, which turns an absent
 * one into null. Nothing here changes device state directly; a queued gamepad state goes to the
 * driver's event queue instead.
 */
#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/input/gamepad.h"
#include "platform/input/input_driver.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/touchscreen.h"

namespace tumble {

namespace {
InputDriver& Driver() {
    return Engine::Current().Module<InputDriver>();
}

template <typename D>
D* IfAdded(D& device) {
    return device.added() ? &device : nullptr;
}
}  // namespace

std::string_view InputDevice::name() const {
    switch (kind_) {
        case InputDeviceKind::Keyboard:
            return "Keyboard";
        case InputDeviceKind::Mouse:
            return "Mouse";
        case InputDeviceKind::Gamepad:
            return "Gamepad";
        case InputDeviceKind::Touchscreen:
            return "Touchscreen";
    }
    return "Device";
}

std::string_view InputDevice::layout() const {
    switch (kind_) {
        case InputDeviceKind::Keyboard:
            return "<Keyboard>";
        case InputDeviceKind::Mouse:
            return "<Mouse>";
        case InputDeviceKind::Gamepad:
            return "<Gamepad>";
        case InputDeviceKind::Touchscreen:
            return "<Touchscreen>";
    }
    return "<Device>";
}

Keyboard* Keyboard::current() {
    return IfAdded(Driver().keyboard());
}

// A code that is not a keyboard key gets the `never_` control, so callers always receive a valid
// reference and the array index stays in range.
const ButtonControl& Keyboard::key(KeyCode code) const {
    if (!detail::IsKeyboardKey(code)) return never_;
    return keys_[static_cast<size_t>(code)];
}

Mouse* Mouse::current() {
    return IfAdded(Driver().mouse());
}

const ButtonControl& Mouse::button(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(buttons_.size())) return never_;
    return buttons_[static_cast<size_t>(index)];
}

Gamepad* Gamepad::current() {
    return IfAdded(Driver().gamepad());
}

void Gamepad::QueueStateEvent(const GamepadState& state) {
    Driver().QueueGamepadState(state);
}

Touchscreen* Touchscreen::current() {
    return IfAdded(Driver().touchscreen());
}

// The driver appends touches as they begin, so this is the earliest contact still down; once it
// lifts, the next one takes over.
const Touch* Touchscreen::primaryTouch() const {
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

const Touch* Touchscreen::FindTouch(int32_t fingerId) const {
    // A finger may have lifted and touched again within one frame: the contact still down wins.
    const Touch* ended = nullptr;
    for (const Touch& t : touches_) {
        if (t.fingerId != fingerId) continue;
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
        // Overwritten on each match, so among several ended contacts of one finger the newest is
        // returned.
        ended = &t;
    }
    return ended;
}

}  // namespace tumble
