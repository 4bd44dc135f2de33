#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/content/json_text.h"
#include "platform/core/enum_traits.h"
#include "platform/input/gamepad.h"
#include "platform/input/input_device.h"
#include "platform/input/key_code.h"
#include "platform/math/math.h"

namespace tumble {

enum class InputEventType : int32_t {
    KeyDown = 0,
    KeyUp = 1,
    MouseMove = 2,
    MouseDown = 3,
    MouseUp = 4,
    Scroll = 5,
    TouchDown = 6,
    TouchMove = 7,
    TouchUp = 8,
    TouchCancel = 9,
    Gamepad = 10,
    Connect = 11,
    Disconnect = 12,
};
TUMBLE_ENUM(InputEventType, KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Scroll, TouchDown, TouchMove,
            TouchUp, TouchCancel, Gamepad, Connect, Disconnect)

// One thing that happened to a device. `time` is the unscaled time at which it is due: the input step of
// the first frame whose unscaled time reaches it applies it.
struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    double time = 0;
    KeyCode key = KeyCode::None;  // KeyDown, KeyUp
    int32_t button = 0;           // MouseDown, MouseUp: 0 left, 1 right, 2 middle
    int32_t finger = 0;           // Touch*: the finger id (0..kMaxFingers-1)
    bool hasPosition = false;     // MouseMove, TouchDown, TouchMove always; others optionally
    Vector2 position{0, 0};       // screen pixels, origin bottom left
    Vector2 delta{0, 0};          // Scroll: notches, y positive away from the user
    GamepadState gamepad;         // Gamepad
    InputDeviceKind device = InputDeviceKind::Keyboard;  // Connect, Disconnect
};

inline constexpr int32_t kMaxFingers = 10;

// Reads a script of timed events, a JSON array of objects, each with a "time" (unscaled seconds since the
// engine started) and an "event" naming its kind, plus the members of that kind:
//
//   [
//     {"time": 0.0, "event": "keyDown", "key": "W"},            key: a KeyCode name; Mouse0..2 press buttons
//     {"time": 0.5, "event": "keyUp", "key": "W"},
//     {"time": 0.2, "event": "mouseMove", "position": [100, 200]},
//     {"time": 0.2, "event": "mouseDown", "button": 0},         button: 0..2 (default 0); "position" optional
//     {"time": 0.3, "event": "mouseUp", "button": 0},
//     {"time": 0.3, "event": "scroll", "delta": [0, 1]},
//     {"time": 1.0, "event": "touchDown", "finger": 0, "position": [10, 10]},
//     {"time": 1.1, "event": "touchMove", "finger": 0, "position": [20, 10]},
//     {"time": 1.2, "event": "touchUp", "finger": 0},           "position" optional (also touchCancel)
//     {"time": 1.2, "event": "touchCancel", "finger": 1},
//     {"time": 2.0, "event": "gamepad", "buttons": ["South"], "leftStick": [0, 1], "rightStick": [0, 0],
//      "leftTrigger": 0, "rightTrigger": 0},                    every member optional, zero by default
//     {"time": 3.0, "event": "connect", "device": "Gamepad"},   also "disconnect"; an InputDeviceKind name
//   ]
//
// Events are returned sorted by time; events with the same time keep the order of the file. Unknown
// members are errors. Throws ContentError naming `source` and the JSON location.
std::vector<InputEvent> ParseInputScript(std::string_view json, std::string_view source);

class LoadContext;
// One event object of a script, read at the context's place (for readers of files that hold input events
// beside entries of their own). Fails through the context.
InputEvent ReadInputEvent(const Json& entry, LoadContext& context);

}  // namespace tumble
