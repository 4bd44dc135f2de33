#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/input/key_code.h"
#include "platform/input/touch.h"
#include "platform/math/math.h"

namespace tumble {

// The legacy input tables of the current engine, polled per frame. They change only in the engine's input
// step (see InputDriver), so every reader in a frame, and a test reading between frames, sees the same
// state; down/up edges are true for exactly the frame whose input step applied them.
//
// Named inputs (axes and buttons):
//   "Horizontal"        A / left arrow -1, D / right arrow +1      smoothed: sensitivity 3, gravity 3, snap
//   "Vertical"          S / down arrow -1, W / up arrow +1         smoothed as above
//   "Mouse X", "Mouse Y"  mouse movement this frame in pixels * InputDriver::kMouseAxisSensitivity (0.1)
//   "Mouse ScrollWheel" scroll this frame in notches (y; positive away from the user)
//   "Jump" space, "Submit" return, "Cancel" escape, "Fire1" left control / mouse left,
//   "Fire2" left alt / mouse right, "Fire3" mouse middle
// Smoothing runs on unscaled time, so axes keep working while the game is paused. An unknown name logs the
// error "Unknown input axis "Name"" (or "Unknown input button "Name"") and reads 0 / false.
class Input {
public:
    static float GetAxis(std::string_view name);     // smoothed (mouse inputs are never smoothed)
    static float GetAxisRaw(std::string_view name);  // -1, 0 or 1 for key inputs
    static bool GetButton(std::string_view name);    // one of its keys is held
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // Keys; Mouse0..Mouse2 read the mouse buttons. KeyCode::None reads false.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // 0 left, 1 right, 2 middle; another index logs the error "Invalid mouse button 3" and reads false.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);

    static Vector3 mousePosition();     // screen pixels, origin bottom left, z = 0
    static Vector2 mouseScrollDelta();  // notches this frame

    static bool anyKey();      // a key or mouse button is held
    static bool anyKeyDown();  // a key or mouse button went down this frame

    // The touchscreen's touches of this frame, in device order (empty while it is absent).
    static int32_t touchCount();
    static const std::vector<Touch>& touches();
    static const Touch& GetTouch(int32_t index);  // throws std::out_of_range outside 0..touchCount()-1
};

}  // namespace tumble
