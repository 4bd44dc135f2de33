#pragma once

#include <array>

#include "platform/input/input_device.h"

namespace tumble {

// The mouse: position in screen pixels (origin bottom left), movement this frame in pixels, scroll this
// frame in notches (positive away from the user), and three buttons. Present from the start of a run.
class Mouse : public InputDevice {
public:
    static Mouse* current();  // null while absent

    const Vector2Control& position() const { return position_; }
    const Vector2Control& delta() const { return delta_; }    // sum of the movements applied this frame
    const Vector2Control& scroll() const { return scroll_; }  // sum of the scrolls applied this frame
    const ButtonControl& leftButton() const { return buttons_[0]; }
    const ButtonControl& rightButton() const { return buttons_[1]; }
    const ButtonControl& middleButton() const { return buttons_[2]; }
    // 0 left, 1 right, 2 middle; any other index gives a control that is never pressed.
    const ButtonControl& button(int32_t index) const;

private:
    friend class InputDriver;
    Mouse() : InputDevice(InputDeviceKind::Mouse) {}

    Vector2Control position_, delta_, scroll_;
    std::array<ButtonControl, 3> buttons_{};
    ButtonControl never_;
};

}  // namespace tumble
