#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"

namespace tumble {

// A key of the keyboard, or one of the three mouse buttons (Mouse0 left, Mouse1 right, Mouse2 middle) for the
// key queries that accept them. Printable keys carry their ASCII code (letters in lower case); the others
// have codes of their own above 255. Event scripts and content name keys by their enumerator ("W", "Space").
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 256,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1 = 264,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift = 288,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Mouse0 = 320,
    Mouse1,
    Mouse2,
};

TUMBLE_ENUM(KeyCode, None, Backspace, Tab, Return, Escape, Space, Alpha0, Alpha1, Alpha2, Alpha3, Alpha4,
            Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S,
            T, U, V, W, X, Y, Z, Delete, UpArrow, DownArrow, LeftArrow, RightArrow, F1, F2, F3, F4, F5, F6,
            F7, F8, F9, F10, F11, F12, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
            Mouse0, Mouse1, Mouse2)

namespace detail {
inline constexpr int32_t kKeyCodeSlots = 512;  // every KeyCode value is below this
// The mouse button (0..2) a key code names, or -1 for keyboard keys.
inline int32_t MouseButtonOf(KeyCode key) {
    int32_t v = static_cast<int32_t>(key);
    return v >= static_cast<int32_t>(KeyCode::Mouse0) && v <= static_cast<int32_t>(KeyCode::Mouse2)
               ? v - static_cast<int32_t>(KeyCode::Mouse0)
               : -1;
}
// Whether the code is a key of the keyboard (a defined enumerator other than None and the mouse buttons).
bool IsKeyboardKey(KeyCode key);
}  // namespace detail

}  // namespace tumble
