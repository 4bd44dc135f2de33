#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/enum_traits.h"
#include "platform/math/math.h"

namespace tumble {

class InputDriver;

enum class InputDeviceKind : int32_t { Keyboard = 0, Mouse = 1, Gamepad = 2, Touchscreen = 3 };
TUMBLE_ENUM(InputDeviceKind, Keyboard, Mouse, Gamepad, Touchscreen)

// A button of a device, digital or analog (0..1). Pressed at or above the press point; the edges are true
// for the whole frame in which the input step saw them.
class ButtonControl {
public:
    static constexpr float kPressPoint = 0.5f;

    bool isPressed() const { return value_ >= kPressPoint; }
    bool wasPressedThisFrame() const { return pressedThisFrame_; }
    bool wasReleasedThisFrame() const { return releasedThisFrame_; }
    float ReadValue() const { return value_; }

private:
    friend class InputDriver;
    void Set(float value) {
        bool was = isPressed();
        value_ = value;
        if (!was && isPressed()) pressedThisFrame_ = true;
        if (was && !isPressed()) releasedThisFrame_ = true;
    }
    void BeginFrame() { pressedThisFrame_ = releasedThisFrame_ = false; }

    float value_ = 0;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
};

// A two-axis control (a stick, a position, a movement or scroll delta).
class Vector2Control {
public:
    Vector2 ReadValue() const { return value_; }
    float x() const { return value_.x; }
    float y() const { return value_.y; }

private:
    friend class InputDriver;
    Vector2 value_{0, 0};
};

// A device of the input system. The input driver owns every device for the engine's life, so a device
// pointer stays valid while the engine runs; `current()` of each device class is null while it is absent.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    InputDeviceKind kind() const { return kind_; }
    std::string_view name() const;         // "Keyboard", "Mouse", "Gamepad", "Touchscreen"
    std::string_view layout() const;       // the device part of control paths: "<Keyboard>", ...
    bool added() const { return added_; }  // present (connected)
    // Unscaled time stamp of the last event applied to the device (for queued state events, its stamp).
    double lastUpdateTime() const { return lastUpdateTime_; }

protected:
    explicit InputDevice(InputDeviceKind kind) : kind_(kind) {}

private:
    friend class InputDriver;
    InputDeviceKind kind_;
    bool added_ = false;
    double lastUpdateTime_ = 0;
};

}  // namespace tumble
