#pragma once

#include <array>

#include "platform/input/input_device.h"
#include "platform/input/key_code.h"

namespace tumble {

// The keyboard. Present from the start of a run.
class Keyboard : public InputDevice {
public:
    static Keyboard* current();  // null while absent

    // The key's control; None, the mouse codes and undefined codes give a control that is never pressed.
    const ButtonControl& key(KeyCode code) const;
    const ButtonControl& anyKey() const { return anyKey_; }  // pressed while any key is held
    bool anyKeyWentDownThisFrame() const { return anyKeyDown_; }

private:
    friend class InputDriver;
    Keyboard() : InputDevice(InputDeviceKind::Keyboard) {}

    std::array<ButtonControl, detail::kKeyCodeSlots> keys_{};
    ButtonControl anyKey_;
    ButtonControl never_;
    bool anyKeyDown_ = false;
    int32_t held_ = 0;
};

}  // namespace tumble
