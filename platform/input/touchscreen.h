#pragma once

#include <vector>

#include "platform/input/input_device.h"
#include "platform/input/touch.h"

namespace tumble {

// The touchscreen. Absent until connected or until the first touch event arrives.
class Touchscreen : public InputDevice {
public:
    static Touchscreen* current();  // null while absent

    // The touches of this frame in device order (the order the fingers went down), including those that
    // ended or were cancelled in this frame; those are gone from the next frame. Compare touches across
    // frames by touchId.
    const std::vector<Touch>& touches() const { return touches_; }
    // The first touch still on the screen, or null.
    const Touch* primaryTouch() const;
    const Touch* FindTouch(int32_t fingerId) const;

private:
    friend class InputDriver;
    Touchscreen() : InputDevice(InputDeviceKind::Touchscreen) {}

    std::vector<Touch> touches_;
};

}  // namespace tumble
